#pragma once
#include <QFont>
#include <QFontMetricsF>
#include <QString>

class QLabel;
class QPaintDevice;

// The design names the Windows faces; Debian has the IPA faces in their place.
// Code and settings files keep the design names.
void install_font_substitutes();

// The IPA faces have a Regular only, and the bold Qt makes up for them is lost
// on glyphs of 64 pixels and more, which is most of the drills' text. A bold
// font of a design name is therefore drawn by a Noto CJK face with a real Bold
// (the fixed-pitch gothic for both gothics, the serif for both minchos); the
// font keeps its design name as its family. Without the bold, the partner is
// dropped again.
QFont with_real_bold(QFont f);

// The family that really draws `name` in that style on this machine.
QString drawn_family(const QString& name, bool bold, bool italic);

// The bold faces stand taller than the design faces (ascent 1.16 em against
// 0.88): text set at the top of a label would sit a quarter of its size lower,
// and a self-sizing label would grow. The line metrics of the design face's
// own Regular, for text placed by hand ...
QFontMetricsF design_metrics(const QFont& f, const QPaintDevice* device = nullptr);
// ... and a frameless plain-text label whose text keeps the design face's line
// whatever face draws it, also after later font changes; one that sizes itself
// to its text is kept as high as that line.
void keep_design_line(QLabel* label, bool sizes_itself = false);

// Qt's own buttons and dialogs in Japanese.
void install_japanese_translation();
