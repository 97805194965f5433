#include "fonts.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QEvent>
#include <QFontInfo>
#include <QLabel>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <thread>

#include <fontconfig/fontconfig.h>
#include <QLibraryInfo>
#include <QTranslator>

namespace design_face {
const QString gothic = QStringLiteral("ＭＳ ゴシック");
const QString pgothic = QStringLiteral("ＭＳ Ｐゴシック");
const QString mincho = QStringLiteral("ＭＳ 明朝");
const QString pmincho = QStringLiteral("ＭＳ Ｐ明朝");
}

namespace {

// The faces with a real Bold for the design names. Both gothics share one: its
// kana and kanji are those of the proportional one, its digits fit the score
// screen's column and its zero is not slashed; and the cover, which shows both
// gothics in bold, then opens one face instead of two.
QString bold_partner(const QString& family)
{
    static const QString gothic = QStringLiteral("Noto Sans Mono CJK JP");
    static const QString mincho = QStringLiteral("Noto Serif CJK JP");
    struct pair { QString design; const QString* partner; };
    static const pair pairs[] = {
        {design_face::gothic, &gothic}, {design_face::pgothic, &gothic},
        {design_face::mincho, &mincho}, {design_face::pmincho, &mincho},
        {QStringLiteral("MS Gothic"), &gothic}, {QStringLiteral("MS PGothic"), &gothic},
        {QStringLiteral("MS Mincho"), &mincho}, {QStringLiteral("MS PMincho"), &mincho},
        // the faces those names stand for here, when the font dialog names them
        {QStringLiteral("IPAGothic"), &gothic}, {QStringLiteral("IPAPGothic"), &gothic},
        {QStringLiteral("IPAMincho"), &mincho}, {QStringLiteral("IPAPMincho"), &mincho},
    };
    for (const pair& p : pairs)
        if (family.compare(p.design, Qt::CaseInsensitive) == 0) return *p.partner;
    return {};
}

bool has_bold_style(const QString& family)
{
    const QStringList styles = QFontDatabase::styles(family);
    return std::any_of(styles.begin(), styles.end(),
                       [&](const QString& s) { return QFontDatabase::weight(family, s) >= QFont::DemiBold; });
}

}

QFont with_real_bold(QFont f)
{
    const QStringList families = f.families();
    if (families.isEmpty()) return f;
    const QString family = families.first();
    const QString partner = f.bold() ? bold_partner(family) : QString();
    // Qt takes the first family it has: the design name is not installed here,
    // so the partner comes before the design name's Regular-only substitutes.
    // A face installed here but Regular only (IPAMincho, named by the font
    // dialog) would be taken itself: its partner goes first.
    // Any other face drawn bold takes the kana and kanji it lacks from a face
    // with a real Bold, not from a Regular-only fallback; a face with no Bold
    // at all gives way to it (Qt would ask the fallback for Regular too).
    static const QString cjk_bold = QStringLiteral("Noto Sans CJK JP");
    const bool installed = QFontDatabase::hasFamily(family);
    QStringList wanted{family};
    if (f.bold() && !partner.isEmpty())
        wanted = installed ? QStringList{partner, family} : QStringList{family, partner};
    else if (f.bold())
        wanted = installed && !has_bold_style(family) ? QStringList{cjk_bold, family} : QStringList{family, cjk_bold};
    if (families != wanted) f.setFamilies(wanted);
    return f;
}

QString drawn_family(const QString& name, bool bold, bool italic)
{
    QFont f(name);
    f.setBold(bold);
    f.setItalic(italic);
    return QFontInfo(with_real_bold(f)).family();
}

QFontMetricsF design_metrics(const QFont& f, const QPaintDevice* device)
{
    QFont own = f;
    own.setBold(false);
    own = with_real_bold(own);
    return device ? QFontMetricsF(own, device) : QFontMetricsF(own);
}

namespace {

// Draws a plain-text label's text where the design face would put it: a
// label paints its text in its paint event only (its ground is filled before),
// so the text can be drawn here instead, moved up by what the taller face adds.
class design_line : public QObject {
public:
    design_line(QLabel* l, bool sizes_itself) : QObject(l), sizes_itself(sizes_itself)
    {
        l->installEventFilter(this);
        fit(l);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* l = static_cast<QLabel*>(watched);
        if (event->type() == QEvent::FontChange) fit(l);
        if (event->type() != QEvent::Paint || rise == 0 || l->frameShape() != QFrame::NoFrame ||
            l->textFormat() == Qt::RichText || l->text().isEmpty())
            return false;
        QPainter p(l);
        QRect r = l->contentsRect();
        const Qt::Alignment a = l->alignment();
        if (a & Qt::AlignTop)
            r.setTop(r.top() - rise);
        else if (a & Qt::AlignBottom)
            r.setBottom(r.bottom() - sink);
        else
            r.setTop(r.top() - 2 * centre);
        l->style()->drawItemText(&p, r, int(QStyle::visualAlignment(l->layoutDirection(), a)), l->palette(),
                                 l->isEnabled(), l->text(), l->foregroundRole());
        return true;
    }

private:
    void fit(QLabel* l)
    {
        const QFontMetricsF drawn(l->font());
        const QFontMetricsF own = design_metrics(l->font());
        rise = qRound(drawn.ascent() - own.ascent());
        sink = qRound(drawn.descent() - own.descent());
        centre = qRound((drawn.ascent() - drawn.descent() - own.ascent() + own.descent()) / 2);
        if (sizes_itself) {
            // as high as the design face's line, not the taller one's
            const QMargins m = l->contentsMargins();
            l->setMaximumHeight(rise == 0 && sink == 0 ? QWIDGETSIZE_MAX
                                                       : int(std::ceil(own.height())) + m.top() + m.bottom() +
                                                             2 * l->frameWidth());
        }
    }

    bool sizes_itself;
    int rise = 0, sink = 0, centre = 0;
};

}

void keep_design_line(QLabel* label, bool sizes_itself)
{
    new design_line(label, sizes_itself);
}

void install_font_substitutes()
{
    const QStringList fallbacks{QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Serif CJK JP")};
    struct pair { QString design; const char16_t* here; };
    const pair pairs[] = {
        {design_face::gothic, u"IPAGothic"},
        {design_face::pgothic, u"IPAPGothic"},
        {design_face::mincho, u"IPAMincho"},
        {design_face::pmincho, u"IPAPMincho"},
        {QStringLiteral("MS Gothic"), u"IPAGothic"},
        {QStringLiteral("MS PGothic"), u"IPAPGothic"},
        {QStringLiteral("MS Mincho"), u"IPAMincho"},
        {QStringLiteral("MS PMincho"), u"IPAPMincho"},
    };
    for (const pair& p : pairs)
        QFont::insertSubstitutions(p.design, QStringList{QString::fromUtf16(p.here)} + fallbacks);
    // Widgets without a face of their own: the design's default face and size.
    QFont base(design_face::pgothic);
    base.setPointSizeF(9);
    QApplication::setFont(base);
}

struct fontconfig_warm_up::thread_holder {
    std::thread thread;
};

// FcInit is safe beside another thread's: the first configuration made is kept
fontconfig_warm_up::fontconfig_warm_up() : running(new thread_holder{std::thread([] { FcInit(); })}) {}

fontconfig_warm_up::~fontconfig_warm_up()
{
    running->thread.join();
    delete running;
}

void install_japanese_translation()
{
    auto* t = new QTranslator(qApp);
    if (t->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(t);
    else
        delete t;
}
