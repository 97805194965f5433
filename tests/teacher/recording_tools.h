#pragma once
// Teacher's tools that only note what a screen asked of them.
#include "teacher/tools_api.h"

#include <QFileInfo>
#include <QStringList>

struct recording_tools : teacher_tools {
    QStringList calls;             // "save よみかき１.ka4", "graph たろう", ...
    std::vector<score_row> rows;   // the rows handed to the last graph or record
    std::vector<missed_kanji> missed;  // and the kanji missed most handed with them
    void print_sheets(program&, QWidget*, const QString& p) override { calls << "print " + QFileInfo(p).fileName(); }
    void save_sheets(program&, QWidget*, const QString& p) override { calls << "save " + QFileInfo(p).fileName(); }
    void print_review(program&, QWidget*) override { calls << "review"; }
    void show_class(program&, QWidget*) override { calls << "class"; }
    void show_graph(program&, QWidget*, const QString& who, const std::vector<score_row>& r) override
    {
        calls << "graph " + who;
        rows = r;
    }
    void export_record(program&, QWidget*, const QString& who, const std::vector<score_row>& r) override
    {
        calls << "record " + who;
        rows = r;
    }
    void show_graph_with(program& app, QWidget* parent, const QString& who, const std::vector<score_row>& r,
                         const std::vector<missed_kanji>& m) override
    {
        show_graph(app, parent, who, r);
        missed = m;
    }
    void export_record_with(program& app, QWidget* parent, const QString& who, const std::vector<score_row>& r,
                            const std::vector<missed_kanji>& m) override
    {
        export_record(app, parent, who, r);
        missed = m;
    }
};
