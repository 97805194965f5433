/*
 * Draws kanji worksheets page by page with a QPainter and writes them as A4 PDF files. Row layouts
 * come from the sheet functions in millimetres, and page_painter turns them into device units and
 * draws the shared pieces: header, numbers, underlined sentences and squares. A set gives four
 * pages (reading, writing, tracing, answers), a review set two, and each page stops at
 * sheet::rows_per_page problems. The PDF functions hand such a painting routine to write_pdf,
 * which builds the document in memory before the output file is touched, and failures come back as
 * a sheets_result.
 */
#include "sheets_render.h"

#include "core/stroke_starts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QBuffer>
#include <optional>

using sheet::box;

QString reading_sheet_title() { return QStringLiteral("よみの　プリント"); }
QString writing_sheet_title() { return QStringLiteral("かきの　プリント"); }
QString tracing_sheet_title() { return QStringLiteral("かきの　プリント（なぞりがき）"); }
QString answer_sheet_title() { return QStringLiteral("こたえ"); }
QString review_sheet_title() { return QStringLiteral("にがてな　かんじの　プリント"); }

namespace {

// Pale is for models to be written over, guide for the dashed cross in a square and the small
// tally, order_ink for stroke numbers that must stand out on a pale model.
const QColor ink(0, 0, 0);
const QColor guide(150, 150, 150);
const QColor pale(205, 205, 205);
const QColor order_ink(190, 0, 0);
// the stroke-order face draws kanji and numbers in one colour: dark enough to
// read the numbers, light enough to trace over
const QColor stroke_order_ink(110, 110, 110);

// Draws in millimetres on a painter already begun on the device. The scale comes from the device's
// resolution: at 600 dpi, 600 / 25.4 gives about 23.6 units per mm, used for both axes. Painter
// and faces are held by reference and must outlive this object.
class page_painter {
public:
    page_painter(QPainter& p, QPagedPaintDevice& d, const sheet_faces& f)
        : paint(p), faces(f), per_mm(d.logicalDpiX() / 25.4)
    {
    }

    double mm(double v) const { return v * per_mm; }
    QRectF rect(const box& b) const { return {mm(b.x), mm(b.y), mm(b.w), mm(b.h)}; }

    // The size is set in pixels, so that a character's height follows the layout's millimetres: 8
    // mm at 600 dpi is 188.98, rounded to 189. At least 1, because Qt refuses a pixel size of
    // zero.
    QFont face(const QString& family, double char_mm, bool bold = false) const
    {
        QFont f(family);
        f.setPixelSize(std::max(1, int(mm(char_mm) + 0.5)));
        f.setBold(bold);
        return f;
    }

    // Flat caps end a line exactly at its end points. The brush is cleared too, so circles and
    // frames drawn next are outlines and do not cover what lies beneath.
    void pen(const QColor& c, double width_mm, Qt::PenStyle style = Qt::SolidLine)
    {
        QPen p(c, mm(width_mm), style, Qt::FlatCap);
        paint.setPen(p);
        paint.setBrush(Qt::NoBrush);
    }

    // The set's name and the sheet's title share one box, one flush left and the other flush
    // right, with a rule 1 mm below it. The answer page passes false for name_line, as no pupil
    // fills it in.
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
        // The line to write on starts after the label: three characters of 5.5 mm and a gap of 2
        // mm, so 18.5 mm from the box's left edge.
        const double start = n.x + 5.5 * 3 + 2;
        pen(ink, 0.3);
        paint.drawLine(QPointF(mm(start), mm(n.bottom())), QPointF(mm(n.right()), mm(n.bottom())));
    }

