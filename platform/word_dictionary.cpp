#include "word_dictionary.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <dlfcn.h>

namespace {

// The converter's library has no manifest of where the system keeps it; the
// linker's own search (dlopen) finds it, so "available" asks the usual folders.
bool library_present(const QString& name)
{
    for (const char* dir : {"/usr/lib/x86_64-linux-gnu", "/usr/lib/aarch64-linux-gnu", "/usr/lib64", "/usr/lib",
                            "/usr/local/lib"})
        if (QFileInfo::exists(QString::fromLatin1(dir) + u'/' + name)) return true;
    return false;
}

}  // namespace

system_word_dictionary::system_word_dictionary(QString kanji_file_, QString converter_library_)
    : kanji_file(std::move(kanji_file_)), converter_library(std::move(converter_library_))
{
}

system_word_dictionary::~system_word_dictionary()
{
    // the converter keeps its tables for the process's life; unloading it while
    // they are mapped is not safe, so the handle is left open on purpose
}

bool system_word_dictionary::available() const
{
    return QFileInfo::exists(kanji_file) || library_present(converter_library);
}

void system_word_dictionary::load()
{
    if (loaded) return;
    loaded = true;
    QFile f(kanji_file);
    if (f.open(QIODevice::ReadOnly)) {
        QStringDecoder euc("EUC-JP");
        const QString text = euc.isValid() ? euc(f.readAll()) : QString();
        kanji_table.reserve(7000);
        for (QStringView line : QStringView(text).split(u'\n'))
            if (auto entry = parse_kanji_line(line.toString())) kanji_table.insert(entry->first, entry->second);
    }
    converter = dlopen(converter_library.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!converter) return;
    using getopt_fn = int (*)(int, char**);
    auto getopt = reinterpret_cast<getopt_fn>(dlsym(converter, "kakasi_getopt_argv"));
    convert = reinterpret_cast<do_fn>(dlsym(converter, "kakasi_do"));
    release = reinterpret_cast<free_fn>(dlsym(converter, "kakasi_free"));
    // kanji to hiragana; the library itself speaks EUC-JP only (its UTF-8 options are the command's)
    static char a0[] = "kakasi", a1[] = "-ieuc", a2[] = "-oeuc", a3[] = "-JH";
    char* argv[] = {a0, a1, a2, a3, nullptr};
    if (!getopt || !convert || getopt(4, argv) != 0) convert = nullptr;
}

QString system_word_dictionary::word_reading(const QString& word)
{
    load();
    if (!convert || word.isEmpty()) return {};
    QStringEncoder to_euc("EUC-JP");
    QStringDecoder from_euc("EUC-JP");
    QByteArray in = to_euc(word);
    if (to_euc.hasError() || in.isEmpty()) return {};
    char* out = convert(in.data());
    if (!out) return {};
    const QString reading = QString(from_euc(QByteArray(out))).trimmed();
    if (release) release(out);
    // a word the converter does not know comes back with its kanji in it
    for (QChar c : reading)
        if (!(c.unicode() >= 0x3041 && c.unicode() <= 0x309F) && c != u'ー') return {};
    return reading;
}

std::optional<kanji_info> system_word_dictionary::kanji(QChar c)
{
    load();
    const auto it = kanji_table.constFind(c);
    if (it == kanji_table.constEnd()) return std::nullopt;
    return *it;
}
