#pragma once
// The second opinion after "たしかめ": the program reads what is on the pad,
// says whether it could read the target there, and names the first stroke
// whose order, direction or presence is off, marking it on the model answer.
#include "core/kakijun.h"

#include <QObject>
#include <QSizeF>
#include <QString>
#include <QTimer>
#include <functional>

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
};

inline const QString read_text = QStringLiteral("よく かけたね");
inline const QString unread_text = QStringLiteral("おてほんと くらべてみよう");

// Reads the pad's strokes as the answer's characters side by side.
finding judge(handwriting& reader, const kakijun::ink& strokes, const QString& answer);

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

    // The pad is read this long after the pupil lifts the pen, so that the
    // check finds the reading done unless something changed since.
    int read_ahead_ms = 250;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void read_ahead();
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
    bool ahead_done = false;
    kakijun::ink ahead_ink;  // what the reading ahead read
    QString ahead_answer;
    yomitori::finding ahead_found;
};
