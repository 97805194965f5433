// The handwriting recognizer in a module of its own, opened at its first use:
// the program itself never links the recognizer library.
#include "platform/handwriting.h"

#include <zinnia.h>

#include <cmath>
#include <memory>

namespace {

// Classifying only reads the recognizer's model, so several characters may
// be classified at once, each with a character object of its own.
struct zinnia_engine : handwriting_engine {
    zinnia_recognizer_t* recognizer = zinnia_recognizer_new();

    ~zinnia_engine() override { zinnia_recognizer_destroy(recognizer); }

    std::vector<kakijun::candidate> classify(const kakijun::ink& strokes, QSizeF box, int best) override
    {
        std::vector<kakijun::candidate> out;
        std::unique_ptr<zinnia_character_t, void (*)(zinnia_character_t*)> held(zinnia_character_new(),
                                                                               zinnia_character_destroy);
        zinnia_character_t* character = held.get();
        if (!character) return out;
        zinnia_character_set_width(character, size_t(std::max(1.0, std::round(box.width()))));
        zinnia_character_set_height(character, size_t(std::max(1.0, std::round(box.height()))));
        size_t id = 0;
        for (const kakijun::stroke_points& s : strokes) {
            if (s.empty()) continue;
            for (const QPointF& p : s)
                zinnia_character_add(character, id, int(std::lround(p.x())), int(std::lround(p.y())));
            ++id;
        }
        if (id == 0) return out;
        zinnia_result_t* r = zinnia_recognizer_classify(recognizer, character, size_t(std::max(best, 1)));
        if (!r) return out;
        for (size_t i = 0; i < zinnia_result_size(r); ++i)
            out.push_back({QString::fromUtf8(zinnia_result_value(r, i)), zinnia_result_score(r, i)});
        zinnia_result_destroy(r);
        return out;
    }
};

}  // namespace

// Null when the model cannot be opened.
extern "C" Q_DECL_EXPORT handwriting_engine* fudemaru_make_reader(const char* model_path)
{
    auto e = std::make_unique<zinnia_engine>();
    if (!e->recognizer || !zinnia_recognizer_open(e->recognizer, model_path)) return nullptr;
    return e.release();
}
