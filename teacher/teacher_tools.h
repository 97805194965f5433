#pragma once
// The real teacher's tools: print preview, PDF and CSV files, the class and
// graph windows.
#include "tools_api.h"

#include "core/stroke_starts.h"
#include "sheets_render.h"

#include <QByteArray>

struct program;
class QWidget;

struct qt_teacher_tools : teacher_tools {
    void print_sheets(program& app, QWidget* parent, const QString& set_path) override;
    void save_sheets(program& app, QWidget* parent, const QString& set_path) override;
    void print_review(program& app, QWidget* parent) override;
    void show_class(program& app, QWidget* parent) override;
    void show_graph(program& app, QWidget* parent, const QString& who, const std::vector<score_row>& rows) override;
    void export_record(program& app, QWidget* parent, const QString& who,
                       const std::vector<score_row>& rows) override;
    void show_graph_with(program& app, QWidget* parent, const QString& who, const std::vector<score_row>& rows,
                         const std::vector<missed_kanji>& missed) override;
    void export_record_with(program& app, QWidget* parent, const QString& who, const std::vector<score_row>& rows,
                            const std::vector<missed_kanji>& missed) override;

    // read once, at the first sheets of the run
    stroke_starts strokes;
};

// The faces of the sheets: the drill's face for the sentences.
sheet_faces faces_of(const program& app);

// The review sheet of the current record (the learner's, or みんなで's).
sheet_set current_review_sheet(const program& app);

// Asks for a CSV file name (`suggested` filled in) and writes the bytes whole;
// says so when it cannot. The file written, or empty.
QString export_csv(program& app, QWidget* parent, const QByteArray& bytes, const QString& suggested);

// The kanji the current learner (or みんなで) missed most, from the answer record.
std::vector<missed_kanji> current_missed(const program& app);

// The texts the tools show.
inline const QString set_unreadable_text = QStringLiteral("この問題は読み込めません。");
inline const QString nothing_missed_text = QStringLiteral("まちがえた かんじは まだ ありません。\rドリルを してから、もういちど えらんでください。");
inline const QString pdf_unwritable_text = QStringLiteral("PDFファイルを保存できませんでした。\r前からあったファイルは、そのままです。");
inline const QString csv_unwritable_text = QStringLiteral("CSVファイルを保存できませんでした。\r前からあったファイルは、そのままです。");
