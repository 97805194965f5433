// Draws the window icon into the files a desktop's menu uses:
//   make_icons OUT_DIR NAME SIZE...  ->  OUT_DIR/scalable/NAME.svg, OUT_DIR/SIZE/NAME.png
#include "cover/pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>

// Exits with 2 for bad arguments and 1 when a PNG cannot be saved; files written before that stay.
// Without any SIZE only the SVG is drawn.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fputs("usage: make_icons OUT_DIR NAME SIZE...\n", stderr);
        return 2;
    }
    const QDir out(args[1]);
    const QString name = args[2];

    out.mkpath(QStringLiteral("scalable"));
    QSvgGenerator svg;
    svg.setFileName(out.filePath(QStringLiteral("scalable/%1.svg").arg(name)));
    svg.setSize(QSize(100, 100));
    svg.setViewBox(QRect(0, 0, 100, 100));
    svg.setTitle(QStringLiteral("fudemaru4"));
    {
        // The painter's block must end before the PNGs: closing the painter is what completes the
        // SVG.
        QPainter p(&svg);
        p.setRenderHint(QPainter::Antialiasing);
        draw_window_icon(p, QRectF(0, 0, 100, 100));
    }

    for (qsizetype i = 3; i < args.size(); ++i) {
        const int size = args[i].toInt();
        // toInt gives 0 for text that is no number, so "48x48" is refused just like 0 or a
        // negative size.
        if (size <= 0) return 2;
        QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        {
            // Painting has to be over before the image is saved, hence the inner block.
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            draw_window_icon(p, QRectF(0, 0, size, size));
        }
        out.mkpath(QString::number(size));
        if (!img.save(out.filePath(QStringLiteral("%1/%2.png").arg(size).arg(name)))) return 1;
    }
    return 0;
}