    void number(const box& b, int n)
    {
        // The circle is as wide as the box but at most 8 mm, centred in it; numbers from 10 on
        // take a smaller face to fit inside.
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
        // Positions count code points, not QChars: a kanji outside the basic plane is two QChars
        // but one character here.
        const QList<uint> cps = text.toUcs4();
        auto prefix = [&](int k) {
            QString s;
            for (int i = 0; i < k && i < cps.size(); ++i) {
                const char32_t c = cps[i];
                s.append(QString::fromUcs4(&c, 1));
            }
            return fm.horizontalAdvance(s);
        };
        // The underline runs between two measured prefixes: with from 3 and count 2, from the
        // width of the first three characters to that of the first five. A prefix stops at the end
        // of the text, so a count too large cannot run past it.
        const double x0 = r.x() + prefix(from), x1 = r.x() + prefix(from + count);
        // The text is centred vertically in the box, so its lower edge is half a font height below
        // the middle; the line goes 0.6 mm under that.
        const double base = r.center().y() + fm.height() / 2 + mm(0.6);
        pen(ink, 0.7);
        paint.drawLine(QPointF(x0, base), QPointF(x1, base));
    }

    // A school square: firm frame, a dashed cross through the middle.
    void square(const box& b)
    {
        // The cross is drawn first so that the firm frame covers the ends of its dashes.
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
    // Splitting by code point keeps surrogate pairs together, where splitting by QChar would break
    // rarer kanji in two.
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
        // The underline starts after the text before the answer. When the problem's fits flag is
        // off the count is 0 and the sentence stays without one.
        pp.sentence(r.sentence, r.char_mm, p.shown(), char_count(p.before), p.fits ? char_count(p.answer) : 0);
        pp.pen(ink, 0.4);
        pp.paint.drawRoundedRect(pp.rect(r.reading_box), pp.mm(2), pp.mm(2));
    }
}

// A row to write the kanji in: the sentence in kana, its target underlined, a
// square per kanji.
template <class Row>
void kana_row(page_painter& pp, const sheet_problem& p, const Row& r)
{
    // Row may be a writing row or a review row: it needs number, sentence, char_mm and squares.
    // Unlike the reading page, the sentence here is p.sentence and the underline spans p.target.
    pp.number(r.number, p.number);
    pp.sentence(r.sentence, r.char_mm, p.sentence, char_count(p.before), p.fits ? char_count(p.target) : 0);
    for (const box& b : r.squares) pp.square(b);
}

void writing_page(page_painter& pp, const sheet_set& set)
{
    pp.header(set.name, writing_sheet_title(), true);
    for (size_t i = 0; i < set.problems.size() && i < sheet::rows_per_page; ++i)
        kana_row(pp, set.problems[i], sheet::writing_row_layout(int(i), set.problems[i]));
}

// One stroke number drawn digit by digit, its digits a fixed small step apart
// (a face's own spacing leaves 11 as wide apart as two numbers), its ink's
// middle at `centre`. Measures only, without a painter.
QSizeF stroke_number(QPainter* paint, const QFontMetricsF& fm, int n, QPointF centre = {})
{
    const QString digits = QString::number(n);
    // The width returned is the digits' ink plus one step between neighbours, so for 11 two ink
    // widths and one step; the step is 8% of the font's height.
    const double step = fm.height() * 0.08;
    std::vector<QRectF> inks;
    double width = 0, top = 0, bottom = 0;
    for (QChar d : digits) {
        inks.push_back(fm.tightBoundingRect(QString(d)));
        width += inks.back().width();
        top = std::min(top, inks.back().top());
        bottom = std::max(bottom, inks.back().bottom());
    }
    width += step * double(digits.size() - 1);
    if (paint) {
        double x = centre.x() - width / 2;
        // Ink tops are negative, as y grows downward from the baseline. With top -20 and bottom 0
        // the baseline goes 10 below the centre, which puts the ink's middle on it.
        const double base = centre.y() - (top + bottom) / 2;
        for (qsizetype i = 0; i < digits.size(); ++i) {
            // Taking off the ink's left offset makes the visible digit, not its advance box, begin
            // at x.
            paint->drawText(QPointF(x - inks[size_t(i)].left(), base), QString(digits[i]));
            x += inks[size_t(i)].width() + step;
        }
    }
    return {width, bottom - top};
}

