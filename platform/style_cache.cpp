#include "style_cache.h"

#include <QPixmapCache>

void disable_style_pixmap_cache()
{
    // a limit of 0 turns every insert away before a key is kept
    QPixmapCache::setCacheLimit(0);
}
