// Every file the program reads, damaged in the ways files get damaged: each
// screen that reads one says what it should, never crashes or hangs, and a
// save afterwards keeps the old bytes, in the file or in a copy beside it.
#include "core/answer_record.h"
#include "core/cp932.h"
#include "core/learners.h"
#include "core/problem_set.h"
#include "core/score_file.h"
#include "core/score_record.h"
#include "core/settings.h"
#include "cover/frmhyosi.h"
#include "editor/frmmondai.h"
#include "reading/frmkanjiy1.h"
#include "results/frmkekka.h"
#include "results/frmsiyousya.h"
#include "writing/frmshosha.h"
#include "support/fakes.h"
#include "support/controls.h"
#include "support/test_main.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr qsizetype ten_mb = 10 * 1024 * 1024;
// just under what a score file or the learner list may hold to be read
constexpr qsizetype large = max_record_file_size - 1024;

// A file that is not there at all (an empty one is QByteArray("")).
const QByteArray missing;

QByteArray lf_only(QByteArray b) { return b.replace("\r\n", "\n"); }
QByteArray no_final_line_end(QByteArray b) { b.chop(2); return b; }
QByteArray as_utf8(const QByteArray& b) { return cp932::decode(b).toUtf8(); }
QByteArray with_bom(const QByteArray& b) { return "\xEF\xBB\xBF" + as_utf8(b); }
// cut `into` bytes after the start of `field`
QByteArray cut_in(const QByteArray& b, const QByteArray& field, int into) { return b.left(b.indexOf(field) + into); }
// 0x81 0xFF is no character of the code page, nor is 0xFF a byte of it
const QByteArray not_cp932("\x81\xFF");
QByteArray bad_bytes(QByteArray b, const QByteArray& in) { return b.replace(in, in + not_cp932); }
// what a text becomes once read and written again
QString round_trip(const QString& s) { return cp932::decode(cp932::encode(s)); }

// A problem set: the count line, then `problems` lines.
QByteArray set_bytes(const QByteArray& count, int problems, const QString& first = QStringLiteral("かわであそぶ"))
{
    QByteArray b = count + "\r\n";
    for (int i = 0; i < problems; ++i)
        b += '"' + sjis(i == 0 ? first : QStringLiteral("はたをふる")) + "\",\"" + sjis(i == 0 ? "川" : "旗")
             + "\",1,2\r\n";
    return b;
}

score_row result(int k)
{
    return {QStringLiteral("なまえ%1").arg(k), QStringLiteral("26/12/01"), QStringLiteral("４年"),
            QStringLiteral("よむ,よみかき１"), QStringLiteral("%1点").arg(k % 11 * 10)};
}

QByteArray score_bytes(const QByteArray& count, int rows)
{
    QByteArray b = count + "\r\n";
    for (int k = 1; k <= rows; ++k)
        for (const QString& f : result(k).cells()) b += '"' + sjis(f) + "\"\r\n";
    return b;
}

QByteArray list_bytes(const QByteArray& count, int names)
{
    QByteArray b = count + "\r\n";
    for (int k = 1; k <= names; ++k) b += sjis(QStringLiteral("がくしゅうしゃ%1").arg(k)) + "\r\n";
    return b;
}

QStringList list_names(int n)
{
    QStringList out;
    for (int k = 1; k <= n; ++k) out << QStringLiteral("がくしゅうしゃ%1").arg(k);
    return out;
}

void put(test_program& t, const QString& name, const QByteArray& bytes)
{
    QFile::remove(t.path(name));
    if (!bytes.isNull()) t.write_bytes(name, bytes);
}

// The copy a save keeps of a file it found damaged.
QByteArray kept(const test_program& t, const QString& name)
{
    return t.read_bytes(name + QStringLiteral(".damaged"));
}

template <typename T>
T* find(QWidget& w, const char* name)
{
    return control<T>(w, name);
}

// Both drills open on whatever a set loaded and take one turn of the event loop.
void open_drill(test_program& t)
{
    if (t.st.kakimode) {
        frmshosha d(t.app);
        d.Form_Load();
        d.show();
        QCoreApplication::processEvents();
    } else {
        frmkanjiy1 d(t.app);
        d.Form_Load();
        d.show();
        QCoreApplication::processEvents();
    }
}


// The score screen of a finished drill of `points` correct answers, loading the
// grade table hidden as it opens; the screen's deferred box is let through.
// Gives how many results the table then holds.
int finish_drill(test_program& t, int16_t points)
{
    t.st.naiyou = QStringLiteral("よむ,よみかき２");
    t.st.seikai_su = points;
    t.st.kiroku_mati = true;
    frmkekka f(t.app);
    f.Form_Load();
    t.st.kiroku_mati = false;
    QCoreApplication::processEvents();
    return f.kaisu;
}

QString store_file() { return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/morinoapri.conf"; }

}

class tst_bad_files : public QObject {
    Q_OBJECT
private slots:
    void problem_set_at_start_data();
    void problem_set_at_start();
    void problem_set_in_the_editor_data();
    void problem_set_in_the_editor();
    void settings_file_at_start_up_data();
    void settings_file_at_start_up();
    void settings_store_data();
    void settings_store();
    void learner_list_data();
    void learner_list();
    void score_file_data();
    void score_file();
    void unreadable_file_is_not_replaced_data();
    void unreadable_file_is_not_replaced();
    void planted_in_a_files_place_data();
    void planted_in_a_files_place();
    void damaged_copy_name_taken_by_a_link();
    void answer_record_planted_data();
    void answer_record_planted();
    void hostile_name_reaches_nothing_outside();
};