// Small numbers where each stroke begins, none on another: a many-stroke
// kanji (機, 類) has starts closer together than a number is wide.
void stroke_numbers(page_painter& pp, const sheet::box& square, const std::vector<QPointF>& starts)
{
    // 13% of the square, but not under 1.8 mm: a 20 mm square gives 2.6 mm, a 10 mm one 1.8
    // instead of 1.3.
    const double size = std::max(1.8, square.h * 0.13);
    const QFont f = pp.face(pp.faces.label, size);
    const QFontMetricsF fm(f, pp.paint.device());
    // each number's ink, in mm, is what must stay clear of the others
    std::vector<QSizeF> sizes;
    // First pass: each number is measured without a painter and brought back to millimetres, the
    // unit the placement works in. The order of starts is the stroke order, so index k is stroke k
    // + 1.
    for (size_t k = 0; k < starts.size(); ++k) sizes.push_back(stroke_number(nullptr, fm, int(k + 1)) / pp.per_mm);
    const sheet::stroke_labels placed = sheet::place_stroke_numbers(square, starts, sizes, 1.0);
    QFont drawn = f;
    // The placement also returns a scale for the numbers. The face is made again at that size and
    // measured anew, so that the drawn ink matches the boxes it was given.
    drawn.setPixelSize(std::max(1, int(pp.mm(size * placed.scale) + 0.5)));
    const QFontMetricsF dm(drawn, pp.paint.device());
    pp.paint.setFont(drawn);
    pp.paint.setPen(order_ink);
    for (size_t k = 0; k < placed.at.size(); ++k)
        stroke_number(&pp.paint, dm, int(k + 1), pp.rect(placed.at[k]).center());
}

// The stroke-order face, when it is installed and draws this kanji itself.
std::optional<QFont> stroke_order_face(const page_painter& pp, const QString& ch, double char_mm)
{
    if (pp.faces.stroke_order.isEmpty() || !QFontDatabase::hasFamily(pp.faces.stroke_order)) return std::nullopt;
    QFont f = pp.face(pp.faces.stroke_order, char_mm);
    // With merging off Qt may not borrow a missing kanji from another family, so the test below
    // speaks for this face itself. Only the first code point is tested; the caller passes one
    // character at a time.
    f.setStyleStrategy(QFont::NoFontMerging);
    const QList<uint> cps = ch.toUcs4();
    if (cps.isEmpty() || !QFontMetricsF(f).inFontUcs4(cps.first())) return std::nullopt;
    return f;
}

// Each answer kanji gets its stroke order from one source: the stroke-order face if it has the
// kanji, otherwise numbers placed from strokes. With strokes null and no such face, the model is
// plain.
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
            // the first model of each answer carries its stroke order
            const bool order = !chars.isEmpty() && k < size_t(chars.size());
            const std::optional<QFont> by_hand =
                order ? stroke_order_face(pp, chars[int(k)], r.model[k].h * 0.92) : std::nullopt;
            if (by_hand) {
                pp.paint.setPen(stroke_order_ink);
                pp.paint.setFont(*by_hand);
                pp.paint.drawText(pp.rect(r.model[k]), Qt::AlignCenter, chars[int(k)]);
            } else if (!chars.isEmpty()) {
                // Past the first copy the answer repeats: two kanji over six models give stroke
                // order at 0 and 1, then plain models of kanji 0, 1, 0, 1. An empty answer leaves
                // bare squares.
                pp.model(r.model[k], chars[int(k % chars.size())]);
            }
            pp.square(r.model[k]);
            // Comes after the kanji and its square, so that the numbers lie on top of both. It is
            // skipped when the stroke-order face was used, which has numbers of its own.
            if (order && !by_hand && strokes)
                stroke_numbers(pp, r.model[k], strokes->of(char32_t(chars[int(k)].toUcs4().value(0))));
        }
        for (const box& b : r.blank) pp.square(b);
    }
}

