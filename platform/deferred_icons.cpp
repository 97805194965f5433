/*
 * Wraps the application's style so that the two toolbar extension arrows are handed out as icons
 * with no picture yet. Such an icon carries an engine that asks the wrapped style for the real one
 * at the first paint, pixmap or size request, then passes requests on to it.
 * install_deferred_icons() starts from the current application style, so the QApplication must
 * exist first.
 */
#include "deferred_icons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>

namespace {

class deferred_icon : public QIconEngine {
public:
    deferred_icon(const QStyle* style, QStyle::StandardPixmap which) : style(style), which(which) {}

    void paint(QPainter* p, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        real().paint(p, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return real().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return real().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return real().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return real().availableSizes(mode, state);
    }
    // Answered without calling real(), since a mere check would otherwise load the icon.
    bool isNull() override { return false; }
    QIconEngine* clone() const override { return new deferred_icon(style, which); }
    QString key() const override { return QStringLiteral("deferred_icon"); }

private:
    QIcon& real()
    {
        // a style set in its place since leaves the promise empty
        if (made.isNull() && style) made = style->standardIcon(which);
        return made;
    }
    QPointer<const QStyle> style;
    QStyle::StandardPixmap which;
    QIcon made;
};

class deferring_style : public QProxyStyle {
public:
    // the style Qt would have chosen itself, with its name kept
    explicit deferring_style(QStyle* base) : QProxyStyle(base) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        // The promise is given the base style, not this one, so its later request does not come
        // back here for another promise.
        if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
            return QIcon(new deferred_icon(baseStyle(), which));
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

}

void install_deferred_icons()
{
    // A fresh instance of the same name: the proxy takes ownership of its base, while setStyle()
    // deletes the style it replaces.
    QStyle* base = QStyleFactory::create(QApplication::style()->name());
    if (!base) return;
    QApplication::setStyle(new deferring_style(base));
}
