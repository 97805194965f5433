#include "yomitori.h"
#include "core/records.h"
#include "platform/fonts.h"

#include "screens/program.h"
#include "core/scaling.h"
#include "drawing_pad.h"
#include "platform/handwriting.h"
#include "platform/layout.h"
#include "stroke_marks.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <cmath>

namespace yomitori {

namespace {

constexpr int guesses_asked = 10;
constexpr double box_side = 256;

}  // namespace

finding judge(handwriting& reader, const kakijun::ink& strokes, const QString& answer,
              reading_clock::time_point until)
{
    finding f;
    const std::vector<QString> chars = kakijun::characters_of(answer);
    // without the recognizer and its data there is no second opinion at all
    if (strokes.empty() || chars.empty() || !reader.ready()) return f;
    const auto late = [&] { return reading_clock::now() > until; };
    const auto given_up = [] {
        finding none;
        none.late = true;
        return none;
    };
    f.anything = true;
    std::vector<const kakijun::reference*> models;
    std::vector<int> counts;
    for (const QString& c : chars) {
        models.push_back(reader.strokes_of(c));
        counts.push_back(models.back() ? int(models.back()->size()) : 0);
    }
    const std::vector<kakijun::ink> parts = kakijun::split_characters(strokes, int(chars.size()), counts);
    std::vector<kakijun::ink> boxed;
    for (const kakijun::ink& part : parts) boxed.push_back(kakijun::in_square(part, box_side));
    const auto first_reading = reader.read_each(boxed, QSizeF(box_side, box_side), guesses_asked);
    f.read = true;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (late()) return given_up();
        const kakijun::ink& part = parts[i];
        if (part.empty()) {
            f.read = false;
            continue;
        }
        const auto distance_to = [&](const QString& c) -> std::optional<double> {
            if (late()) return std::nullopt;  // the answer is thrown away: finish fast
            const kakijun::reference* m = reader.strokes_of(c);
            if (!m) return std::nullopt;
            return kakijun::shape_distance(part, *m);
        };
        const auto read = [&](const kakijun::ink& strokes) {
            return reader.read(kakijun::in_square(strokes, box_side), QSizeF(box_side, box_side), guesses_asked);
        };
        const std::vector<kakijun::candidate>& guesses = first_reading[i];
        bool ok = kakijun::accepts(chars[i], guesses, distance_to);
        // The recognizer reads by stroke order too: a kanji written out of
        // order is read a second time with its strokes in the model's order.
        if (!ok && models[i] && kakijun::check_order(part, *models[i]).kind != kakijun::fault::none && !late())
            ok = kakijun::accepts_reordered(chars[i], guesses, read(kakijun::in_model_order(part, *models[i])),
                                            distance_to);
        if (!ok) {
            f.read = false;
            continue;
        }
        if (f.character < 0 && models[i]) {
            const kakijun::order_check c = kakijun::check_order(part, *models[i]);
            if (c.kind != kakijun::fault::none) {
                f.character = int(i);
                f.fault = c;
                f.model = *models[i];
                f.order = kakijun::order_line(c, int(i), int(chars.size()), counts[i]);
            }
        }
    }
    if (late()) return given_up();
    f.verdict = f.read ? read_text : unread_text;
    return f;
}

bool wanted(program& app)
{
    return app.reader && app.reader->installed() && app.rec().settings().yomitori(true);
}

}  // namespace yomitori

namespace {

const QColor marker_blue{0, 64, 255};
const QColor ring_orange{255, 128, 0};

// Over the ○ button: a thick ring that catches the eye.
class eye_ring : public QWidget {
public:
    explicit eye_ring(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("ringmaru"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }
    int thickness = 4;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ring_orange, thickness));
        p.setBrush(Qt::NoBrush);
        const double h = thickness / 2.0;
        p.drawRoundedRect(QRectF(rect()).adjusted(h, h, -h, -h), thickness * 2, thickness * 2);
    }
};

// Over the model answer: the model stroke that the order line means, drawn as
// an arrow from where it starts, with its number.
class stroke_marker : public QWidget {
public:
    explicit stroke_marker(QLabel* over) : QWidget(over->parentWidget()), label(over)
    {
        setObjectName(QStringLiteral("picyomitori"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }
    void show_stroke(int character_, const kakijun::ref_stroke& s, int number_)
    {
        character = character_;
        stroke = s;
        number = number_;
        setGeometry(label->geometry());
        show();
        raise();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QString text = label->text();
        const std::vector<QString> chars = kakijun::characters_of(text);
        if (character < 0 || size_t(character) >= chars.size()) return;
        const QFontMetricsF fm(label->font());
        // the label centres its line at the top
        const em_box box = em_box_of(fm, chars, size_t(character), (width() - fm.horizontalAdvance(text)) / 2,
                                     label->contentsRect().top());
        QPainter p(this);
        paint_stroke_mark(p, box.at(stroke.from), box.at(stroke.to), box.em, marker_blue, number, true);
    }

private:
    QLabel* label;
    int character = -1;
    kakijun::ref_stroke stroke;
    int number = 0;
};

}  // namespace

yomitori_panel::yomitori_panel(program& app_, QWidget* client, QWidget* maru_, QLabel* kotae_, drawing_pad* pad_,
                               std::function<QString()> answer)
    : QObject(client), app(app_), kotae(kotae_), pad(pad_), maru(maru_), answer_now(std::move(answer))
{
    ahead.setSingleShot(true);
    connect(&ahead, &QTimer::timeout, this, &yomitori_panel::read_ahead);
    poller.setInterval(50);  // for the time limit: a reading done says so itself
    connect(&poller, &QTimer::timeout, this, &yomitori_panel::poll);
    pad->installEventFilter(this);
    lblyomitori = new QLabel(client);
    lblyomitori->setObjectName(QStringLiteral("lblyomitori"));
    lblyomitori->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblyomitori->setWordWrap(true);
    QFont f(design_face::gothic);
    f.setBold(true);
    lblyomitori->setFont(f);
    QPalette pal = lblyomitori->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 160));
    lblyomitori->setPalette(pal);
    ring = new eye_ring(client);
    marker = new stroke_marker(kotae);
    // Nothing is loaded yet: the drill may only be built ahead on the cover.
    // The pupil's first stroke starts the load.
}

