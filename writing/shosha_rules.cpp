/*
 * Works out the drill's question order, layout measures and label texts from its arguments alone,
 * keeping no state of its own. Lengths and target positions count whole code points, so a kanji
 * stored as a surrogate pair counts once. Targets are numbered from 1, questions from 0.
 */
#include "shosha_rules.h"

#include "core/score_file.h"

#include "core/characters.h"
#include "core/question_order.h"

#include <cmath>
#include <utility>

namespace shosha {

std::array<int16_t, 10> ransu(chance& rnd)
{
    return draw_question_order([&rnd] { return rnd.next(); });
}

// The smaller ratio wins so both directions fit: 1920 x 1005 gives 1.89 by width and 1.5 by
// height, hence 1.5.
float scale_factor(const QSize& client)
{
    const float by_width = static_cast<float>(client.width()) / 1016.0f;
    const float by_height = static_cast<float>(client.height()) / layout_height;
    return by_height < by_width ? by_height : by_width;
}

int character_count(const QString& text)
{
    return static_cast<int>(text.toUcs4().size());
}

bool has_target(int iti, int mojisu)
{
    return iti > 0 && mojisu > 0;
}

QString kana_part(const QString& sentence, int iti, int mojisu)
{
    if (!has_target(iti, mojisu)) return QString();
    return characters_from(sentence.toUcs4(), qint64(iti) - 1, mojisu);
}

// Does not ask has_target: iti 0 would land one character left of the sentence. With left 100, 20
// points and iti 3, the offset is 52.8 and the result 153.
int kana_left(int sentence_left, double font_points, int iti)
{
    const float offset = static_cast<float>(font_points) * 1.32f * static_cast<float>(iti - 1);
    return static_cast<int>(std::nearbyint(static_cast<float>(sentence_left) + offset));
}

// An empty answer takes the smaller sizes too.
answer_fonts answer_font_sizes(const QString& kotae, float bairitu)
{
    if (character_count(kotae) == 1) return {bairitu * 200.0f, bairitu * 280.0f};
    return {bairitu * 120.0f, bairitu * 180.0f};
}

QString question_label(int bangou)
{
    if (bangou == 0) return QStringLiteral("だい1もん");
    return QStringLiteral("だい ") + QString::number(bangou + 1) + QStringLiteral(" もん");
}

QString score_label(int seikai_su)
{
    return points_text(static_cast<int16_t>(seikai_su));
}

}  // namespace shosha

int futosa_design_width(int futosa)
{
    static const int table[5] = {3, 6, 10, 15, 20};
    return futosa >= 0 && futosa <= 4 ? table[futosa] : 0;
}