// Cover screen: a set is chosen and started, for each drill.
void tst_bad_files::problem_set_at_start_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("loads");
    const QByteArray good = set_bytes("9", 10);
    QTest::addRow("good") << good << true;
    QTest::addRow("missing") << missing << false;
    QTest::addRow("empty") << QByteArray("") << false;
    QTest::addRow("cut in a sentence") << cut_in(good, "\"" + sjis("はたをふる"), 2) << false;
    QTest::addRow("cut in the count") << QByteArray("9") << false;
    // a field that is no number reads as 0: position 0 and a count of 0 still load
    QTest::addRow("text for a position") << QByteArray(good).replace(",1,2", ",\"x\",2") << true;
    QTest::addRow("truth for the count") << set_bytes("#TRUE#", 1) << true;
    QTest::addRow("quoted count") << set_bytes("\"9\"", 10) << true;
    QTest::addRow("count -1") << set_bytes("-1", 0) << true;
    QTest::addRow("count 4") << set_bytes("4", 5) << true;
    QTest::addRow("count 10") << set_bytes("10", 11) << false;
    QTest::addRow("count 101") << set_bytes("101", 11) << false;
    QTest::addRow("count 104") << set_bytes("104", 11) << false;
    QTest::addRow("count 32768") << set_bytes("32768", 10) << false;
    QTest::addRow("count 99999") << set_bytes("99999", 10) << false;
    QTest::addRow("position 32768") << QByteArray(good).replace(",1,2", ",32768,2") << false;
    QTest::addRow("position -32768") << QByteArray(good).replace(",1,2", ",-32768,32767") << true;
    QTest::addRow("bad bytes") << bad_bytes(good, sjis("川")) << false;
    QTest::addRow("utf-8") << as_utf8(good) << false;
    QTest::addRow("utf-8 with bom") << with_bom(good) << false;
    QTest::addRow("lf only") << lf_only(good) << true;
    QTest::addRow("no final line end") << no_final_line_end(good) << true;
    // no set of ours comes near: refused before it is read
    QTest::addRow("10 MB sentence") << set_bytes("9", 10, QStringLiteral("か").repeated(ten_mb / 2)) << false;
    QTest::addRow("10 MB after the set") << good + QByteArray(ten_mb, 'x') << false;
    QTest::addRow("64 KB sentence") << set_bytes("9", 10, QStringLiteral("か").repeated(32 * 1024 - 200)) << true;
}

void tst_bad_files::problem_set_at_start()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, loads);
    for (const bool kaki : {false, true}) {
        test_program t;
        const QString name = QStringLiteral("もんだい.ka4");
        t.write_bytes(name, bytes.isNull() ? QByteArray("9\r\n") : bytes);
        t.st.naiyou = QStringLiteral("まえ");
        frmhyosi f(t.app);
        f.Form_Load();
        f.show();
        if (bytes.isNull()) QFile::remove(t.path(name));  // listed, then gone
        QTest::mouseClick(kaki ? find<QPushButton>(f, "opkaki") : find<QPushButton>(f, "opyomi"), Qt::LeftButton);
        auto* list = find<QListWidget>(f, "File1");
        list->setCurrentItem(list->findItems(name, Qt::MatchExactly).value(0));
        QVERIFY(list->currentItem());
        QTest::mouseClick(find<QPushButton>(f, "cmdok"), Qt::LeftButton);
        if (loads) {
            QVERIFY(t.ask.shown.empty());
            QCOMPARE(t.nav.calls, QStringList{kaki ? "writing" : "reading"});
            QCOMPARE(t.st.naiyou, QString(kaki ? "かく," : "よむ,") + "もんだい");
            QElapsedTimer clock;
            clock.start();
            open_drill(t);
            QVERIFY2(clock.elapsed() < 10000, "the drill took too long to open");
        } else {
            QCOMPARE(t.ask.shown.size(), size_t(1));
            QCOMPARE(t.ask.shown[0].text, QStringLiteral("この問題は読み込めません。"));
            QCOMPARE(t.ask.shown[0].title, QStringLiteral("エラー"));
            QVERIFY(t.nav.calls.isEmpty());
            QVERIFY(f.isVisible());
            QCOMPARE(t.st.naiyou, QStringLiteral("まえ"));
        }
        // the drill reads only
        if (!bytes.isNull()) QCOMPARE(t.read_bytes(name), bytes);
    }
}

// Problem editor: Load from the open dialog, then Save over the same file.
void tst_bad_files::problem_set_in_the_editor_data()
{
    problem_set_at_start_data();
}

