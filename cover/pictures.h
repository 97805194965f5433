#pragma once
// Our own pictures: the cover picture and the window icon, painted from a few
// shapes whenever they are shown, so they cost nothing before the first paint
// (the icon's few small sizes are kept once drawn).
#include <QIcon>
#include <QImage>
#include <QWidget>

#include <future>

class QPainter;

// A practice sheet with the kanji 「字」, a red flower circle and an ink brush.
void draw_cover_picture(QPainter& p, const QRectF& area);
// A brush with a round ink mark, on a yellow tile; readable down to 16 pixels.
void draw_window_icon(QPainter& p, const QRectF& area);

// The window icon at any size the window system asks for.
QIcon fudemaru_icon();

// The cover's image control: the picture stretched to the control. Drawn from
// curves and a glyph of a few hundred pixels it takes longer than the rest of
// the cover's first paint, so on the start-up's cover, once the control has its
// size, the picture is drawn beside the building of the screen, on a thread of
// its own, into an image that the first paint only copies.
class cover_picture : public QWidget {
public:
    explicit cover_picture(QWidget* parent = nullptr);
    ~cover_picture() override;

    // Starts drawing the picture at the control's present size, on its ground:
    // the first cover of a run only (a cover opened again paints it itself).
    void prepare();
    // The next cover's picture drawn ahead again, as the first one's (tests).
    static void draw_next_ahead();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::future<QImage> drawing;
    QImage drawn;
    QColor drawn_on;
};