void review_page(page_painter& pp, const sheet_set& review)
{
    pp.header(review.name, review_sheet_title(), true);
    for (size_t i = 0; i < review.problems.size() && i < sheet::rows_per_page; ++i) {
        const sheet_problem& p = review.problems[i];
        const sheet::review_row r = sheet::review_row_layout(int(i), p);
        // Leaves its own pen and font behind, so both are set again for the tally.
        kana_row(pp, p, r);
        // how often it was missed, small, where a pupil does not write
        pp.paint.setPen(guide);
        pp.paint.setFont(pp.face(pp.faces.label, 4));
        pp.paint.drawText(pp.rect(r.tally), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("×%1").arg(p.missed));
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
        // The wide space is part of the measured reading and makes the gap before the kanji;
        // without a reading there is no gap and the kanji starts at the box's left edge.
        const QString reading = p.reading().isEmpty() ? QString() : p.reading() + QStringLiteral("　");
        pp.paint.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, reading);
        // Measured in the regular face, in which the reading was drawn, before the bold face is
        // set for the kanji.
        const double w = QFontMetricsF(f, pp.paint.device()).horizontalAdvance(reading);
        pp.paint.setFont(pp.face(pp.faces.text, c, true));
        pp.paint.drawText(area.adjusted(w, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, p.answer);
    }
}

}  // namespace

// The painter must already be active on the device, whose first page is then open. Hence newPage
// comes between pages and not before the first or after the last, which would add a blank one.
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

namespace {

// The whole PDF made in memory, then OUT replaced by every byte of it: an
// earlier file stays whole when anything fails.
template <class Paint>
sheets_result write_pdf(const QString& out, const QString& title, Paint paint)
{
    // a link, a FIFO or a device at OUT is neither written through nor replaced
    if (const entry_kind there = entry_at(out); there != entry_kind::missing && there != entry_kind::regular)
        return sheets_result::output_unwritable;
    // Declared before the buffer that writes into it, so it outlives that buffer and can be
    // committed at the end.
    QByteArray bytes;
    QBuffer file(&bytes);
    file.open(QIODevice::WriteOnly);
    {
        // The writer has a block of its own, so it is finished and gone before the buffer is
        // closed and its bytes are used.
        QPdfWriter pdf(&file);
        // Without margins the painter's origin is the paper's corner, from which the layout's
        // millimetres are measured.
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        // Set before the painter begins, since page_painter takes its scale from this resolution;
        // A4's 210 mm become about 4960 units.
        pdf.setResolution(600);
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("fudemaru4"));
        QPainter painter;
        // Returning here leaves an earlier file at OUT as it was, because nothing is committed
        // until the painting is over.
        if (!painter.begin(&pdf)) return sheets_result::output_unwritable;
        paint(painter, pdf);
        painter.end();
    }
    file.close();
    return commit_bytes(out, bytes) == file_error::none ? sheets_result::done : sheets_result::output_unwritable;
}

}  // namespace

sheets_result write_sheets_pdf(const sheet_set& set, const QString& out, const sheet_faces& faces,
                               stroke_starts* strokes)
{
    // Capturing by reference is fine here, as write_pdf runs the painting before it returns.
    return write_pdf(out, set.name + QStringLiteral("　プリント"), [&](QPainter& painter, QPdfWriter& pdf) {
        paint_sheets(painter, pdf, set, faces, strokes);
    });
}

void paint_review_sheet(QPainter& painter, QPagedPaintDevice& device, const sheet_set& review,
                        const sheet_faces& faces)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    page_painter pp(painter, device, faces);
    review_page(pp, review);
    device.newPage();
    // Answers come from the same set with the same row limit, so their numbers match the page
    // before.
    answer_page(pp, review);
}

sheets_result write_review_pdf(const sheet_set& review, const QString& out, const sheet_faces& faces)
{
    return write_pdf(out, review.name + QStringLiteral("　") + review_sheet_title(),
                     [&](QPainter& painter, QPdfWriter& pdf) { paint_review_sheet(painter, pdf, review, faces); });
}

sheets_result make_sheets_pdf(const QString& set_path, const QString& out, const sheet_faces& faces,
                              stroke_starts* strokes)
{
    sheet_set set;
    // The set is read before OUT is looked at, so an unreadable set leaves an earlier PDF in place
    // and is reported apart from a failure to write.
    if (read_sheet_set(set_path, set) != file_error::none) return sheets_result::set_unreadable;
    return write_sheets_pdf(set, out, faces, strokes);
}