void tst_bad_files::problem_set_in_the_editor()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, loads);
    for (const QString& ext : {QStringLiteral("ka4"), QStringLiteral("kam")}) {
        test_program t;
        const QString name = QStringLiteral("もんだい.") + ext;
        put(t, name, bytes);
        frmmondai f(t.app);
        f.Form_Load();
        f.show();
        control<QPlainTextEdit>(f, "Text1")->setPlainText(QStringLiteral("かきかけ"));
        const QString label1 = control<QLabel>(f, "Label1")->text(), label2 = control<QLabel>(f, "Label2")->text();
        t.dlg.open_answer = t.path(name);
        f.cmdyomikomu_Click();
        if (!loads) {
            QCOMPARE(t.ask.shown.size(), size_t(1));
            QCOMPARE(t.ask.shown[0].text, QStringLiteral("この問題は読み込めません。"));
            QCOMPARE(t.ask.shown[0].title, QStringLiteral("エラー"));
            QCOMPARE(control<QPlainTextEdit>(f, "Text1")->toPlainText(), QStringLiteral("かきかけ"));
            QCOMPARE(control<QLabel>(f, "Label1")->text(), label1);
            QCOMPARE(control<QLabel>(f, "Label2")->text(), label2);
            continue;
        }
        QVERIFY(t.ask.shown.empty());
        QCOMPARE(control<QLabel>(f, "Label1")->text(), QStringLiteral("第1問"));
        mkanji2 loaded;
        QCOMPARE(load_for_editor(loaded, t.path(name)), file_error::none);
        QCOMPARE(control<QLabel>(f, "Label2")->text(), QStringLiteral("全部で %1 問です。").arg(loaded.mondai_su + 1));
        if (loaded.mondai_su >= 0) QCOMPARE(control<QPlainTextEdit>(f, "Text1")->toPlainText(), loaded.problems[0].mondai);
        // walk every problem (Next makes the set ten long) and save over the file:
        // the problems that loaded are the first ones written
        for (int i = 0; i < 12; ++i) f.cmdtugi_Click();
        for (int i = 0; i < 12; ++i) f.cmdmodoru_Click();
        t.dlg.save_answer = t.path(name);
        f.cmdhozon_Click();
        QVERIFY(t.ask.shown.empty());
        mkanji2 saved;
        QCOMPARE(load_for_editor(saved, t.path(name)), file_error::none);
        QCOMPARE(saved.mondai_su, int16_t(9));
        for (int i = 0; i <= loaded.mondai_su; ++i) {
            QCOMPARE(saved.problems[i].mondai, loaded.problems[i].mondai);
            QCOMPARE(saved.problems[i].kotae, loaded.problems[i].kotae);
            // the boxes take digits only: a negative number that went through them comes back as 0
            QVERIFY(saved.problems[i].iti == loaded.problems[i].iti || (loaded.problems[i].iti < 0 && saved.problems[i].iti == 0));
            QVERIFY(saved.problems[i].mojisu == loaded.problems[i].mojisu || (loaded.problems[i].mojisu < 0 && saved.problems[i].mojisu == 0));
        }
    }
}

// Start-up reads yomisettei.dat; the cover screen's font menu then rewrites it.
void tst_bad_files::settings_file_at_start_up_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("folder");   // hozon_basyo after start-up
    QTest::addColumn<QString>("font");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("keeps_copy");  // the rewrite keeps the old file beside
    const QString path = QStringLiteral("/home/せんせい/もんだい");
    const QByteArray good = "\"" + sjis(path) + "\",\"" + sjis("ＭＳ ゴシック") + "\",#TRUE#,#FALSE#\r\n";
    const QString fallback_font = default_drill_font;
    QTest::addRow("good") << good << path << "ＭＳ ゴシック" << true << false;
    QTest::addRow("missing") << missing << "app_path" << fallback_font << false << false;
    QTest::addRow("empty") << QByteArray("") << "app_path" << fallback_font << false << false;
    QTest::addRow("cut in the font") << cut_in(good, "\"" + sjis("ＭＳ"), 2) << "app_path" << fallback_font << false << true;
    QTest::addRow("cut before italic") << good.left(good.lastIndexOf(',')) << "app_path" << fallback_font << false << true;
    QTest::addRow("numbers for truths") << QByteArray(good).replace("#TRUE#,#FALSE#", "-1,0") << path << "ＭＳ ゴシック" << true << false;
    QTest::addRow("number for the folder") << QByteArray("32768,\"x\",#TRUE#,#TRUE#\r\n") << "32768" << "x" << true << false;
    QTest::addRow("empty folder") << QByteArray("\"\",\"x\",#TRUE#,#TRUE#\r\n") << "app_path" << fallback_font << false << true;
    QTest::addRow("second line") << good + good << path << "ＭＳ ゴシック" << true << true;
    QTest::addRow("bad bytes") << bad_bytes(good, sjis("もんだい")) << "app_path" << fallback_font << false << true;
    QTest::addRow("utf-8") << as_utf8(good) << "app_path" << fallback_font << false << true;
    QTest::addRow("utf-8 with bom") << with_bom(good) << "app_path" << fallback_font << false << true;
    QTest::addRow("ascii utf-8 with bom") << QByteArray("\xEF\xBB\xBF\"app_path\",\"x\",#FALSE#,#FALSE#\r\n") << "app_path" << fallback_font << false << true;
    QTest::addRow("lf only") << lf_only(good) << path << "ＭＳ ゴシック" << true << false;
    QTest::addRow("no final line end") << no_final_line_end(good) << path << "ＭＳ ゴシック" << true << false;
    const qsizetype long_path = max_settings_file_size - 1024;
    QTest::addRow("63 KiB folder") << "\"" + QByteArray(long_path, 'a') + "\",\"x\",#FALSE#,#FALSE#\r\n"
                                   << QString(long_path, u'a') << "x" << false << false;
    // far more than a settings line: refused unread, kept beside as it was
    QTest::addRow("10 MB folder") << "\"" + QByteArray(ten_mb, 'a') + "\",\"x\",#FALSE#,#FALSE#\r\n"
                                  << "app_path" << fallback_font << false << true;
    QTest::addRow("20 MB") << good + QByteArray(2 * ten_mb, ' ') << "app_path" << fallback_font << false << true;
}

