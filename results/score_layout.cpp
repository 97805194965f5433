/*
 * Computes the score screen's rectangles and font sizes from the window's inner size, then rounds
 * rectangles to whole pixels for placing.
 */
#include "score_layout.h"

#include <cmath>

score_layout layout_score(int W, int H)
{
    score_layout l;
    // Integer division drops the remainder: H = 768 gives u = 153 and a = 30.
    l.u = H / 5;
    l.a = l.u / 5;
    const double u = l.u, a = l.a;
    l.label1 = QRectF(0, 0, W, u);
    l.label2 = QRectF(2 * u, u, 2 * u, 2 * u);
    l.label3 = QRectF(4 * u, 2 * u, u, 3 * a);
    const double left = W - 2 * u;
    l.cmdkekka = QRectF(left, 3.75 * u, 2 * u, 0.25 * u);
    l.command1 = QRectF(left, 4.0 * u, 2 * u, 0.25 * u);
    l.command2 = QRectF(left, 4.25 * u, 2 * u, 0.25 * u);
    l.command3 = QRectF(left, 4.5 * u, 2 * u, 0.25 * u);
    l.cmdmatigai = QRectF(left, 4.75 * u, 2 * u, 0.25 * u);
    // two constants on purpose: the labels by 579, the buttons by 569
    l.label1_points = H * 60 / 579;
    // Multiplying before dividing keeps the precision: 768 * 120 / 579 gives 159, while 120 / 579
    // alone would be 0.
    l.label2_points = H * 120 / 579;
    l.label3_points = H * 40 / 579;
    l.command_points = H * 14 / 569;
    return l;
}

QRect whole_pixels(const QRectF& r)
{
    auto even = [](double v) { return static_cast<int>(std::nearbyint(v)); };
    return QRect(even(r.x()), even(r.y()), even(r.width()), even(r.height()));
}
