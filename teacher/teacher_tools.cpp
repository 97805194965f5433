/*
 * Takes a teacher's request from the screens through to a dialog, a window or a file. Sheets are
 * read from a set file or built from the answer record, then go as a paint callback to the print
 * preview or straight to a PDF. A record's rows go to the graph or to CSV, with missed kanji
 * handed in or fetched for the current learner. Failed reads and writes end in a message box,
 * while a cancelled save dialog ends quietly. Printing and saving share one `strokes` object, so
 * its data must outlive a single call.
 */
#include "teacher_tools.h"

#include "core/records.h"
#include "screens/program.h"
#include "class_window.h"
#include "graph_window.h"
#include "core/class_summary.h"
#include "core/review_sheet.h"
#include "platform/fault_notice.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <functional>

sheet_faces faces_of(const program& app)
{
    // An empty font name keeps the default sentence face. The label and stroke-order faces keep
    // their defaults in either case.
    sheet_faces f;
    if (!app.st.font_name.isEmpty()) f.text = app.st.font_name;
    return f;
}

namespace {

// False means the user has already been told, so callers just return.
bool read_or_say(program& app, QWidget* parent, const QString& path, sheet_set& set)
{
    if (read_sheet_set(path, set) == file_error::none) return true;
    app.plat.ask.message(parent, set_unreadable_text, QStringLiteral("エラー"));
    return false;
}

}

namespace {

// A4 pages in the print preview, a whole page in view on a small display too.
void preview(program& app, QWidget* parent, const QString& title,
             const std::function<void(QPainter&, QPrinter&)>& paint)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    // Together with the zero margins this puts the painter's origin at the paper's corner, as the
    // sheet painters require.
    printer.setFullPage(true);
    printer.setDocName(title);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(title);
    const QRect display = app.plat.screen.geometry();
    // On a 1024 by 600 display this gives 900 by 540: the width meets its cap, the height gives
    // way to the screen.
    dialog.resize(std::min(900, display.width() - 40), std::min(1000, display.height() - 60));
    // The preview may ask for the pages more than once, so `paint` must draw everything afresh
    // each time and change nothing it depends on.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* p) {
        QPainter painter(p);
        paint(painter, *p);
    });
    dialog.exec();
}

}  // namespace

void qt_teacher_tools::print_sheets(program& app, QWidget* parent, const QString& set_path)
{
    sheet_set set;
    if (!read_or_say(app, parent, set_path, set)) return;
    const sheet_faces faces = faces_of(app);
    // The callback may hold references to these locals because preview returns only after its
    // dialog has closed.
    preview(app, parent, set.name + QStringLiteral("　プリント"),
            [&](QPainter& painter, QPrinter& p) { paint_sheets(painter, p, set, faces, &strokes); });
}

sheet_set current_review_sheet(const program& app)
{
    // The title and the answers both follow the same state, so the name on the sheet belongs to
    // the record it was built from.
    return review_sheet_set(app.st.kojin ? app.st.namae : shared_learner_label, app.rec().answers().read(app.st));
}

void qt_teacher_tools::print_review(program& app, QWidget* parent)
{
    const sheet_set review = current_review_sheet(app);
    // Checked before the preview opens, so an empty record gives a message instead of a blank
    // sheet.
    if (review.problems.empty()) {
        app.plat.ask.message(parent, nothing_missed_text, QStringLiteral("ふでまる"));
        return;
    }
    const sheet_faces faces = faces_of(app);
    preview(app, parent, review.name + QStringLiteral("　") + review_sheet_title(),
            [&](QPainter& painter, QPrinter& p) { paint_review_sheet(painter, p, review, faces); });
}

void qt_teacher_tools::save_sheets(program& app, QWidget* parent, const QString& set_path)
{
    sheet_set set;
    if (!read_or_say(app, parent, set_path, set)) return;
    // the dialog opens on the problem folder with the set's name filled in
    const QString out = app.plat.dlg.save_file(parent, file_in(app.problem_folder(), set.name + QStringLiteral(".pdf")),
                                               QStringLiteral("PDF|*.pdf"), QStringLiteral("pdf"));
    if (out.isEmpty()) return;
    // The set is already in memory here, so any result but `done` is reported as a failure to
    // write.
    if (write_sheets_pdf(set, out, faces_of(app), &strokes) != sheets_result::done)
        app.plat.ask.message(parent, pdf_unwritable_text, fault_title());
}

void qt_teacher_tools::show_class(program& app, QWidget* parent)
{
    class_window w(app, *this, parent);
    // Must come before exec, which does not return until the window is closed.
    w.Form_Load();
    w.exec();
}

std::vector<missed_kanji> current_missed(const program& app)
{
    return missed_most(app.rec().answers().read(app.st));
}

void qt_teacher_tools::show_graph(program& app, QWidget* parent, const QString& who,
                                  const std::vector<score_row>& rows)
{
    // The rows are the caller's but the missed kanji are the current learner's. For another
    // learner's rows, call show_graph_with and pass that learner's own.
    show_graph_with(app, parent, who, rows, current_missed(app));
}

void qt_teacher_tools::show_graph_with(program& app, QWidget* parent, const QString& who,
                                       const std::vector<score_row>& rows, const std::vector<missed_kanji>& missed)
{
    graph_window w(who, rows, parent, missed, &app.plat.screen);
    w.exec();
}

void qt_teacher_tools::export_record(program& app, QWidget* parent, const QString& who,
                                     const std::vector<score_row>& rows)
{
    export_record_with(app, parent, who, rows, current_missed(app));
}

void qt_teacher_tools::export_record_with(program& app, QWidget* parent, const QString& who,
                                          const std::vector<score_row>& rows, const std::vector<missed_kanji>& missed)
{
    // Empty after a cancel or a failed write, and then no second file is tried. If only the second
    // write fails, the first file stays.
    const QString out = export_csv(app, parent, record_csv(rows), csv_file_name(who));
    // the kanji missed most beside it, as a second file
    if (!out.isEmpty() && !write_whole_file(missed_csv_path(out), missed_csv({{who, missed}})))
        app.plat.ask.message(parent, csv_unwritable_text, fault_title());
}

QString export_csv(program& app, QWidget* parent, const QByteArray& bytes, const QString& suggested)
{
    const QString out = app.plat.dlg.save_file(parent, file_in(app.program_folder, suggested),
                                               QStringLiteral("CSV|*.csv"), QStringLiteral("csv"));
    // A cancel and a failed write both return empty. Only the failure shows a message, so callers
    // need not add one.
    if (out.isEmpty()) return {};
    if (write_whole_file(out, bytes)) return out;
    app.plat.ask.message(parent, csv_unwritable_text, fault_title());
    return {};
}