void tst_bad_files::settings_file_at_start_up()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, folder);
    QFETCH(QString, font);
    QFETCH(bool, bold);
    QFETCH(bool, keeps_copy);
    test_program t;
    put(t, settings_file_name, bytes);
    t.st = mkanji2{};
    read_settings_file(t.st, t.folder());
    QCOMPARE(t.st.hozon_basyo, folder);
    QCOMPARE(t.st.font_name, font);
    QCOMPARE(t.st.font_bold, bold);

    frmhyosi f(t.app);
    f.Form_Load();
    t.dlg.font_answer = font_choice{QStringLiteral("ＭＳ 明朝"), false, true};
    find<QAction>(f, "mnufont")->trigger();
    mkanji2 again;
    QCOMPARE(read_settings_file(again, t.folder()), file_error::none);
    QCOMPARE(again.hozon_basyo, folder);
    QCOMPARE(again.font_name, QStringLiteral("ＭＳ 明朝"));
    QVERIFY(again.font_italic);
    QCOMPARE(kept(t, settings_file_name), keeps_copy ? bytes : QByteArray());
    // written whole, a second save keeps nothing more
    find<QAction>(f, "mnufont")->trigger();
    QCOMPARE(QDir(t.folder()).entryList({"yomisettei.dat*"}).size(), keeps_copy ? 2 : 1);
}

// The settings store's one switch, read at start-up and saved by the cover screen.
void tst_bad_files::settings_store_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("on");
    const QByteArray good = "[other]\r\nkeep=1\r\n[password]\r\nseiseki_siyou=True\r\n";
    QTest::addRow("good") << good << true;
    QTest::addRow("False") << QByteArray(good).replace("True", "False") << false;
    QTest::addRow("missing") << missing << false;
    QTest::addRow("empty") << QByteArray("") << false;
    QTest::addRow("cut in the key") << good.left(good.size() - 10) << false;
    QTest::addRow("cut in the value") << good.left(good.size() - 4) << false;
    QTest::addRow("lower case") << QByteArray(good).replace("True", "true") << false;
    QTest::addRow("-1") << QByteArray(good).replace("True", "-1") << false;
    QTest::addRow("32768") << QByteArray(good).replace("True", "32768") << false;
    QTest::addRow("99999") << QByteArray(good).replace("True", "99999") << false;
    QTest::addRow("bad bytes") << QByteArray(good).replace("keep=1", "keep=\x81\x7F\xFF") << true;
    QTest::addRow("utf-8 with bom") << "\xEF\xBB\xBF" + good << true;
    QTest::addRow("lf only") << lf_only(good) << true;
    QTest::addRow("no final line end") << no_final_line_end(good) << true;
    QTest::addRow("10 MB") << good + "[junk]\r\n" + QByteArray(ten_mb, 'x') << true;
}

void tst_bad_files::settings_store()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, on);
    const QString path = store_file();
    QDir().mkpath(QFileInfo(path).path());
    QFile::remove(path);
    if (!bytes.isNull()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.flush();
        // QSettings goes by size and time to see that a file changed: make the time differ
        static int turn = 0;
        f.setFileTime(QDateTime::currentDateTime().addSecs(-3600 - ++turn), QFileDevice::FileModificationTime);
    }
    mkanji2 st;
    settei_yomi(st);
    QCOMPARE(st.seiseki_siyou, on);
    // switched from the cover screen: the other way, then read back at the next start
    st.seiseki_siyou = !on;
    settei_hozon(st);
    mkanji2 next;
    settei_yomi(next);
    QCOMPARE(next.seiseki_siyou, !on);
    if (bytes.contains("keep=1")) QCOMPARE(QSettings(path, QSettings::IniFormat).value("other/keep").toString(), "1");
    QFile::remove(path);
}

// Learner screen: it opens on the list, then a new learner is added.
void tst_bad_files::learner_list_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("names");  // listed when the screen opens
    QTest::addColumn<bool>("keeps_copy");
    const QByteArray good = list_bytes(" 2 ", 2);
    QTest::addRow("good") << good << list_names(2) << false;
    QTest::addRow("missing") << missing << QStringList{} << false;
    QTest::addRow("empty") << QByteArray("") << QStringList{} << true;
    QTest::addRow("cut in a name") << cut_in(good, sjis("がくしゅうしゃ2"), 1) << QStringList{"がくしゅうしゃ1", QString(QChar(0xFFFD))} << true;
    QTest::addRow("fewer names") << list_bytes(" 3 ", 2) << list_names(2) << true;
    QTest::addRow("more names") << list_bytes(" 1 ", 2) << list_names(1) << true;
    QTest::addRow("quoted names") << QByteArray(" 1 \r\n\"") + sjis("はなこ") + "\"\r\n" << QStringList{"はなこ"} << false;
    QTest::addRow("truth for the count") << list_bytes("#TRUE#", 2) << QStringList{} << true;
    QTest::addRow("count -1") << list_bytes("-1 ", 0) << QStringList{} << true;
    QTest::addRow("count 10") << list_bytes(" 10 ", 10) << list_names(10) << false;
    QTest::addRow("count 101") << list_bytes(" 101 ", 101) << list_names(101) << false;
    QTest::addRow("count 104") << list_bytes(" 104 ", 104) << list_names(104) << false;
    QTest::addRow("count 32768") << list_bytes(" 32768 ", 2) << QStringList{} << true;
    QTest::addRow("count 99999") << list_bytes(" 99999 ", 2) << QStringList{} << true;
    QTest::addRow("bad bytes") << bad_bytes(good, sjis("しゃ2")) << QStringList{"がくしゅうしゃ1", "がくしゅうしゃ2" + QString(2, QChar(0xFFFD))} << true;
    // read as code page 932, the names come out garbled
    const QByteArray utf8 = as_utf8(good);
    QTest::addRow("utf-8") << utf8 << cp932::decode(utf8).split("\r\n").mid(1, 2) << true;
    QTest::addRow("utf-8 with bom") << with_bom(good) << QStringList{} << true;
    QTest::addRow("lf only") << lf_only(good) << list_names(2) << false;
    QTest::addRow("no final line end") << no_final_line_end(good) << list_names(2) << false;
    QTest::addRow("255 KiB name") << " 1 \r\n" + QByteArray(large, 'a') + "\r\n" << QStringList{QString(large, u'a')} << false;
    QTest::addRow("255 KiB after the list") << good + QByteArray(large, 'x') << list_names(2) << true;
    // far more than any list: refused unread, kept beside as it was
    QTest::addRow("10 MB name") << " 1 \r\n" + QByteArray(ten_mb, 'a') + "\r\n" << QStringList{} << true;
}

