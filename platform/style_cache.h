#pragma once
// Qt's styles keep each button face they draw in QPixmapCache under a key that
// names the palette's serial number. Our screens are made anew each time and
// give their buttons palettes of their own, so every screen brings new keys;
// Qt 6.4 keeps the keys of faces it has evicted (QPixmapCache::clear() too), and
// a long lesson would only grow. Faces drawn anew cost microseconds.
void disable_style_pixmap_cache();
