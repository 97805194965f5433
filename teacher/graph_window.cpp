#include "graph_window.h"

#include "platform/fonts.h"
#include "platform/look.h"
#include "missed_table.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <QPainter>
#include <QVBoxLayout>

namespace {
const QString& gothic = design_face::gothic;
constexpr double left_room = 52, right_room = 24, top_room = 56, bottom_room = 46;
}

graph_view::graph_view(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("graph"));
    setAccessibleName(QStringLiteral("せいせきの　グラフ"));
    setFont(design_font(gothic, 10));
    setMinimumSize(480, 300);
    setAutoFillBackground(true);
    set_ground(this, Qt::white);
}

void graph_view::set_points(std::vector<progress_point> p)
{
    pts = std::move(p);
    update();
}

QColor graph_view::colour(drill_kind k)
{
    switch (k) {
    case drill_kind::reading: return QColor(0, 70, 220);
    case drill_kind::writing: return QColor(220, 40, 0);
    case drill_kind::unknown: break;
    }
    return QColor(110, 110, 110);
}

QRectF graph_view::plot_area() const
{
    return QRectF(left_room, top_room, std::max(1.0, width() - left_room - right_room),
                  std::max(1.0, height() - top_room - bottom_room));
}

QPointF graph_view::place(int index, int points) const
{
    const QRectF a = plot_area();
    const double slot = a.width() / double(std::max<size_t>(pts.size(), 1));
    return {a.left() + slot * (index + 0.5), a.bottom() - a.height() * std::clamp(points, 0, 100) / 100.0};
}

void graph_view::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF a = plot_area();
    const QFontMetrics fm(font());

    // points upward, 0 to 100 by twenties
    for (int v = 0; v <= 100; v += 20) {
        const double y = a.bottom() - a.height() * v / 100.0;
        p.setPen(QPen(v == 0 ? Qt::black : QColor(215, 215, 215), 1));
        p.drawLine(QPointF(a.left(), y), QPointF(a.right(), y));
        p.setPen(Qt::black);
        p.drawText(QRectF(0, y - 10, left_room - 8, 20), Qt::AlignRight | Qt::AlignVCenter, QString::number(v));
    }
    p.drawLine(a.topLeft(), a.bottomLeft());
    // the unit above the numbers, flush with them, clear of the window's edge
    p.drawText(QRectF(0, a.top() - 26, left_room - 8, 18), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("点"));

    if (pts.empty()) {
        p.drawText(a, Qt::AlignCenter, QStringLiteral("まだ　きろくが　ありません。"));
        return;
    }

    // the dates along the bottom, where they change and there is room
    double last_label = -1e9;
    QString last_date;
    for (const progress_point& pt : pts) {
        if (pt.date_text == last_date) continue;
        const QPointF at = place(pt.index, 0);
        const int w = fm.horizontalAdvance(pt.date_text);
        if (at.x() - w / 2.0 < last_label + 6) continue;
        p.setPen(QColor(120, 120, 120));
        p.drawLine(QPointF(at.x(), a.bottom()), QPointF(at.x(), a.bottom() + 4));
        p.setPen(Qt::black);
        p.drawText(QRectF(at.x() - w / 2.0 - 2, a.bottom() + 6, w + 4, fm.height()), Qt::AlignCenter, pt.date_text);
        last_label = at.x() + w / 2.0;
        last_date = pt.date_text;
    }

    // Lines are drawn segment by segment: Qt strokes a wide polyline as one
    // outline, and filling that of a long zig-zag took some 60 ms here.
    auto segments = [](const QPolygonF& line) {
        QVector<QLineF> out;
        for (qsizetype i = 1; i < line.size(); ++i) out << QLineF(line[i - 1], line[i]);
        return out;
    };

    // the average of the last ten at each drill, broad and pale beneath the points
    QPolygonF avg;
    for (const progress_point& pt : pts)
        avg << QPointF(place(pt.index, 0).x(), a.bottom() - a.height() * pt.recent_average / 100.0);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(average_colour(), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLines(segments(avg));

    // one line per kind of drill, through its own drills
    for (const drill_kind k : {drill_kind::unknown, drill_kind::reading, drill_kind::writing}) {
        QPolygonF line;
        for (const progress_point& pt : pts)
            if (pt.kind == k) line << place(pt.index, pt.points);
        if (line.isEmpty()) continue;
        p.setPen(QPen(colour(k), 2));
        p.setBrush(Qt::NoBrush);
        p.drawLines(segments(line));
        p.setBrush(colour(k));
        p.setPen(Qt::NoPen);
        for (const progress_point& pt : pts) {
            if (pt.kind != k) continue;
            const QPointF at = place(pt.index, pt.points);
            if (k == drill_kind::writing)
                p.drawRect(QRectF(at.x() - 4, at.y() - 4, 8, 8));
            else
                p.drawEllipse(at, 4.5, 4.5);
        }
    }

    // the legend over the plot
    double x = a.left();
    const double y = 8;
    auto key = [&](const QColor& c, const QString& text, bool broad) {
        p.setPen(QPen(c, broad ? 5 : 2));
        p.drawLine(QPointF(x, y + 9), QPointF(x + 24, y + 9));
        p.setPen(Qt::black);
        p.drawText(QPointF(x + 30, y + 9 + fm.ascent() / 2.0 - 1), text);
        x += 30 + fm.horizontalAdvance(text) + 18;
    };
    bool has[3] = {};
    for (const progress_point& pt : pts) has[int(pt.kind)] = true;
    if (has[int(drill_kind::reading)]) key(colour(drill_kind::reading), QStringLiteral("よみ"), false);
    if (has[int(drill_kind::writing)]) key(colour(drill_kind::writing), QStringLiteral("かき"), false);
    if (has[int(drill_kind::unknown)]) key(colour(drill_kind::unknown), QStringLiteral("そのほか"), false);
    key(average_colour(),
        QStringLiteral("さいきん10回の平均　%1点").arg(average_text(pts.back().recent_average)), true);
}

graph_window::graph_window(const QString& who, const std::vector<score_row>& rows, QWidget* parent,
                           const std::vector<missed_kanji>& missed, const display* screen)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("graph_window"));
    setWindowTitle(who + QStringLiteral("　せいせきの　グラフ"));
    graph = new graph_view(this);
    graph->set_points(progress_points(rows));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(graph, 1);

    // beneath the graph, which keeps its size: the kanji this record missed most
    auto* below = new QVBoxLayout;
    below->setContentsMargins(12, 6, 12, 12);
    auto* heading = new QLabel(QStringLiteral("よくまちがえる漢字"), this);
    heading->setObjectName(QStringLiteral("lblmissed"));
    heading->setFont(design_font(gothic, 12));
    tblmissed = new missed_table(this);
    constexpr int missed_height = 190;
    tblmissed->setFixedHeight(missed_height);
    tblmissed->show_list(missed, false);
    // the window's only control that takes focus: given it on opening, its first
    // kanji would look chosen
    tblmissed->setFocusPolicy(Qt::ClickFocus);
    below->addWidget(heading);
    below->addWidget(tblmissed);
    layout->addLayout(below);
    // the graph gives up height where the display is short (800x600): the table
    // under it would otherwise run off the screen's bottom
    const int wanted = 460 + missed_height + heading->sizeHint().height() + 18 + below->spacing();
    int room = wanted;
    if (screen) {
        const QMargins frame = screen->frame(this);
        room = screen->geometry().height() - frame.top() - frame.bottom();
    } else if (const QScreen* s = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        room = s->availableGeometry().height() - 40;
    }
    resize(780, std::max(360, std::min(wanted, room)));
}