void tst_bad_files::learner_list()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, names);
    QFETCH(bool, keeps_copy);
    test_program t;
    put(t, learner_list_file_name, bytes);
    frmsiyousya f(t.app);
    f.Form_Load();
    QStringList listed;
    for (int i = 0; i < control<QListWidget>(f, "List1")->count(); ++i) listed << control<QListWidget>(f, "List1")->item(i)->text();
    if (names.size() == 1 && names[0].size() > 100) QCOMPARE(listed.value(0).size(), names[0].size());
    else QCOMPARE(listed, names);
    QCOMPARE(t.st.kojin, !names.isEmpty());
    QVERIFY(t.ask.shown.empty());

    QTest::mouseClick(control<QPushButton>(f, "Option3"), Qt::LeftButton);
    control<QLineEdit>(f, "Text1")->setText(QStringLiteral("しんいち"));
    QTest::mouseClick(control<QPushButton>(f, "Command2"), Qt::LeftButton);
    QCOMPARE(t.st.namae, QStringLiteral("しんいち"));
    QCOMPARE(t.read_bytes(learner_score_file_name("しんいち")), QByteArray(" 0 \r\n"));
    learner_store s;
    const learner_load now = s.read(t.folder());
    QVERIFY(!now.damaged);
    QCOMPARE(now.names.size(), listed.size() + 1);
    for (int i = 0; i < listed.size(); ++i) QCOMPARE(now.names[i], round_trip(listed[i]));
    QCOMPARE(kept(t, learner_list_file_name), keeps_copy ? bytes : QByteArray());
}

// Grade table: a finished drill is recorded (loaded hidden with kiroku_mati),
// then the table is opened from the cover screen and OK pressed.
void tst_bad_files::score_file_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("shown");       // results read from the file
    QTest::addColumn<int>("saved");       // results in the file afterwards; -1: left as it was
    QTest::addColumn<bool>("keeps_copy");
    const QByteArray good = score_bytes("2", 2);
    QTest::addRow("good") << good << 2 << 3 << false;
    QTest::addRow("fresh learner file") << QByteArray(" 0 \r\n") << 0 << 1 << false;
    QTest::addRow("missing") << missing << 0 << 1 << false;
    QTest::addRow("empty") << QByteArray("") << 0 << 1 << true;
    QTest::addRow("cut in a field") << cut_in(good, "\"" + sjis("なまえ2"), 2) << 1 << 2 << true;
    QTest::addRow("cut in the count") << QByteArray("2") << 0 << 1 << true;
    // unquoted, the content's comma splits it in two: the results no longer line up
    QTest::addRow("unquoted fields") << QByteArray(good).replace("\"", "") << 2 << 3 << true;
    QTest::addRow("unquoted without commas") << QByteArray(good).replace("\"", "").replace(",", "") << 2 << 3 << false;
    QTest::addRow("truth for the count") << score_bytes("#TRUE#", 1) << 0 << 1 << true;
    QTest::addRow("count -1") << score_bytes("-1", 1) << 0 << 1 << true;
    QTest::addRow("count 10") << score_bytes("10", 10) << 10 << 11 << false;
    QTest::addRow("count 99") << score_bytes("99", 99) << 99 << 100 << false;
    QTest::addRow("count 100") << score_bytes("100", 100) << 100 << -1 << false;
    QTest::addRow("count 101") << score_bytes("101", 101) << 101 << -1 << false;
    QTest::addRow("count 104") << score_bytes("104", 104) << 103 << -1 << false;
    QTest::addRow("count 32768") << score_bytes("32768", 2) << 0 << 1 << true;
    QTest::addRow("count 99999") << score_bytes("99999", 2) << 0 << 1 << true;
    QTest::addRow("bad bytes") << bad_bytes(good, sjis("なまえ2")) << 2 << 3 << true;
    QTest::addRow("utf-8") << as_utf8(good) << 2 << 3 << true;
    QTest::addRow("utf-8 with bom") << with_bom(good) << 0 << 1 << true;
    QTest::addRow("lf only") << lf_only(good) << 2 << 3 << false;
    QTest::addRow("no final line end") << no_final_line_end(good) << 2 << 3 << false;
    QTest::addRow("255 KiB name") << "1\r\n\"" + QByteArray(large, 'a') + "\"\r\n\"d\"\r\n\"g\"\r\n\"c\"\r\n\"p\"\r\n" << 1 << 2 << false;
    QTest::addRow("255 KiB after the results") << good + QByteArray(large, 'x') << 2 << 3 << true;
    // far more than any record: refused unread, kept beside as it was
    QTest::addRow("10 MB name") << "1\r\n\"" + QByteArray(ten_mb, 'a') + "\"\r\n\"d\"\r\n\"g\"\r\n\"c\"\r\n\"p\"\r\n" << 0 << 1 << true;
    QTest::addRow("20 MB") << good + QByteArray(2 * ten_mb, '\n') << 0 << 1 << true;
}

