#pragma once
// The score screen's own background picture: a flower circle with stars, in
// soft colours so the points stay readable over it.
class QPainter;

// About 3.9 inches square at 96 dots per inch.
constexpr int score_picture_side = 375;

void paint_score_picture(QPainter& p);
