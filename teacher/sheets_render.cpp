#include "sheets_render.h"

#include "core/stroke_starts.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QBuffer>

using sheet::box;

QString reading_sheet_title() { return QStringLiteral("よみの　プリント"); }
QString writing_sheet_title() { return QStringLiteral("かきの　プリント"); }
QString tracing_sheet_title() { return QStringLiteral("かきの　プリント（なぞりがき）"); }
QString answer_sheet_title() { return QStringLiteral("こたえ"); }

namespace {

const QColor ink(0, 0, 0);
const QColor guide(150, 150, 150);
const QColor pale(205, 205, 205);
const QColor order_ink(190, 0, 0);

class page_painter {
public:
    page_painter(QPainter& p, QPagedPaintDevice& d, const sheet_faces& f)
        : paint(p), faces(f), per_mm(d.logicalDpiX() / 25.4)
    {
    }

    double mm(double v) const { return v * per_mm; }
    QRectF rect(const box& b) const { return {mm(b.x), mm(b.y), mm(b.w), mm(b.h)}; }

    QFont face(const QString& family, double char_mm, bool bold = false) const
    {
        QFont f(family);
        f.setPixelSize(std::max(1, int(mm(char_mm) + 0.5)));
        f.setBold(bold);
        return f;
    }

    void pen(const QColor& c, double width_mm, Qt::PenStyle style = Qt::SolidLine)
    {
        QPen p(c, mm(width_mm), style, Qt::FlatCap);
        paint.setPen(p);
        paint.setBrush(Qt::NoBrush);
    }

    void header(const QString& set_name, const QString& title, bool name_line)
    {
        const sheet::header h = sheet::page_header();
        paint.setPen(ink);
        paint.setFont(face(faces.label, 8, true));
        paint.drawText(rect(h.title), Qt::AlignLeft | Qt::AlignVCenter, set_name);
        paint.setFont(face(faces.label, 6.5));
        paint.drawText(rect(h.title), Qt::AlignRight | Qt::AlignVCenter, title);
        pen(ink, 0.4);
        paint.drawLine(QPointF(mm(h.title.x), mm(h.title.bottom() + 1)),
                       QPointF(mm(h.title.right()), mm(h.title.bottom() + 1)));
        if (!name_line) return;
        paint.setPen(ink);
        paint.setFont(face(faces.label, 5.5));
        const box& n = h.name_line;
        const QString label = QStringLiteral("なまえ");
        paint.drawText(rect(n), Qt::AlignLeft | Qt::AlignBottom, label);
        const double start = n.x + 5.5 * 3 + 2;
        pen(ink, 0.3);
        paint.drawLine(QPointF(mm(start), mm(n.bottom())), QPointF(mm(n.right()), mm(n.bottom())));
    }

    void number(const box& b, int n)
    {
        const double d = std::min(b.w, 8.0);
        const box circle{b.x + (b.w - d) / 2, b.y + (b.h - d) / 2, d, d};
        pen(ink, 0.3);
        paint.drawEllipse(rect(circle));
        paint.setFont(face(faces.label, n >= 10 ? 3.8 : 4.8));
        paint.drawText(rect(circle), Qt::AlignCenter, QString::number(n));
    }

    // The whole text in one piece (so that it can be found and copied as it
    // is), the characters from `from`, `count` long, underlined beneath.
    void sentence(const box& b, double char_mm, const QString& text, int from, int count)
    {
        const QFont f = face(faces.text, char_mm);
        paint.setFont(f);
        paint.setPen(ink);
        const QRectF r = rect(b);
        paint.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, text);
        if (count <= 0) return;
        const QFontMetricsF fm(f, paint.device());
        const QList<uint> cps = text.toUcs4();
        auto prefix = [&](int k) {
            QString s;
            for (int i = 0; i < k && i < cps.size(); ++i) {
                const char32_t c = cps[i];
                s.append(QString::fromUcs4(&c, 1));
            }
            return fm.horizontalAdvance(s);
        };
        const double x0 = r.x() + prefix(from), x1 = r.x() + prefix(from + count);
        const double base = r.center().y() + fm.height() / 2 + mm(0.6);
        pen(ink, 0.7);
        paint.drawLine(QPointF(x0, base), QPointF(x1, base));
    }

    // A school square: firm frame, a dashed cross through the middle.
    void square(const box& b)
    {
        const QRectF r = rect(b);
        pen(guide, 0.2, Qt::DashLine);
        paint.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
        paint.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
        pen(ink, 0.45);
        paint.drawRect(r);
    }

    void model(const box& b, const QString& ch)
    {
        paint.setPen(pale);
        paint.setFont(face(faces.text, b.h * 0.82));
        paint.drawText(rect(b), Qt::AlignCenter, ch);
    }

    QPainter& paint;
    const sheet_faces& faces;
    double per_mm;
};

QStringList characters(const QString& text)
{
    QStringList out;
    for (const uint c : text.toUcs4()) {
        const char32_t cc = c;
        out << QString::fromUcs4(&cc, 1);
    }
    return out;
}

void reading_page(page_painter& pp, const sheet_set& set)
{
    pp.header(set.name, reading_sheet_title(), true);
    for (size_t i = 0; i < set.problems.size() && i < sheet::rows_per_page; ++i) {
        const sheet_problem& p = set.problems[i];
        const sheet::reading_row r = sheet::reading_row_layout(int(i), p);
        pp.number(r.number, p.number);
        pp.sentence(r.sentence, r.char_mm, p.shown(), char_count(p.before), p.fits ? char_count(p.answer) : 0);
        pp.pen(ink, 0.4);
        pp.paint.drawRoundedRect(pp.rect(r.reading_box), pp.mm(2), pp.mm(2));
    }
}