void tst_bad_files::score_file()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, shown);
    QFETCH(int, saved);
    QFETCH(bool, keeps_copy);
    // the learner's record is read by the same code: the large files once are enough
    for (const bool learner : {false, true}) {
        if (learner && bytes.size() > ten_mb) continue;
        test_program t;
        t.st.kojin = learner;
        t.st.namae = learner ? QStringLiteral("はなこ") : QString();
        const QString file = learner ? learner_score_file_name(t.st.namae) : shared_score_file_name;
        put(t, file, bytes);
        // what the reader made of the file before anything was saved
        score_store probe;
        const score_load before = probe.read(t.path(file));
        QCOMPARE(int(before.rows.size()), shown);
        QCOMPARE(finish_drill(t, 7), std::min(shown + 1, int(max_result_rows)));
        if (saved < 0) {
            QCOMPARE(t.read_bytes(file), bytes);
        } else {
            score_store s;
            const score_load now = s.read(t.path(file));
            QVERIFY(!now.damaged);
            QCOMPARE(int(now.rows.size()), saved);
            for (int k = 0; k < shown; ++k)
                for (int c = 0; c < 5; ++c) QCOMPARE(now.rows[k][c], round_trip(before.rows[k][c]));
            QCOMPARE(now.rows.back()[3], QStringLiteral("よむ,よみかき２"));
            QCOMPARE(now.rows.back()[4], QStringLiteral("70点"));
        }
        QCOMPARE(kept(t, file), keeps_copy ? bytes : QByteArray());
        QVERIFY(t.ask.shown.empty());

        // opened from the cover screen to look, then OK: every result stays, only
        // the newest takes the name box (the learner's name in a learner's record)
        score_store s;
        const score_load recorded = s.read(t.path(file));
        frmkekka look(t.app);
        look.Form_Load();
        look.show();
        QCoreApplication::processEvents();
        look.cmdok_Click();
        const score_load looked = s.read(t.path(file));
        QCOMPARE(looked.rows.size(), recorded.rows.size());
        for (size_t k = 0; k < looked.rows.size(); ++k)
            for (int c = k + 1 == looked.rows.size() ? 1 : 0; c < 5; ++c)
                QCOMPARE(looked.rows[k][c], recorded.rows[k][c]);
        QCOMPARE(kept(t, file), keeps_copy ? bytes : QByteArray());
    }
}

// A file that is there but cannot be read is not taken for a missing one and
// replaced: each reader meets it, then its writer runs.
void tst_bad_files::unreadable_file_is_not_replaced_data()
{
    QTest::addColumn<QString>("file");
    QTest::addRow("score file") << shared_score_file_name;
    QTest::addRow("learner list") << learner_list_file_name;
    QTest::addRow("settings file") << settings_file_name;
}

