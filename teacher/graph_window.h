#pragma once
// One record's points over its drills: reading and writing told apart, with
// the average of the last ten drills. Drawn with QPainter.
#include "core/class_summary.h"
#include "platform/platform.h"

#include <QDialog>
#include <QWidget>

class missed_table;

class graph_view : public QWidget {
    Q_OBJECT
public:
    explicit graph_view(QWidget* parent = nullptr);
    void set_points(std::vector<progress_point> pts);
    const std::vector<progress_point>& points() const { return pts; }

    // where a drill's point is drawn, in the widget
    QPointF place(int index, int points) const;
    QRectF plot_area() const;

    static QColor colour(drill_kind k);
    static QColor average_colour() { return QColor(130, 210, 130); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::vector<progress_point> pts;
};

class graph_window : public QDialog {
    Q_OBJECT
public:
    // missed: the learner's kanji missed most, shown beneath the graph; on a
    // display shorter than the window (the program's, else the parent's screen)
    // the graph gives up height
    graph_window(const QString& who, const std::vector<score_row>& rows, QWidget* parent = nullptr,
                 const std::vector<missed_kanji>& missed = {}, const display* screen = nullptr);
    graph_view* graph;
    missed_table* tblmissed;
};
