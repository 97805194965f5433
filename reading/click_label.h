/*
 * Turns a left-button press and release inside the label into one clicked() signal, remembering
 * the press between the two handlers.
 */
#pragma once
// A label that reports a click, as the drill's hint label needs.
#include <QLabel>
#include <QMouseEvent>

class click_label : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton) pressed = true;
        QLabel::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Any button's release ends the press, so a right release in between cancels the click.
        const bool was = pressed;
        pressed = false;
        QLabel::mouseReleaseEvent(e);
        if (was && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
    }

private:
    bool pressed = false;
};
