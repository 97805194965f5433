#pragma once
// Painting the printed sheets of a set: the reading sheet, the writing sheet
// with its tracing page, and the answers, one A4 portrait page each. Needs only
// Qt Gui, so the command line can make them without any window.
#include "core/sheet_layout.h"

#include <QString>

class QPagedPaintDevice;
class QPainter;
class stroke_starts;

struct sheet_faces {
    QString text = QStringLiteral("ＭＳ 明朝");     // the drill's face: sentences, kanji
    QString label = QStringLiteral("ＭＳ ゴシック");  // titles, numbers
    // a face that draws each kanji with its stroke numbers placed by hand
    // (Debian's fonts-kanjistrokeorders): the stroke-order model where it is
    // installed; empty or absent, the numbers are placed from the stroke data
    QString stroke_order = QStringLiteral("KanjiStrokeOrders");
};

// The titles the pages carry after the set's name.
QString reading_sheet_title();
QString writing_sheet_title();
QString tracing_sheet_title();
QString answer_sheet_title();
constexpr int sheet_pages = 4;
// The review sheet's: its writing page, then its answers (answer_sheet_title).
QString review_sheet_title();
constexpr int review_sheet_pages = 2;

// Paints every page on a device already set to A4 portrait with no margins;
// the painter is active on it. The first model of each answer on the tracing
// page shows the stroke order: in the stroke-order face, or numbered from the
// stroke data.
void paint_sheets(QPainter& painter, QPagedPaintDevice& device, const sheet_set& set, const sheet_faces& faces,
                  stroke_starts* strokes = nullptr);

enum class sheets_result { done, set_unreadable, output_unwritable };

// The whole PDF written to a temporary file beside `out` and then renamed over
// it: an earlier file stays whole when anything fails.
sheets_result write_sheets_pdf(const sheet_set& set, const QString& out, const sheet_faces& faces,
                               stroke_starts* strokes = nullptr);

// The review sheet of a record (review_sheet_set): the kanji missed most to
// write again, each with how often it was missed, then the answers.
void paint_review_sheet(QPainter& painter, QPagedPaintDevice& device, const sheet_set& review,
                        const sheet_faces& faces);
// As write_sheets_pdf, for the review sheet.
sheets_result write_review_pdf(const sheet_set& review, const QString& out, const sheet_faces& faces);

// Reads the set and writes its sheets.
sheets_result make_sheets_pdf(const QString& set_path, const QString& out, const sheet_faces& faces,
                              stroke_starts* strokes = nullptr);
