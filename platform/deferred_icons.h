#pragma once
// Qt's own styles make some icons as soon as a widget is built: every menu bar
// asks for its overflow arrow, which Qt reads from its resources through the
// image-format plugins, loading all of them (and the SVG library) before the
// first window is painted, for an arrow that shows only on a bar too narrow for
// its menus. The style installed here hands out such icons as promises, made
// from the style's own icon when they are first drawn.
void install_deferred_icons();
