// Every module names the program's version in its interface id; one left from
// another version is refused with its own message before any of its code runs
// (the other-version modules stop the test if they are run).
#include "platform/modules.h"
#include "platform/qt_platform.h"
#include "platform/reader_plugin.h"
#include "platform/sound_plugin.h"
#include "platform/zinnia_handwriting.h"
#include "support/test_main.h"
#include "teacher/tools_api.h"

#include <QJsonObject>
#include <QPluginLoader>

namespace {

const QString program_dir = QStringLiteral(FUDEMARU_PROGRAM_DIR);
const QString other_dir = QStringLiteral(FUDEMARU_OTHER_VERSION_MODULE_DIR);

bool mapped(const QString& file)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(file.toUtf8());
}

}  // namespace

class tst_versions : public QObject {
    Q_OBJECT
private slots:
    void each_module_names_this_version_data();
    void each_module_names_this_version();
    void a_sound_module_of_another_version_is_refused();
    void a_reader_module_of_another_version_is_refused();
};

void tst_versions::each_module_names_this_version_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("iid");
    QTest::addColumn<QString>("other_iid");
    QTest::addRow("sound") << "libfudemaru_sound.so" << FUDEMARU_SOUND_IID << FUDEMARU_SOUND_IID_BASE "0.9";
    QTest::addRow("reader") << "libfudemaru_reader.so" << FUDEMARU_READER_IID << FUDEMARU_READER_IID_BASE "0.9";
    QTest::addRow("teacher") << "libfudemaru_teacher.so" << FUDEMARU_TEACHER_IID << FUDEMARU_TEACHER_IID_BASE "0.9";
}

// As built here, and as the tests' other version builds them (read from the
// files' metadata, without loading them).
void tst_versions::each_module_names_this_version()
{
    QFETCH(QString, file);
    QFETCH(QString, iid);
    QFETCH(QString, other_iid);
    QVERIFY(iid.endsWith(QStringLiteral("/" FUDEMARU_VERSION)));
    if (file == u"libfudemaru_reader.so" && !QFileInfo::exists(program_dir + u'/' + file))
        QSKIP("built without libzinnia");
    QCOMPARE(QPluginLoader(program_dir + u'/' + file).metaData().value(QLatin1String("IID")).toString(), iid);
    QCOMPARE(QPluginLoader(other_dir + u'/' + file).metaData().value(QLatin1String("IID")).toString(), other_iid);
}

// The drill stays silent, the message names the module and both versions; the
// real module beside it loads and plays.
void tst_versions::a_sound_module_of_another_version_is_refused()
{
    const QString wav = program_dir + QStringLiteral("/seikai.wav");
    qt_sound other;
    other.module_folder = other_dir;
    const QString path = other_dir + QStringLiteral("/libfudemaru_sound.so");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^no sound: 音の部品")));
    other.play(wav);
    other.play(wav);  // asked once, told once
    QCOMPARE(other.refusal, module_other_version_text(QStringLiteral("音の部品"), FUDEMARU_SOUND_IID_BASE, path,
                                                      QStringLiteral(FUDEMARU_SOUND_IID_BASE "0.9")));
    QVERIFY(other.refusal.contains(QStringLiteral("（0.9）")));
    QVERIFY(other.refusal.contains(QStringLiteral("（" FUDEMARU_VERSION "）")));
    QVERIFY(!mapped(path));

    qt_sound real;
    real.module_folder = program_dir;
    QVERIFY(!mapped(program_dir + QStringLiteral("/libfudemaru_sound.so")));
    real.play(wav);
    QVERIFY(real.refusal.isEmpty());
    QVERIFY(mapped(program_dir + QStringLiteral("/libfudemaru_sound.so")));
}

// Not installed, so the writing drill is the plain one; the model and strokes
// files are there, so it is the module alone that is refused.
void tst_versions::a_reader_module_of_another_version_is_refused()
{
    QTemporaryDir dir;
    for (const char* name : {"handwriting-ja.model", "strokes.json"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    zinnia_handwriting other(dir.filePath(QStringLiteral("handwriting-ja.model")), dir.filePath(QStringLiteral("strokes.json")),
                             other_dir);
    const QString path = other_dir + QStringLiteral("/libfudemaru_reader.so");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^no handwriting reader: 手書きを読む部品")));
    QVERIFY(!other.installed());
    other.prepare();
    QVERIFY(!other.ready());
    QCOMPARE(other.refusal(), module_other_version_text(QStringLiteral("手書きを読む部品"), FUDEMARU_READER_IID_BASE, path,
                                                        QStringLiteral(FUDEMARU_READER_IID_BASE "0.9")));
    QVERIFY(!mapped(path));
}

FUDEMARU_TEST_MAIN(tst_versions)
#include "tst_versions.moc"