void tst_bad_files::unreadable_file_is_not_replaced()
{
    QFETCH(QString, file);
    test_program t;
    const QByteArray old = file == settings_file_name ? QByteArray("\"/home/x\",\"x\",#FALSE#,#FALSE#\r\n")
                           : file == learner_list_file_name ? list_bytes(" 2 ", 2)
                                                              : score_bytes("2", 2);
    t.write_bytes(file, old);
    QFile::setPermissions(t.path(file), {});
    // root reads anything: the reading and writing run in a child as nobody
    QFile::setPermissions(t.folder(), QFileDevice::Permissions(0x7777));
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        if (QFile(t.path(file)).open(QIODevice::ReadOnly)) _exit(2);  // readable after all: nothing to learn
        if (file == shared_score_file_name) {
            score_store s;
            const score_load got = s.read(t.path(file));
            if (!got.damaged || !got.rows.empty()) _exit(1);
            s.save(t.path(file), {result(1)});
        } else if (file == learner_list_file_name) {
            learner_store s;
            const learner_load got = s.read(t.folder());
            if (!got.damaged) _exit(1);
            s.write(t.folder(), {QStringLiteral("しんいち")});
        } else {
            mkanji2 st;
            read_settings_file(st, t.folder());
            if (st.hozon_basyo != app_path_word) _exit(1);
            write_settings_file(st, t.folder(), st.hozon_basyo);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    QVERIFY(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) QSKIP("this system lets the test read a file without read permission");
    QCOMPARE(WEXITSTATUS(status), 0);
    QFile::setPermissions(t.path(file), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QCOMPARE(t.read_bytes(file), old);
}

// A folder pupils can write to: at a file's name a link to a file outside (a
// good record there, which must not be shown, copied or replaced), a link to
// /dev/zero, a FIFO, a dangling link, a folder. Each reader meets it at once and
// takes it for damaged; the save goes to a file of the folder and the thing
// planted is kept aside as it is; a folder in the way fails the save as a
// file that cannot be replaced does. Outside, not a byte changes.
void tst_bad_files::planted_in_a_files_place_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("form");
    const QStringList files{shared_score_file_name, learner_score_file_name("はなこ"), learner_list_file_name,
                            settings_file_name, learner_score_file_name("しんいち")};
    for (const QString& f : files)
        for (const char* form : {"link outside", "link to /dev/zero", "FIFO", "dangling link", "folder"})
            QTest::addRow("%s, %s", qPrintable(f), form) << f << QString::fromLatin1(form);
}

void tst_bad_files::planted_in_a_files_place()
{
    QFETCH(QString, file);
    QFETCH(QString, form);
    QTemporaryDir elsewhere;
    // a whole, good file of each kind outside: read through the link it would show
    const QString secret = elsewhere.path() + "/secret.dat";
    {
        QFile f(secret);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file == settings_file_name     ? "\"/elsewhere\",\"x\",#TRUE#,#TRUE#\r\n"
                : file == learner_list_file_name ? list_bytes(" 2 ", 2)
                                                 : score_bytes("2", 2));
    }
    test_program t;
    const QString at = t.path(file);
    const QByteArray p = QFile::encodeName(at);
    if (form == u"link outside") QVERIFY(QFile::link(secret, at));
    else if (form == u"link to /dev/zero") QVERIFY(QFile::link("/dev/zero", at));
    else if (form == u"FIFO") QCOMPARE(::mkfifo(p.constData(), 0666), 0);
    else if (form == u"dangling link") QVERIFY(QFile::link(elsewhere.path() + "/later.dat", at));
    else QVERIFY(QDir().mkpath(at + "/inside"));
    const bool folder = form == u"folder";
    const QString link = QFileInfo(at).symLinkTarget();
    const auto outside = folder_tree(elsewhere.path());
    QElapsedTimer clock;
    clock.start();

    QString kept_as = at + ".damaged";
    if (file == shared_score_file_name || file == learner_score_file_name("はなこ")) {
        const bool learner = file != shared_score_file_name;
        t.st.kojin = learner;
        t.st.namae = learner ? QStringLiteral("はなこ") : QString();
        // the grade table opened to look: nothing read, the record damaged
        score_store probe;
        const score_load looked = probe.read(at);
        QVERIFY(looked.rows.empty());
        QVERIFY(looked.damaged);
        QCOMPARE(finish_drill(t, 7), 1);
        if (folder) {
            QCOMPARE(t.ask.texts(), QStringList{"せいせきを　ほぞんできませんでした。"});
        } else {
            QVERIFY(t.ask.shown.empty());
            score_store s;
            const score_load now = s.read(at);
            QVERIFY(!now.damaged);
            QCOMPARE(int(now.rows.size()), 1);
            QCOMPARE(now.rows[0][4], QStringLiteral("70点"));
        }
    } else if (file == learner_list_file_name || file == learner_score_file_name("しんいち")) {
        const bool list = file == learner_list_file_name;
        if (list) kept_as = at + ".damaged";
        else kept_as = at + ".old";
        frmsiyousya f(t.app);
        f.Form_Load();
        QCOMPARE(control<QListWidget>(f, "List1")->count(), 0);
        QTest::mouseClick(control<QPushButton>(f, "Option3"), Qt::LeftButton);
        control<QLineEdit>(f, "Text1")->setText(QStringLiteral("しんいち"));
        QTest::mouseClick(control<QPushButton>(f, "Command2"), Qt::LeftButton);
        learner_store s;
        const learner_load now = s.read(t.folder());
        if (folder) {
            QCOMPARE(t.ask.shown.size(), size_t(1));
            QVERIFY(now.names.isEmpty());
        } else {
            QVERIFY(t.ask.shown.empty());
            QVERIFY(!now.damaged);
            QCOMPARE(now.names, QStringList{"しんいち"});
            QCOMPARE(t.read_bytes(learner_score_file_name("しんいち")), QByteArray(" 0 \r\n"));
        }
    } else {
        t.st = mkanji2{};
        read_settings_file(t.st, t.folder());
        QCOMPARE(t.st.hozon_basyo, QStringLiteral("app_path"));
        frmhyosi f(t.app);
        f.Form_Load();
        t.dlg.font_answer = font_choice{QStringLiteral("ＭＳ 明朝"), false, true};
        find<QAction>(f, "mnufont")->trigger();
        mkanji2 again;
        QCOMPARE(read_settings_file(again, t.folder()) == file_error::none, !folder);
        if (!folder) QCOMPARE(again.font_name, QStringLiteral("ＭＳ 明朝"));
    }
    QVERIFY2(clock.elapsed() < 10000, "a planted file held the program up");
    QCOMPARE(folder_tree(elsewhere.path()), outside);
    if (folder) {
        QVERIFY(QFileInfo(at + "/inside").isDir());
        QVERIFY(!QFileInfo::exists(kept_as));
    } else {
        // a file of the folder now, the planted thing beside it as it was
        QCOMPARE(entry_at(at), entry_kind::regular);
        QCOMPARE(entry_at(kept_as), entry_kind::other);
        QCOMPARE(QFileInfo(kept_as).symLinkTarget(), link);
    }
}

// A damaged record whose copy's first name is a dangling link (to a place outside
// that does not exist yet): the copy takes the next name, nothing is made outside.
void tst_bad_files::damaged_copy_name_taken_by_a_link()
{
    QTemporaryDir elsewhere;
    test_program t;
    const QByteArray damaged = score_bytes("3", 2);
    t.write_bytes(shared_score_file_name, damaged);
    QVERIFY(QFile::link(elsewhere.path() + "/made-through-the-link.dat", t.path(shared_score_file_name) + ".damaged"));
    for (int round = 0; round < 2; ++round) {
        finish_drill(t, 5);
        QVERIFY(t.ask.shown.empty());
    }
    score_store s;
    QCOMPARE(int(s.read(t.path(shared_score_file_name)).rows.size()), 4);
    QCOMPARE(t.read_bytes(shared_score_file_name + ".damaged2"), damaged);
    QVERIFY(!QFileInfo::exists(t.path(shared_score_file_name) + ".damaged3"));
    QVERIFY(QDir(elsewhere.path()).isEmpty());
}

// The same things planted at a learner's answer record, and a link at a
// pending drill's name, met by what takes the answers along with the results:
// removing the learner, adding a learner of that name over what a lost one
// left, erasing the results. The planted thing goes aside as it is (or, a
// folder, stops the change); nothing outside is read or changed, nothing hangs.
void tst_bad_files::answer_record_planted_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("form");
    for (const char* op : {"remove", "add", "erase"})
        for (const char* form : {"link outside", "link to /dev/zero", "FIFO", "dangling link", "folder"})
            QTest::addRow("%s, %s", op, form) << QString::fromLatin1(op) << QString::fromLatin1(form);
}