void yomitori_panel::place(float bairitu_)
{
    bairitu = bairitu_;
    // below the model answer, left of the pad: the space the layout leaves free
    set_cont(lblyomitori, scaled(400, bairitu), scaled(100, bairitu), scaled(0, bairitu), scaled(480, bairitu));
    set_font_size(lblyomitori, bairitu * 18.0f);
    const int t = std::max(3, int(scaled(5, bairitu)));
    static_cast<eye_ring*>(ring)->thickness = t;
    ring->setGeometry(maru->geometry().adjusted(-2 * t, -2 * t, 2 * t, 2 * t));
}

bool yomitori_panel::eventFilter(QObject*, QEvent* e)
{
    // a new stroke begins: what was read ahead is about to be out of date
    if (e->type() == QEvent::MouseButtonPress) {
        ahead.stop();
        if (!loading_begun) app.reader->prepare();
        loading_begun = true;
    }
    if (e->type() == QEvent::MouseButtonRelease) ahead.start(read_ahead_ms);
    return false;
}

bool yomitori_panel::matches(const kakijun::ink& ink, const QString& answer) const
{
    return last_done && last_answer == answer && last_ink == ink;
}

void yomitori_panel::read_ahead()
{
    if (pad->overfull()) return;
    read({pad->strokes(), answer_now()});
}

void yomitori_panel::read(request r)
{
    if (matches(r.ink, r.answer)) return;
    if (running) {
        if (running->answer != r.answer || running->ink != r.ink) queued = std::move(r);
        return;
    }
    handwriting* reader = app.reader;
    const auto limit = std::chrono::milliseconds(reading_limit_ms);
    running = reading{r.ink, r.answer, {}, {}};
    std::promise<yomitori::finding> promise;
    running->result = promise.get_future();
    // The verdict is handed over first, then the panel is told (its event
    // loop runs the poll); the thread itself is waited for only when the
    // panel goes, by the future of std::async.
    running->thread = std::async(std::launch::async, [this, reader, ink = std::move(r.ink), answer = std::move(r.answer),
                                                      limit, promise = std::move(promise)]() mutable {
        reader->ready();  // the load the first stroke began
        promise.set_value(yomitori::judge(*reader, ink, answer, yomitori::reading_clock::now() + limit));
        QMetaObject::invokeMethod(this, &yomitori_panel::poll, Qt::QueuedConnection);
    });
    poller.start();
}

void yomitori_panel::poll()
{
    if (running && running->result.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        last_found = running->result.get();
        last_ink = std::move(running->ink);
        last_answer = std::move(running->answer);
        last_done = !last_found.late;  // a reading given up is tried again when asked
        ++done_count;
        running.reset();
        if (queued) {
            request next = std::move(*queued);
            queued.reset();
            read(std::move(next));
        }
    }
    if (waiting) {
        if (matches(awaited.ink, awaited.answer)) {
            waiting = false;
            show(last_found);
        } else if (since_check.elapsed() > reading_limit_ms) {
            waiting = false;  // not in time: no second opinion
        }
    }
    if (!running && !waiting) poller.stop();
}

void yomitori_panel::check(const QString& answer)
{
    ahead.stop();
    show({});
    if (pad->overfull() || pad->strokes().empty()) return;
    if (matches(pad->strokes(), answer)) {
        show(last_found);
        return;
    }
    awaited = {pad->strokes(), answer};
    waiting = true;
    since_check.start();
    read(awaited);
    poller.start();
}

void yomitori_panel::show(const yomitori::finding& f)
{
    found = f;
    if (!found.anything) {
        if (!lblyomitori->text().isEmpty()) lblyomitori->clear();
        ring->hide();
        marker->hide();
        return;
    }
    lblyomitori->setText(found.order.isEmpty() ? found.verdict : found.verdict + QChar(u'\n') + found.order);
    lblyomitori->show();
    const int t = static_cast<eye_ring*>(ring)->thickness;
    ring->setGeometry(maru->geometry().adjusted(-2 * t, -2 * t, 2 * t, 2 * t));
    ring->setVisible(found.read);
    if (found.read) ring->raise();
    if (found.character >= 0 && found.fault.kind != kakijun::fault::extra) {
        const int n = found.fault.stroke;
        static_cast<stroke_marker*>(marker)->show_stroke(found.character, found.model[size_t(n - 1)], n);
    } else {
        marker->hide();
    }
    // the saved answers, when shown, still lie over everything in their area
    if (QWidget* saved = ring->parentWidget()->findChild<QWidget*>(QStringLiteral("pichozon"), Qt::FindDirectChildrenOnly);
        saved && saved->isVisible())
        saved->raise();
}

void yomitori_panel::marked()
{
    waiting = false;  // a verdict after the mark would come too late
    ring->hide();
    marker->hide();
}

void yomitori_panel::forget()
{
    found = {};
    ahead.stop();
    waiting = false;
    queued.reset();
    last_done = false;
    lblyomitori->clear();
    ring->hide();
    marker->hide();
}
