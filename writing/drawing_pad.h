#pragma once
// The chalkboard of the writing drill and the two surfaces beside it: a picture
// box keeps its picture in an image of its own size and paints from it, so it
// survives being covered; the pad draws strokes into that image.
#include "core/kakijun.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QWidget>

class picture_box : public QWidget {
    Q_OBJECT
public:
    picture_box(const QColor& ground, QWidget* parent = nullptr);
    // The picture always has the box's size, also while the box is hidden
    // (a hidden widget gets its resize event only when it is shown).
    QImage& picture() { fit_picture(); return image; }
    const QImage& picture() const { fit_picture(); return image; }
    QColor ground() const { return back; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void fit_picture() const;

    mutable QImage image;
    QColor back;
};

inline const QColor pad_ground{0, 128, 0};
inline const QColor pen_white{255, 255, 255};
inline const QColor practice_grey{128, 128, 128};

class drawing_pad : public picture_box {
    Q_OBJECT
public:
    // A child writes a few dozen strokes for a kanji and a stroke of a few
    // hundred points: what goes far beyond is still drawn, but the strokes
    // kept for reading stop at most_strokes, and a stroke of more than
    // most_points is thinned to every other point (its ends kept).
    static constexpr int most_strokes = 200;
    static constexpr int most_points = 2000;

    explicit drawing_pad(QWidget* parent = nullptr);

    // where the picture is copied at the start of every stroke
    void set_undo_image(picture_box* back_picture) { undo = back_picture; }

    void clear();
    void undo_stroke();
    void print_practice(const QString& text);

    void set_pen_color(const QColor& c) { pen = c; }
    QColor pen_color() const { return pen; }
    void set_pen_width(int w) { pen_px = w; }
    int pen_width() const { return pen_px; }
    void set_text_font(const QFont& f) { text_font = f; }
    QFont pad_text_font() const { return text_font; }
    QPoint current_point() const { return current; }

    // The pupil's strokes as the pad shows them, in pad pixels: what the eraser
    // took away is gone (a stroke cut in two is two), undo brings back the
    // strokes of the undo image, clear and practice leave none. The practice
    // text is no stroke.
    const kakijun::ink& strokes() const { return ink; }
    // More was drawn than the strokes hold: they are not what the pad shows.
    bool overfull() const { return too_many; }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void line_to(const QPoint& to);
    void erase_along(QPointF from, QPointF to, double radius);

    picture_box* undo = nullptr;
    QColor pen = pen_white;
    int pen_px = 1;
    QFont text_font;
    QPoint current{0, 0};
    bool stroking = false;      // a left press on the pad began the stroke under way
    bool undo_written = false;  // the undo image holds a copy of this pad
    bool inking = false;        // the stroke under way leaves ink (not the eraser)
    bool recording = false;     // the stroke under way is the last of `ink`
    bool too_many = false, undo_too_many = false;
    kakijun::ink ink;
    kakijun::ink undo_ink;      // the strokes of the undo image
};

// Ten cells of c x c pixels, 5 columns and 2 rows: one thumbnail per question.
class saved_answers : public picture_box {
    Q_OBJECT
public:
    explicit saved_answers(QWidget* parent = nullptr);
    void save_thumbnail(int k, const QImage& pad, float bairitu);
    static QRect cell(int k, float bairitu);
};