void writing_page(page_painter& pp, const sheet_set& set)
{
    pp.header(set.name, writing_sheet_title(), true);
    for (size_t i = 0; i < set.problems.size() && i < sheet::rows_per_page; ++i) {
        const sheet_problem& p = set.problems[i];
        const sheet::writing_row r = sheet::writing_row_layout(int(i), p);
        pp.number(r.number, p.number);
        pp.sentence(r.sentence, r.char_mm, p.sentence, char_count(p.before), p.fits ? char_count(p.target) : 0);
        for (const box& b : r.squares) pp.square(b);
    }
}

// Small numbers where each stroke begins.
void stroke_numbers(page_painter& pp, const sheet::box& square, const std::vector<QPointF>& starts)
{
    const double size = std::max(1.8, square.h * 0.13);
    pp.paint.setFont(pp.face(pp.faces.label, size));
    pp.paint.setPen(order_ink);
    for (size_t k = 0; k < starts.size(); ++k) {
        const double x = square.x + starts[k].x() * square.w - size * 0.5;
        const double y = square.y + starts[k].y() * square.h - size * 0.5;
        const sheet::box at{std::clamp(x, square.x, square.right() - size),
                            std::clamp(y, square.y, square.bottom() - size), size, size};
        pp.paint.drawText(pp.rect(at), Qt::AlignCenter, QString::number(k + 1));
    }
}

void tracing_page(page_painter& pp, const sheet_set& set, stroke_starts* strokes)
{
    pp.header(set.name, tracing_sheet_title(), true);
    for (size_t i = 0; i < set.problems.size() && i < sheet::rows_per_page; ++i) {
        const sheet_problem& p = set.problems[i];
        const sheet::tracing_row r = sheet::tracing_row_layout(int(i), p);
        pp.number(r.number, p.number);
        pp.paint.setPen(ink);
        pp.paint.setFont(pp.face(pp.faces.text, r.reading_mm));
        pp.paint.drawText(pp.rect(r.reading), Qt::AlignLeft | Qt::AlignVCenter, p.reading());
        const QStringList chars = characters(p.answer);
        for (size_t k = 0; k < r.model.size(); ++k) {
            if (!chars.isEmpty()) pp.model(r.model[k], chars[int(k % chars.size())]);
            pp.square(r.model[k]);
            // the first model of each answer carries its stroke order
            if (strokes && !chars.isEmpty() && k < size_t(chars.size()))
                stroke_numbers(pp, r.model[k], strokes->of(char32_t(chars[int(k)].toUcs4().value(0))));
        }
        for (const box& b : r.blank) pp.square(b);
    }
}

void answer_page(page_painter& pp, const sheet_set& set)
{
    pp.header(set.name, answer_sheet_title(), false);
    for (size_t i = 0; i < set.problems.size() && i < sheet::rows_per_page; ++i) {
        const sheet_problem& p = set.problems[i];
        const sheet::answer_row r = sheet::answer_row_layout(int(i), p);
        pp.number(r.number, p.number);
        pp.sentence(r.shown, r.char_mm, p.shown(), char_count(p.before), p.fits ? char_count(p.answer) : 0);
        // the reading, then the kanji, each a piece of its own
        const double c = r.key_mm;
        const QFont f = pp.face(pp.faces.text, c);
        pp.paint.setFont(f);
        pp.paint.setPen(ink);
        const QRectF area = pp.rect(r.reading);
        const QString reading = p.reading().isEmpty() ? QString() : p.reading() + QStringLiteral("　");
        pp.paint.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, reading);
        const double w = QFontMetricsF(f, pp.paint.device()).horizontalAdvance(reading);
        pp.paint.setFont(pp.face(pp.faces.text, c, true));
        pp.paint.drawText(area.adjusted(w, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, p.answer);
    }
}

}  // namespace

void paint_sheets(QPainter& painter, QPagedPaintDevice& device, const sheet_set& set, const sheet_faces& faces,
                  stroke_starts* strokes)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    page_painter pp(painter, device, faces);
    reading_page(pp, set);
    device.newPage();
    writing_page(pp, set);
    device.newPage();
    tracing_page(pp, set, strokes);
    device.newPage();
    answer_page(pp, set);
}

sheets_result write_sheets_pdf(const sheet_set& set, const QString& out, const sheet_faces& faces,
                               stroke_starts* strokes)
{
    // a link, a FIFO or a device at OUT is neither written through nor replaced
    if (const entry_kind there = entry_at(out); there != entry_kind::missing && there != entry_kind::regular)
        return sheets_result::output_unwritable;
    // made whole in memory first: OUT is replaced only by every byte of it
    QByteArray bytes;
    QBuffer file(&bytes);
    file.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&file);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        pdf.setResolution(600);
        pdf.setTitle(set.name + QStringLiteral("　プリント"));
        pdf.setCreator(QStringLiteral("fudemaru4"));
        QPainter painter;
        if (!painter.begin(&pdf)) return sheets_result::output_unwritable;
        paint_sheets(painter, pdf, set, faces, strokes);
        painter.end();
    }
    file.close();
    return commit_bytes(out, bytes) == file_error::none ? sheets_result::done : sheets_result::output_unwritable;
}

sheets_result make_sheets_pdf(const QString& set_path, const QString& out, const sheet_faces& faces,
                              stroke_starts* strokes)
{
    sheet_set set;
    if (read_sheet_set(set_path, set) != file_error::none) return sheets_result::set_unreadable;
    return write_sheets_pdf(set, out, faces, strokes);
}
