// The handwriting recognizer in a module of its own, opened at its first use:
// the program itself never links the recognizer library.
#include "platform/reader_plugin.h"

#include <zinnia.h>

#include <cmath>
#include <memory>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The installed model is 26 MB; a file far larger is not a model.
constexpr off_t largest_model = 512 * 1024 * 1024;

// Classifying only reads the recognizer's model, so several characters may
// be classified at once, each with a character object of its own.
struct zinnia_engine : handwriting_engine {
    zinnia_recognizer_t* recognizer = zinnia_recognizer_new();
    // The model, mapped read-only from its file: its pages are the page
    // cache's, and between readings they are let go (rest), so the drill does
    // not keep 26 MB resident for a reading every few seconds.
    void* model = MAP_FAILED;
    size_t model_size = 0;

    ~zinnia_engine() override
    {
        zinnia_recognizer_destroy(recognizer);
        if (model != MAP_FAILED) munmap(model, model_size);
    }

    bool open(const char* path)
    {
        if (!recognizer) return false;
        // O_NONBLOCK: opening a FIFO put in the model's place must not wait for a writer
        const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return false;
        struct stat st {};
        const bool usable = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size <= largest_model;
        if (usable) {
            model_size = size_t(st.st_size);
            model = mmap(nullptr, model_size, PROT_READ, MAP_SHARED, fd, 0);
        }
        ::close(fd);
        if (model == MAP_FAILED) return false;
        if (!zinnia_recognizer_open_from_ptr(recognizer, static_cast<const char*>(model), model_size)) return false;
        rest();  // opening read the whole model through
        return true;
    }

    void rest() override
    {
        if (model != MAP_FAILED) madvise(model, model_size, MADV_DONTNEED);
    }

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

class zinnia_module : public QObject, public reader_module {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID FUDEMARU_READER_IID)
    Q_INTERFACES(reader_module)

public:
    handwriting_engine* make_reader(const char* model_path) override
    {
        auto e = std::make_unique<zinnia_engine>();
        if (!e->open(model_path)) return nullptr;
        return e.release();
    }
};

#include "zinnia_reader.moc"
