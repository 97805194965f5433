#include "fonts.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>

void install_font_substitutes()
{
    const QStringList fallbacks{QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Serif CJK JP")};
    struct pair { const char16_t* design; const char16_t* here; };
    static const pair pairs[] = {
        {u"ＭＳ ゴシック", u"IPAGothic"},
        {u"ＭＳ Ｐゴシック", u"IPAPGothic"},
        {u"ＭＳ 明朝", u"IPAMincho"},
        {u"ＭＳ Ｐ明朝", u"IPAPMincho"},
        {u"MS Gothic", u"IPAGothic"},
        {u"MS PGothic", u"IPAPGothic"},
        {u"MS Mincho", u"IPAMincho"},
        {u"MS PMincho", u"IPAPMincho"},
    };
    for (const pair& p : pairs) {
        const QString design = QString::fromUtf16(p.design);
        QFont::insertSubstitutions(design, QStringList{QString::fromUtf16(p.here)} + fallbacks);
    }
    // Widgets without a face of their own: the design's default face and size.
    QFont base(QStringLiteral("ＭＳ Ｐゴシック"));
    base.setPointSizeF(9);
    QApplication::setFont(base);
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
