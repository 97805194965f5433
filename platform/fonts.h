#pragma once
#include <QFont>
#include <QFontMetricsF>
#include <QString>

class QLabel;
class QPaintDevice;

// The design names of the faces; code and settings files keep them.
namespace design_face {
extern const QString gothic;   // ＭＳ ゴシック
extern const QString pgothic;  // ＭＳ Ｐゴシック
extern const QString mincho;   // ＭＳ 明朝
extern const QString pmincho;  // ＭＳ Ｐ明朝
}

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

// Fontconfig reads its configuration (some fifty XML files) and its caches at
// the first text measured: a tenth of the start-up's work, which the window
// waits for. A thread started before the QApplication does it meanwhile, while
// the display is connected and the platform loaded. Joined when destroyed.
class fontconfig_warm_up {
public:
    fontconfig_warm_up();
    ~fontconfig_warm_up();
    fontconfig_warm_up(const fontconfig_warm_up&) = delete;
    fontconfig_warm_up& operator=(const fontconfig_warm_up&) = delete;

private:
    struct thread_holder;
    thread_holder* running;
};

// Qt's own buttons and dialogs in Japanese.
void install_japanese_translation();
