#pragma once
// The score screen's layout: a unit of a fifth of the inner height, controls at
// multiples of it, font sizes from the height.
#include <QRect>
#include <QRectF>

struct score_layout {
    int u = 0;  // whole part of H / 5
    int a = 0;  // whole part of u / 5
    // in pixels as drawn, before they are taken to whole pixels
    QRectF label1, label2, label3, cmdkekka, command1, command2, command3;
    // the missed problems again: the next quarter unit of the column, 4.75u to 5u
    QRectF cmdmatigai;
    int label1_points = 0, label2_points = 0, label3_points = 0, command_points = 0;
    static constexpr double cmdkekka_points = 13.5;
};

score_layout layout_score(int W, int H);

// Each edge and size to the nearest pixel, a half going to the even neighbour.
QRect whole_pixels(const QRectF& r);
