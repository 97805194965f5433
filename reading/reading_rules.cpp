/*
 * Works out what the reading drill asks and how it looks, with no widget involved. A problem
 * sentence is cut by derive_problem into the expected reading and the sentence shown, while the
 * remaining functions give the question order, captions, colours, overlay offsets and the layout
 * of the kana board. Nothing is kept between calls, and sentence positions count code points, not
 * UTF-16 units.
 */
#include "reading_rules.h"

#include "core/characters.h"
#include "core/question_order.h"

#include <QVector>
#include <algorithm>
#include <cmath>

question_order ransu(chance& rnd)
{
    return draw_question_order([&rnd] { return rnd.next(); });
}

// With iti 3 and mojisu 2 in a five-character sentence, from is 2: characters 3 and 4 become
// kotae, and hyoji is characters 1 and 2, the kanji, then character 5.
bool derive_problem(const QString& mondai, const QString& kanji, int iti, int mojisu,
                    QString& kotae, QString& hyoji)
{
    if (iti < 1 || mojisu < 0) return false;
    const QList<uint> s = mondai.toUcs4();
    const qint64 n = s.size(), from = qint64(iti) - 1;  // in 64 bits: any two numbers add up
    kotae = from >= n ? QString() : characters_from(s, from, mojisu);
    if (from + mojisu > n) return false;
    hyoji = characters_from(s, 0, from) + kanji + characters_from(s, from + mojisu, n - from - mojisu);
    return true;
}

QString first_character(const QString& text)
{
    const QList<uint> s = text.toUcs4();
    return characters_from(s, 0, 1);
}

QString first_characters(const QString& text, int n)
{
    return n > 0 ? characters_from(text.toUcs4(), 0, n) : QString();
}

QString question_caption(int bangou)
{
    if (bangou == 0) return QStringLiteral("だい１もん");
    return QStringLiteral("だい") + QString::number(bangou + 1) + QStringLiteral("もん");
}

double overlay_offset(double points, int iti)
{
    return points * 1.32 * (iti - 1);
}

QColor palette16(int number)
{
    static const QRgb colours[16] = {
        qRgb(0, 0, 0),       qRgb(0, 0, 128),   qRgb(0, 128, 0),   qRgb(0, 128, 128),
        qRgb(128, 0, 0),     qRgb(128, 0, 128), qRgb(128, 128, 0), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(0, 0, 255),   qRgb(0, 255, 0),   qRgb(0, 255, 255),
        qRgb(255, 0, 0),     qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(255, 255, 255),
    };
    return QColor(colours[std::clamp(number, 0, 15)]);
}

QString board_caption(int index)
{
    // row by row, columns 0..17; a blank is a middle dot here
    static const char16_t* rows[5] = {
        u"ゃっぱばだざがんわらやまはなたさかあ",
        u"・・ぴびぢじぎ・・り・みひにちしきい",
        u"ゅ・ぷぶづずぐ・・るゆむふぬつすくう",
        u"・・ぺべでぜげ・・れ・めへねてせけえ",
        u"ょ・ぽぼどぞご・をろよもほのとそこお",
    };
    if (index < 0 || index >= board_buttons) return {};
    // Index 36 gives row 2, column 0, since 36 / 18 is 2 with nothing left over: ゅ.
    const QChar c = QChar(rows[index / board_columns][index % board_columns]);
    if (c == QChar(u'・')) return {};
    return QString(c);
}

int board_palette_number(int index)
{
    const int column = index % board_columns;
    if (column <= 1) return 8;
    if (column == 2) return 11;
    if (column <= 6) return 10;
    return 14;
}

bool board_small_kana(int index)
{
    return index == 0 || index == 1 || index == 36 || index == 72;
}

// With k 1, pitch 10.5, bairitu 1 and size 10, this copy starts at 10 and the next at 21, so its
// length becomes 11.
cell_span board_cell(int k, float pitch, float bairitu, int size)
{
    const float here = static_cast<float>(k) * pitch * bairitu;
    const float next = static_cast<float>(k + 1) * pitch * bairitu;
    const int pos = static_cast<int>(here);
    const int reach = static_cast<int>(next) - pos;
    return {pos, std::max(size, reach)};
}
