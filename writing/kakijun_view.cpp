#include "kakijun_view.h"

#include "stroke_marks.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor done_colour{255, 96, 0};
const QColor drawing_colour{255, 40, 40};

}  // namespace

kakijun_view::kakijun_view(QWidget* pad) : QWidget(pad)
{
    setObjectName(QStringLiteral("pickakijun"));
    setAccessibleName(QStringLiteral("かきじゅん"));
    setAttribute(Qt::WA_TransparentForMouseEvents);  // the pupil may trace over it
    setAttribute(Qt::WA_NoSystemBackground);
    timer.setInterval(30);
    connect(&timer, &QTimer::timeout, this, &kakijun_view::tick);
    pad->installEventFilter(this);
    hide();
}

bool kakijun_view::eventFilter(QObject* watched, QEvent* e)
{
    // the pupil's own stroke begins: the model order would mix with it
    if (watched == parentWidget() && e->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && isVisible())
        stop();
    return false;
}

void kakijun_view::start(const QString& answer, const std::vector<const kakijun::reference*>& models,
                         const QFont& font)
{
    text = answer;
    refs = models;
    face = font;
    if (total() == 0) {
        stop();
        return;
    }
    setGeometry(parentWidget()->rect());
    clock.start();
    timer.start();
    show();
    raise();
    update();
}

void kakijun_view::stop()
{
    timer.stop();
    hide();
}

int kakijun_view::total() const
{
    int n = 0;
    for (const kakijun::reference* r : refs)
        if (r) n += int(r->size());
    return n;
}

double kakijun_view::elapsed() const
{
    return fixed_ms >= 0 ? fixed_ms : double(clock.elapsed());
}

int kakijun_view::shown() const
{
    const double per = draw_ms + pause_ms;
    return std::min(total(), int((elapsed() + pause_ms) / per));
}

void kakijun_view::tick()
{
    // all drawn and looked at: the pad is the pupil's again
    if (elapsed() >= double(total() - 1) * (draw_ms + pause_ms) + draw_ms + hold_ms) {
        stop();
        return;
    }
    update();
}

void kakijun_view::paintEvent(QPaintEvent*)
{
    const std::vector<QString> chars = kakijun::characters_of(text);
    const QFontMetricsF fm(face);
    const double t = elapsed(), per = draw_ms + pause_ms;
    QPainter p(this);
    int k = 0;  // stroke number over all characters
    for (size_t c = 0; c < chars.size(); ++c) {
        // where the practice text stands: printed at the pad's top-left corner
        const em_box box = em_box_of(fm, chars, c, 0, 0);
        const kakijun::reference* r = c < refs.size() ? refs[c] : nullptr;
        for (size_t i = 0; r && i < r->size(); ++i, ++k) {
            const double since = t - k * per;
            if (since < 0) return;
            const double part = std::min(1.0, since / draw_ms);
            const QPointF a = box.at((*r)[i].from), b = box.at((*r)[i].to);
            // the stroke under way grows from its start, its arrow showing the way
            paint_stroke_mark(p, a, a + (b - a) * part, box.em, part < 1 ? drawing_colour : done_colour, int(i + 1),
                              part < 1);
        }
    }
}
