#pragma once
#include <QFont>
#include <QString>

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

// Qt's own buttons and dialogs in Japanese.
void install_japanese_translation();
