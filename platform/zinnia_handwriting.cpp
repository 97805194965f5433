/*
 * Loads the recognizer and the model strokes once and answers the drill's queries from them.
 * installed() checks the files and opens the reader module; prepare() may start the load on
 * another thread; ready() collects that load, or does it itself, into data. read(), read_each()
 * and strokes_of() each go through ready() first, so calling prepare() is optional and only saves
 * waiting.
 */
#include "zinnia_handwriting.h"

#include "modules.h"
#include "reader_plugin.h"

#include <QFile>
#include <QFileInfo>

#include <malloc.h>

namespace {

QString from_env(const char* name, const char* fallback)
{
    // A variable set to nothing counts as unset.
    const QByteArray v = qgetenv(name);
    return v.isEmpty() ? QString::fromLatin1(fallback) : QString::fromLocal8Bit(v);
}

}  // namespace

QString zinnia_handwriting::default_model()
{
    return from_env("FUDEMARU_ZINNIA_MODEL", "/usr/share/tegaki/models/zinnia/handwriting-ja.model");
}

QString zinnia_handwriting::default_strokes()
{
    const QByteArray named = qgetenv("FUDEMARU_STROKE_DATA");
    return named.isEmpty() ? default_stroke_data_path() : QString::fromLocal8Bit(named);
}

zinnia_handwriting::zinnia_handwriting(QString model, QString strokes, QString folder)
    : model_file(model.isEmpty() ? default_model() : model),
      strokes_file(strokes.isEmpty() ? default_strokes() : strokes),
      module_folder(folder)
{
}

zinnia_handwriting::~zinnia_handwriting()
{
    // Still valid only when prepare() started a load that ready() never collected.
    if (pending.valid()) pending.wait();
}

QString zinnia_handwriting::module_path() const
{
    return ::module_path(reader_module_kind, module_folder);
}

bool zinnia_handwriting::installed() const
{
    if (!QFileInfo::exists(model_file) || !QFileInfo::exists(strokes_file) || !QFileInfo::exists(module_path()))
        return false;
    // without the recognizer's library (a Recommends of the package) the module
    // does not open: the drill is then the plain one, without a stroke order
    // button that would show nothing
    std::call_once(module_checked, [this] {
        // stays loaded: the drill uses it anyway
        const opened_module module = open_module(reader_module_kind, module_path());
        maker = qobject_cast<reader_module*>(module.instance);
        refused = module.other_version;
        if (!refused.isEmpty()) qWarning("no handwriting reader: %s", qPrintable(QString(refused).replace(u'\r', u'\n')));
    });
    return maker != nullptr;
}

QString zinnia_handwriting::refusal() const
{
    // Called for its side effect: refused is filled only when the module is first opened.
    installed();
    return refused;
}

// Runs on another thread after prepare(), so it is static and works on its own arguments, touching
// no member.
zinnia_handwriting::loaded zinnia_handwriting::load(QString model, QString strokes, reader_module* module)
{
    loaded out;
    out.engine.reset(module->make_reader(QFile::encodeName(model).constData()));
    if (!out.engine) return out;
    out.strokes = read_stroke_data(strokes);
    // ready() looks at the engine alone, so a model without strokes must count as no engine.
    if (out.strokes.empty()) out.engine.reset();
    // the parsed document was many times the file: give its memory back
    malloc_trim(0);
    return out;
}

void zinnia_handwriting::prepare()
{
    const std::lock_guard<std::mutex> lock(loading);
    if (done || pending.valid() || !installed()) return;
    pending = std::async(std::launch::async, &zinnia_handwriting::load, model_file, strokes_file, maker);
}

bool zinnia_handwriting::ready()
{
    const std::lock_guard<std::mutex> lock(loading);
    if (!done) {
        // Deferred work runs inside get() below, on the calling thread.
        if (!pending.valid() && installed())
            pending = std::async(std::launch::deferred, &zinnia_handwriting::load, model_file, strokes_file, maker);
        if (pending.valid()) data = pending.get();
        // get() leaves pending invalid, so done is what prevents a second load; it is set after a
        // failed load too, which is never retried.
        done = true;
    }
    return data.engine != nullptr;
}

std::vector<kakijun::candidate> zinnia_handwriting::read(const kakijun::ink& strokes, QSizeF box, int best)
{
    if (!ready()) return {};
    std::vector<kakijun::candidate> out = data.engine->classify(strokes, box, best);
    data.engine->rest();
    return out;
}

std::vector<std::vector<kakijun::candidate>> zinnia_handwriting::read_each(
    const std::vector<kakijun::ink>& characters, QSizeF box, int best)
{
    // Sized first, so that the caller gets one entry per character, empty ones when nothing is
    // loaded.
    std::vector<std::vector<kakijun::candidate>> out(characters.size());
    if (!ready()) return out;
    // the model is only read while classifying: one thread per character
    std::vector<std::future<std::vector<kakijun::candidate>>> jobs;
    // The calling thread takes character 0 itself, so three characters start two threads and
    // jobs[0] holds character 1.
    for (size_t i = 1; i < characters.size(); ++i)
        jobs.push_back(std::async(std::launch::async, [&, i] { return data.engine->classify(characters[i], box, best); }));
    if (!characters.empty()) out[0] = data.engine->classify(characters[0], box, best);
    for (size_t i = 1; i < characters.size(); ++i) out[i] = jobs[i - 1].get();
    data.engine->rest();
    return out;
}

const kakijun::reference* zinnia_handwriting::strokes_of(const QString& character)
{
    if (!ready()) return nullptr;
    return data.strokes.find(character);
}