void tst_bad_files::answer_record_planted()
{
    QFETCH(QString, op);
    QFETCH(QString, form);
    QTemporaryDir elsewhere;
    const QString secret = elsewhere.path() + "/secret.kot";
    {
        QFile f(secret);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("\"fudemaru4 answers\",1\r\n0\r\n0\r\n");
    }
    test_program t;
    const QString name = QStringLiteral("はなこ");
    const QString at = t.path(learner_answer_file_name(name));
    const QByteArray p = QFile::encodeName(at);
    if (form == u"link outside") QVERIFY(QFile::link(secret, at));
    else if (form == u"link to /dev/zero") QVERIFY(QFile::link("/dev/zero", at));
    else if (form == u"FIFO") QCOMPARE(::mkfifo(p.constData(), 0666), 0);
    else if (form == u"dangling link") QVERIFY(QFile::link(elsewhere.path() + "/later.kot", at));
    else QVERIFY(QDir().mkpath(at + "/inside"));
    const QString pending_link = at + ".0123456789abcdef.pending";
    QVERIFY(QFile::link(secret, pending_link));
    const bool folder = form == u"folder";
    const QString link = QFileInfo(at).symLinkTarget();
    if (op != u"add") {
        t.write_bytes(learner_list_file_name, QByteArray(" 1 \r\n") + sjis(name) + "\r\n");
        t.write_bytes(learner_score_file_name(name), score_bytes("2", 2));
    }
    const auto outside = folder_tree(elsewhere.path());
    const auto before = folder_tree(t.folder());
    QElapsedTimer clock;
    clock.start();

    bool done = false;
    QString kept_as;
    learner_store store;
    store.read(t.folder());
    if (op == u"remove") {
        QCOMPARE(store.names(), QStringList{name});
        done = store.remove(t.folder(), 0);
    } else if (op == u"add") {
        done = store.add(t.folder(), name) == add_outcome::added;
        kept_as = at + ".old";
    } else {
        score_record rec;
        rec.load(t.path(learner_score_file_name(name)));
        done = rec.erase() == file_error::none;
        kept_as = at + ".damaged";
    }
    QVERIFY2(clock.elapsed() < 10000, "a planted file held the program up");
    QCOMPARE(folder_tree(elsewhere.path()), outside);
    QCOMPARE(done, !folder);
    if (folder) {
        QCOMPARE(folder_tree(t.folder()), before);
        return;
    }
    QCOMPARE(entry_at(at), entry_kind::missing);
    QVERIFY(read_answers(at).empty());
    // a link at a pending name is no drill of ours: never read, left as it is
    QCOMPARE(QFileInfo(pending_link).symLinkTarget(), secret);
    if (op == u"remove") {
        QCOMPARE(learner_store().read(t.folder()).names, QStringList());
        QCOMPARE(entry_at(t.path(learner_score_file_name(name))), entry_kind::missing);
        return;
    }
    QCOMPARE(entry_at(kept_as), entry_kind::other);
    QCOMPARE(QFileInfo(kept_as).symLinkTarget(), link);
    if (op == u"add") QCOMPARE(t.read_bytes(learner_score_file_name(name)), QByteArray(" 0 \r\n"));
    else QCOMPARE(t.read_bytes(learner_score_file_name(name)), QByteArray("0\r\n"));
}

// A hand-edited list naming a learner "/../<a folder outside>/victim" (with a
// folder k4 planted so that the path would resolve): removing that learner, one
// by one or all at once, and erasing under that name read, move or delete
// nothing outside, neither the score file nor the answer record there.
void tst_bad_files::hostile_name_reaches_nothing_outside()
{
    QTemporaryDir elsewhere;
    test_program t;
    QVERIFY(QDir(t.folder()).mkpath("k4"));
    const QString name = "/../" + QDir(t.folder()).relativeFilePath(elsewhere.path()) + "/victim";
    for (const QString& f : {learner_score_file_name(name), learner_answer_file_name(name)}) {
        QFile out(t.path(f));
        QVERIFY2(out.open(QIODevice::WriteOnly), "the planted path does not resolve outside");
        out.write(f.endsWith(u".dat") ? score_bytes("2", 2) : QByteArray("\"fudemaru4 answers\",1\r\n0\r\n0\r\n"));
    }
    QVERIFY(QFileInfo::exists(elsewhere.path() + "/victim.kot"));
    const auto outside = folder_tree(elsewhere.path());
    for (int all = 0; all < 2; ++all) {
        t.write_bytes(learner_list_file_name, QByteArray(" 1 \r\n") + sjis(name) + "\r\n");
        learner_store store;
        QCOMPARE(store.read(t.folder()).names, QStringList{name});
        QVERIFY(all ? store.remove_all(t.folder()) : store.remove(t.folder(), 0));
        QCOMPARE(learner_store().read(t.folder()).names, QStringList());
        QCOMPARE(folder_tree(elsewhere.path()), outside);
    }
    t.st.kojin = true;
    t.st.namae = name;
    score_record rec;
    rec.load(current_score_file(t.st, t.folder()));
    QVERIFY(rec.erase() != file_error::none);
    QVERIFY(current_answer_file(t.st, t.folder()).isEmpty());
    QCOMPARE(folder_tree(elsewhere.path()), outside);
}

FUDEMARU_TEST_MAIN(tst_bad_files)
#include "tst_bad_files.moc"
