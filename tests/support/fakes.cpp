/*
 * Lets a program run in tests with nobody at the screen. The fakes take the place of prompts,
 * file, font and colour dialogs, sound, chance and handwriting reading; scripted ones use up their
 * answers from the front, while the dialogs give the same answer each time. test_program joins
 * them to a program working in its own folder, and the file helpers fill that folder and read it
 * back for comparison.
 */
#include "fakes.h"

#include "core/cp932.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>

// Every message is noted in shown before it is answered. One with just an OK button takes nothing
// from the script.
answer fake_prompts::message(QWidget*, const QString& text, const QString& title, buttons kind)
{
    shown.push_back({text, title, kind});
    if (kind == buttons::ok) return answer::ok;
    if (script.empty()) {
        // A question the test did not expect is a change of behaviour, never a silent "no".
        const QByteArray what = "a question no script answered: \"" + text.toUtf8()
                                + "\" (title \"" + title.toUtf8() + "\")";
        // With no test function running there is no test to fail, so the whole program stops
        // instead.
        if (!QTest::currentTestFunction()) qFatal("%s", what.constData());
        QTest::qFail(what.constData(), __FILE__, __LINE__);
        // qFail records the failure but does not leave the function, so an answer is still needed.
        return answer::no;
    }
    const answer a = script.front();
    script.pop_front();
    return a;
}

// A test that has already failed may have stopped before its questions came up, so leftover
// answers are reported only for one that is passing so far.
fake_prompts::~fake_prompts()
{
    if (script.empty() || !QTest::currentTestFunction() || QTest::currentTestFailed()) return;
    QTest::qFail(qPrintable(QStringLiteral("%1 scripted answer(s) left: a question the test expected was not asked")
                                .arg(script.size())),
                 __FILE__, __LINE__);
}

QStringList fake_prompts::texts() const
{
    QStringList out;
    for (const auto& m : shown) out << m.text;
    return out;
}

font_choice fake_dialogs::choose_font(QWidget*, const font_choice& preset)
{
    ++font_calls;
    last_font_preset = preset;
    // With no answer set, the preset comes back unchanged.
    return font_answer ? *font_answer : preset;
}

std::optional<QColor> fake_dialogs::choose_color(QWidget*, const QColor&)
{
    ++color_calls;
    return color_answer;
}

QString fake_dialogs::open_file(QWidget*, const QString& start_folder, const QString& filter)
{
    ++open_calls;
    last_start_folder = start_folder;
    last_filter = filter;
    return open_answer;
}

QString fake_dialogs::save_file(QWidget*, const QString& start_folder, const QString& filter,
                                const QString& default_ext)
{
    ++save_calls;
    last_start_folder = start_folder;
    last_filter = filter;
    last_default_ext = default_ext;
    return save_answer;
}

void fake_sound::play(const QString& path)
{
    // Only the file name is kept, so "a/b.wav" is noted as "b.wav".
    played << QFileInfo(path).fileName();
}

float fake_chance::next()
{
    // Scripted values go first and unchecked; after them come random ones from 0 up to but not
    // including 1.
    if (!script.empty()) {
        const float v = script.front();
        script.pop_front();
        return v;
    }
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(engine);
}

test_program::test_program()
    : app{st, dir.path(), platform{ask, dlg, snd, screen, rnd, clock}, nav}
{
    app.pause = std::chrono::milliseconds(0);
    st.hozon_basyo = app_path_word;
    st.font_name = QStringLiteral("ＭＳ 明朝");
}

void test_program::keep_in_memory()
{
    // not owned: the memory lives as long as the test program
    app.kept = std::shared_ptr<records>(std::shared_ptr<records>(), &memory);
}

QString source_path(const QString& relative)
{
    return QDir(QStringLiteral(FUDEMARU_SOURCE_DIR)).filePath(relative);
}

// "samples/x.ka4" is taken from assets/samples, and any other name from tests/data.
void test_program::add_fixture(const QString& source_relative, const QString& as)
{
    QString src = source_relative.startsWith(QStringLiteral("samples/"))
                      ? source_path(QStringLiteral("assets/") + source_relative)
                      : source_path(QStringLiteral("tests/data/") + source_relative);
    const QString name = as.isEmpty() ? QFileInfo(src).fileName() : as;
    // QFile::copy does not overwrite, so an earlier copy has to go first.
    QFile::remove(path(name));
    QFile::copy(src, path(name));
    // The copy takes over the source's permissions, and a read-only source would leave a file the
    // program cannot save to.
    QFile::setPermissions(path(name), QFile::ReadOwner | QFile::WriteOwner);
}

void test_program::write_bytes(const QString& name, const QByteArray& bytes)
{
    QFile f(path(name));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

QByteArray bytes_of(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives the same empty result as an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QMap<QString, QByteArray> folder_tree(const QString& root)
{
    QMap<QString, QByteArray> m;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        const QFileInfo fi(p);
        // Links are tested first because isFile() follows them. Folders come out as "<other>", so
        // an added empty folder still shows.
        m[p] = fi.isSymLink() ? "-> " + QFile::encodeName(fi.symLinkTarget()) : fi.isFile() ? bytes_of(p) : "<other>";
    }
    return m;
}

QByteArray test_program::read_bytes(const QString& name) const { return bytes_of(path(name)); }

QByteArray sjis(const QString& text)
{
    return cp932::encode(text);
}

std::vector<kakijun::candidate> fake_handwriting::read(const kakijun::ink& strokes, QSizeF, int)
{
    ++reads;
    seen.push_back(strokes);
    // Unlike an unexpected prompt, a reading with no script left is no failure: it yields no
    // candidates, though it is still counted.
    if (script.empty()) return {};
    std::vector<kakijun::candidate> g = script.front();
    script.pop_front();
    return g;
}

const kakijun::reference* fake_handwriting::strokes_of(const QString& c)
{
    const auto it = models.constFind(c);
    // The pointer leads into models, so it holds only while that entry stays in place.
    return it == models.constEnd() ? nullptr : &*it;
}
