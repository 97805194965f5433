#include "kakijun_view.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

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
    hide();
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
    // all drawn: the whole order stays on the pad until stopped
    if (elapsed() > double(total()) * (draw_ms + pause_ms)) timer.stop();
    update();
}

void kakijun_view::paintEvent(QPaintEvent*)
{
    const std::vector<QString> chars = kakijun::characters_of(text);
    const QFontMetricsF fm(face);
    const double t = elapsed(), per = draw_ms + pause_ms;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    double x = 0;
    int k = 0;  // stroke number over all characters
    for (size_t c = 0; c < chars.size(); ++c) {
        const double em = fm.horizontalAdvance(chars[c]);
        // where the practice text stands: the em box 0.88 em above the baseline
        const double top = fm.ascent() - 0.88 * em;
        const kakijun::reference* r = c < refs.size() ? refs[c] : nullptr;
        for (size_t i = 0; r && i < r->size(); ++i, ++k) {
            const double since = t - k * per;
            if (since < 0) return;
            const double part = std::min(1.0, since / draw_ms);
            const auto at = [&](QPointF q) { return QPointF(x + q.x() / 256.0 * em, top + q.y() / 256.0 * em); };
            const QPointF a = at((*r)[i].from), b = at((*r)[i].to);
            const QPointF end = a + (b - a) * part;
            const double w = std::max(4.0, em / 22);
            const QColor colour = part < 1 ? drawing_colour : done_colour;
            p.setPen(QPen(colour, w, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(a, end);
            const QPointF d = b - a;
            const double len = std::hypot(d.x(), d.y());
            if (part < 1 && len > 1) {  // the arrow shows the way the brush goes
                const QPointF u = d / len, n(-u.y(), u.x());
                const double head = 2.5 * w;
                QPainterPath tip;
                tip.moveTo(end + u * head * 0.5);
                tip.lineTo(end - u * head + n * head * 0.6);
                tip.lineTo(end - u * head - n * head * 0.6);
                tip.closeSubpath();
                p.fillPath(tip, colour);
            }
            const double rad = std::max(11.0, em / 16);
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawEllipse(a, rad, rad);
            QFont f(QStringLiteral("ＭＳ ゴシック"));
            f.setPixelSize(int(rad * 1.3));
            f.setBold(true);
            p.setFont(f);
            p.setPen(Qt::white);
            p.drawText(QRectF(a.x() - rad, a.y() - rad, 2 * rad, 2 * rad), Qt::AlignCenter, QString::number(i + 1));
        }
        x += em;
    }
}
