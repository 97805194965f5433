#pragma once
// Our own pictures: the cover picture and the window icon, painted from a few
// shapes whenever they are shown, so they cost nothing before the first paint
// (the icon's few small sizes are kept once drawn).
#include <QIcon>
#include <QWidget>

class QPainter;

// A practice sheet with the kanji 「字」, a red flower circle and an ink brush.
void draw_cover_picture(QPainter& p, const QRectF& area);
// A brush with a round ink mark, on a yellow tile; readable down to 16 pixels.
void draw_window_icon(QPainter& p, const QRectF& area);

// The window icon at any size the window system asks for.
QIcon fudemaru_icon();

// The cover's image control: the picture stretched to the control.
class cover_picture : public QWidget {
public:
    explicit cover_picture(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};
