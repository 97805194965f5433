#pragma once
// The second opinion after "たしかめ": the program reads what is on the pad,
// says whether it could read the target there, and names the first stroke
// whose order, direction or presence is off, marking it on the model answer.
#include "core/kakijun.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <future>
#include <optional>

struct handwriting;
struct program;
class QLabel;
class QWidget;
class drawing_pad;

namespace yomitori {

struct finding {
    bool anything = false;     // there was writing to read
    bool read = false;         // every character of the answer was read as itself
    QString verdict;           // the first line
    QString order;             // the second line; may be empty
    int character = -1;        // the character the order line means (0-based), or -1
    kakijun::order_check fault;
    kakijun::reference model;  // that character's model strokes
    bool late = false;         // not done in time: nothing is said, and it is read again when asked
};

inline const QString read_text = QStringLiteral("よく かけたね");
inline const QString unread_text = QStringLiteral("おてほんと くらべてみよう");

using reading_clock = std::chrono::steady_clock;

// Reads the pad's strokes as the answer's characters side by side. Nothing is
// said when the reader cannot be loaded, or when the reading is not done by
// `until` (it stops between its steps).
finding judge(handwriting& reader, const kakijun::ink& strokes, const QString& answer,
              reading_clock::time_point until = reading_clock::time_point::max());

// Whether the drill shows the second opinion: recognizer installed and the teacher's switch on.
bool wanted(program& app);

}  // namespace yomitori

class yomitori_panel : public QObject {
    Q_OBJECT
public:
    // `answer` gives the model answer of the question on screen
    yomitori_panel(program& app, QWidget* client, QWidget* maru, QLabel* kotae, drawing_pad* pad,
                   std::function<QString()> answer);
    void place(float bairitu);
    void check(const QString& answer);
    void marked();  // the pupil marked the attempt: the model answer is gone
    void forget();  // the next question
    const yomitori::finding& last() const { return found; }
    // A reading runs, or the check still waits for one.
    bool busy() const { return running.has_value() || waiting; }
    // たしかめ still waits to show a verdict (or to give up on it).
    bool verdict_pending() const { return waiting; }
    int readings_done() const { return done_count; }

    // The pad is read this long after the pupil lifts the pen, so that the
    // check finds the reading done unless something changed since.
    int read_ahead_ms = 250;
    // A reading not done this long after it began (the recognizer loaded), or
    // after the check, says nothing: the drill goes on as it would without
    // the second opinion.
    int reading_limit_ms = 600;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The reading runs on a thread of its own, one at a time; the drill's
    // window goes on meanwhile.
    struct reading {
        kakijun::ink ink;
        QString answer;
        std::future<yomitori::finding> result;
        std::future<void> thread;
    };
    struct request {
        kakijun::ink ink;
        QString answer;
    };
    void read_ahead();
    void read(request r);
    void poll();
    void show(const yomitori::finding& f);
    bool matches(const kakijun::ink& ink, const QString& answer) const;
    program& app;
    QLabel* kotae;
    drawing_pad* pad;
    QLabel* lblyomitori;  // verdict and order line
    QWidget* ring;        // around the ○ button
    QWidget* marker;      // the stroke meant, over the model answer
    QWidget* maru;
    yomitori::finding found;
    float bairitu = 1.0f;
    std::function<QString()> answer_now;
    QTimer ahead;
    QTimer poller;                  // while a reading runs
    std::optional<reading> running;
    std::optional<request> queued;  // asked for while another reading ran
    // the latest reading done
    bool last_done = false;
    kakijun::ink last_ink;
    QString last_answer;
    yomitori::finding last_found;
    int done_count = 0;
    bool loading_begun = false;
    // the check waits for the reading of what the pad shows
    bool waiting = false;
    request awaited;
    QElapsedTimer since_check;
};
