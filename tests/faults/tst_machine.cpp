// Faults of the machine: a program folder that is read-only or full, a problem
// folder that vanishes under the cover screen, sound files and a settings file
// that are not there. The program keeps running, says what went wrong in
// plain words, and every file it could not replace stays whole.
#include "core/learners.h"
#include "core/problem_set.h"
#include "core/score_file.h"
#include "core/settings.h"
#include "cover/frmfile.h"
#include "cover/frmhyosi.h"
#include "editor/frmmondai.h"
#include "faulty_folder.h"
#include "platform/fault_notice.h"
#include "platform/fonts.h"
#include "platform/grid.h"
#include "platform/qt_platform.h"
#include "reading/frmkanjiy1.h"
#include "core/score_record.h"
#include "results/frmkekka.h"
#include "results/frmsiyousya.h"
#include "results/frmtokuten.h"
#include "support/fakes.h"
#include "support/controls.h"
#include "support/test_main.h"
#include "writing/frmshosha.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <map>

Q_DECLARE_METATYPE(medium)

namespace {

const QString one_set_name = QStringLiteral("おなじよみ.ka4");

// name -> bytes of every file in the folder
std::map<QString, QByteArray> snapshot(const QString& folder)
{
    std::map<QString, QByteArray> out;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name == u"filler") continue;
        QFile f(QDir(folder).filePath(name));
        out[name] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
    }
    return out;
}

QByteArray score_bytes(int rows)
{
    std::vector<score_row> r;
    for (int i = 0; i < rows; ++i) r.push_back({"ゆき", "26/12/0" + QString::number(i + 1), "４年", "よむ,よみかき１", "90点"});
    record_writer w;
    w.record({int16_t(r.size())});
    for (const auto& row : r)
        for (const QString& f : row.cells()) w.record({f});
    return w.bytes();
}

QByteArray list_bytes(const QStringList& names)
{
    record_writer w;
    w.print(int16_t(names.size()));
    for (const QString& n : names) w.print(n);
    return w.bytes();
}

QByteArray settings_bytes(const QString& folder, const QString& face, bool bold = false, bool italic = false)
{
    record_writer w;
    w.record({folder, face, bold, italic});
    return w.bytes();
}

void add_media_columns()
{
    QTest::addColumn<medium>("kind");
}

void media_rows()
{
    add_media_columns();
    QTest::addRow("read-only folder") << medium::read_only;
    QTest::addRow("full disk") << medium::full;
}

#define MAKE_FAULTY(name, folder)                                              \
    QFETCH(medium, kind);                                                      \
    faulty_folder name(folder, kind);                                          \
    if (!name.unavailable().isEmpty()) QSKIP(qPrintable(name.unavailable()));

#define FAIL_FROM_NOW(name) QVERIFY2(name.fail_from_now(), "the folder could not be made to fail")

shown_message last(const test_program& t)
{
    return t.ask.shown.empty() ? shown_message{} : t.ask.shown.back();
}

}

class tst_machine : public QObject {
    Q_OBJECT
private slots:
    void score_screen_result_not_saved_data() { media_rows(); }
    void score_screen_result_not_saved();
    void damaged_record_not_replaced_data() { media_rows(); }
    void damaged_record_not_replaced();
    void grade_table_ok_and_erase_data() { media_rows(); }
    void grade_table_ok_and_erase();
    void learner_not_added_data() { media_rows(); }
    void learner_not_added();
    void learner_removal_data();
    void learner_removal();
    void font_change_silent_data() { media_rows(); }
    void font_change_silent();
    void folder_choice_not_saved_data();
    void folder_choice_not_saved();
    void editor_save_refused_data() { media_rows(); }
    void editor_save_refused();
    void problem_folder_vanishes_data();
    void problem_folder_vanishes();
    void sounds_missing_data();
    void sounds_missing();
    void settings_file_missing_data();
    void settings_file_missing();
};

// The score screen records the drill while it opens; the folder refuses it.
void tst_machine::score_screen_result_not_saved()
{
    test_program t;
    MAKE_FAULTY(folder, t.folder());
    t.write_bytes(shared_score_file_name, score_bytes(3));
    const auto before = snapshot(t.folder());
    FAIL_FROM_NOW(folder);

    t.st.seiseki_siyou = true;
    t.st.seikai_su = 8;
    t.st.naiyou = QStringLiteral("よむ,おなじよみ");
    t.nav.on_score_table = [&t](QWidget* parent, score_book& r) { return load_score_table(t.app, r, parent); };
    frmtokuten score(t.app);
    score.Form_Load();
    score.show();
    // told once the score screen is on display, not before
    QVERIFY(t.ask.shown.empty());
    QTRY_COMPARE(int(t.ask.shown.size()), 1);
    QCOMPARE(last(t).text, QStringLiteral("せいせきを　ほぞんできませんでした。"));
    QCOMPARE(last(t).title, QStringLiteral("ふでまる"));
    QCOMPARE(last(t).kind, buttons::ok);
    QCOMPARE(snapshot(t.folder()), before);

    // the result is still there for the pupil to see
    QVERIFY(score.record());
    QCOMPARE(score.record()->kaisu(), int16_t(4));
    QVERIFY(control<QPushButton>(score, "cmdkekka")->isVisible());
    QCOMPARE(control<QLabel>(score, "Label2")->text(), QStringLiteral("80"));

    // shown, it holds the result; OK tries again, fails again, says so again; the program goes on
    int shown_rows = -1;
    QTimer::singleShot(0, &score, [&score, &shown_rows] {
        shown_rows = qobject_cast<frmkekka*>(score.grade_table())->kaisu;
        control<QPushButton>(score.grade_table(), "cmdok")->click();
    });
    control<QPushButton>(score, "cmdkekka")->click();
    QCOMPARE(shown_rows, 4);
    QCOMPARE(int(t.ask.shown.size()), 2);
    QCOMPARE(last(t).text, fault_text(fault_notice::score_not_saved));
    QCOMPARE(snapshot(t.folder()), before);
    QVERIFY(score.isVisible());
}

// A record read only in part is copied aside before it is replaced; where no
// copy can be made, it is not replaced at all.
void tst_machine::damaged_record_not_replaced()
{
    test_program t;
    MAKE_FAULTY(folder, t.folder());
    QByteArray damaged = score_bytes(2);
    damaged.replace(0, 1, "5");  // five results announced, two there
    t.write_bytes(shared_score_file_name, damaged);
    const auto before = snapshot(t.folder());
    FAIL_FROM_NOW(folder);

    t.st.seikai_su = 2;
    t.st.naiyou = QStringLiteral("かく,おなじよみ");
    t.st.kiroku_mati = true;
    QWidget score_screen;
    score_screen.show();
    frmkekka table(t.app, &score_screen);
    table.Form_Load();
    QCOMPARE(int(t.ask.shown.size()), 1);
    QCOMPARE(last(t).text, fault_text(fault_notice::score_not_saved));
    QCOMPARE(snapshot(t.folder()), before);
    QCOMPARE(table.kaisu, int16_t(3));
}

// Opened from the cover screen: a new name, then an erase the folder refuses.
void tst_machine::grade_table_ok_and_erase()
{
    test_program t;
    MAKE_FAULTY(folder, t.folder());
    t.write_bytes(shared_score_file_name, score_bytes(2));
    const auto before = snapshot(t.folder());
    FAIL_FROM_NOW(folder);

    QWidget cover;
    cover.show();
    {
        frmkekka table(t.app, &cover);
        table.Form_Load();
        QTimer::singleShot(0, &table, [&table] {
            control<QLineEdit>(table, "txtnamae")->setText(QStringLiteral("そら"));
            control<QPushButton>(table, "cmdok")->click();
        });
        table.exec();
        QCOMPARE(t.ask.texts(), QStringList{fault_text(fault_notice::score_not_saved)});
        QCOMPARE(snapshot(t.folder()), before);
    }
    t.ask.shown.clear();

    frmkekka table(t.app, &cover);
    table.Form_Load();
    t.ask.script = {answer::yes};
    bool open_after_erase = false;
    QTimer::singleShot(0, &table, [&] {
        control<QPushButton>(table, "cmdkesu")->click();
        open_after_erase = table.isVisible();
        table.close();
    });
    table.exec();
    QCOMPARE(t.ask.texts(), (QStringList{"成績を消していいですか。", fault_text(fault_notice::score_not_erased)}));
    QCOMPARE(last(t).title, fault_title());
    // the record is still the record: on screen as in the file
    QVERIFY(open_after_erase);
    QCOMPARE(table.kaisu, int16_t(2));
    QCOMPARE(control<flex_grid>(table, "Grid1")->text(2, 1), QStringLiteral("ゆき"));
    QCOMPARE(snapshot(t.folder()), before);
}

void tst_machine::learner_not_added()
{
    test_program t;
    MAKE_FAULTY(folder, t.folder());
    t.write_bytes(learner_list_file_name, list_bytes({"ゆき"}));
    t.write_bytes(learner_score_file_name("ゆき"), score_bytes(1));
    const auto before = snapshot(t.folder());
    FAIL_FROM_NOW(folder);

    frmsiyousya f(t.app);
    f.Form_Load();
    f.show();
    QSignalSpy closed(&f, &QDialog::finished);
    control<QPushButton>(f, "Option3")->click();
    control<QLineEdit>(f, "Text1")->setText(QStringLiteral("はると"));
    control<QPushButton>(f, "Command2")->click();

    QCOMPARE(t.ask.texts(), QStringList{fault_text(fault_notice::learner_not_saved)});
    QCOMPARE(last(t).title, fault_title());
    QCOMPARE(closed.size(), 0);
    QVERIFY(f.isVisible());
    QCOMPARE(control<QLineEdit>(f, "Text1")->text(), QStringLiteral("はると"));
    QCOMPARE(control<QListWidget>(f, "List1")->count(), 1);
    QCOMPARE(t.st.namae, QString());
    QCOMPARE(snapshot(t.folder()), before);
}

void tst_machine::learner_removal_data()
{
    add_media_columns();
    QTest::addColumn<bool>("all");
    QTest::addColumn<bool>("files_there");
    QTest::addColumn<bool>("removed");
    // a full disk still lets files go, and the list takes the room they leave
    QTest::addRow("one, read-only folder") << medium::read_only << false << true << false;
    QTest::addRow("all, read-only folder") << medium::read_only << true << true << false;
    // nothing to delete, but the list itself cannot be rewritten
    QTest::addRow("one whose file is gone, read-only folder") << medium::read_only << false << false << false;
    QTest::addRow("all whose files are gone, read-only folder") << medium::read_only << true << false << false;
    QTest::addRow("one, full disk") << medium::full << false << true << true;
    QTest::addRow("all, full disk") << medium::full << true << true << true;
}

void tst_machine::learner_removal()
{
    QFETCH(bool, all);
    QFETCH(bool, files_there);
    QFETCH(bool, removed);
    test_program t;
    MAKE_FAULTY(folder, t.folder());
    const QStringList names{"ゆき", "そら"};
    t.write_bytes(learner_list_file_name, list_bytes(names));
    if (files_there)
        for (const QString& n : names) t.write_bytes(learner_score_file_name(n), score_bytes(2));
    const auto before = snapshot(t.folder());
    FAIL_FROM_NOW(folder);

    frmsiyousya f(t.app);
    f.Form_Load();
    f.show();
    t.ask.script = {answer::yes};
    if (all)
        control<QAction>(f, "mnuallclear")->trigger();
    else
        control<QPushButton>(f, "cmddel")->click();  // the first name is selected

    // the screen lists what the list file holds
    const QStringList left = removed ? (all ? QStringList{} : QStringList{"そら"}) : names;
    QStringList shown;
    for (int i = 0; i < control<QListWidget>(f, "List1")->count(); ++i) shown << control<QListWidget>(f, "List1")->item(i)->text();
    QCOMPARE(shown, left);
    QCOMPARE(t.read_bytes(learner_list_file_name), list_bytes(left));
    for (const QString& n : names)
        QCOMPARE(QFile::exists(t.path(learner_score_file_name(n))), files_there && left.contains(n));
    if (removed) {
        QCOMPARE(int(t.ask.shown.size()), 1);
    } else {
        QCOMPARE(t.ask.texts().size(), 2);
        QCOMPARE(last(t).text, fault_text(fault_notice::learner_not_removed));
        QCOMPARE(snapshot(t.folder()), before);
        QVERIFY(f.isVisible());
        // a learner still listed can still be chosen
        if (!all) QCOMPARE(control<QListWidget>(f, "List1")->selectedItems().size(), 1);
    }
}

// The font menu fails silently; the file it could not replace stays whole.
void tst_machine::font_change_silent()
{
    test_program t;
    MAKE_FAULTY(folder, t.folder());
    t.write_bytes(settings_file_name, settings_bytes("app_path", "ＭＳ 明朝"));
    t.add_fixture(one_set_name);
    const auto before = snapshot(t.folder());
    FAIL_FROM_NOW(folder);

    frmhyosi cover(t.app);
    cover.Form_Load();
    cover.show();
    t.dlg.font_answer = font_choice{QStringLiteral("ＭＳ ゴシック"), true, false};
    cover.findChild<QAction*>(QStringLiteral("mnufont"))->trigger();
    QCOMPARE(t.dlg.font_calls, 1);
    QVERIFY(t.ask.shown.empty());
    QCOMPARE(t.st.font_name, QStringLiteral("ＭＳ ゴシック"));
    QVERIFY(t.st.font_bold);
    QCOMPARE(snapshot(t.folder()), before);
    QVERIFY(cover.isVisible());
}

void tst_machine::folder_choice_not_saved_data()
{
    add_media_columns();
    QTest::addColumn<bool>("restore");
    QTest::addRow("decide, read-only folder") << medium::read_only << false;
    QTest::addRow("restore, read-only folder") << medium::read_only << true;
    QTest::addRow("decide, full disk") << medium::full << false;
    QTest::addRow("restore, full disk") << medium::full << true;
}

// The chooser says the choice was not kept; it holds for this run all the same.
void tst_machine::folder_choice_not_saved()
{
    QFETCH(bool, restore);
    test_program t;
    QTemporaryDir sets;
    MAKE_FAULTY(folder, t.folder());
    const QString old_folder = restore ? sets.path() : QStringLiteral("app_path");
    t.st.hozon_basyo = old_folder;
    t.write_bytes(settings_file_name, settings_bytes(old_folder, "ＭＳ 明朝"));
    const auto before = snapshot(t.folder());
    FAIL_FROM_NOW(folder);

    frmfile f(t.app);
    f.Form_Load();
    f.show();
    QSignalSpy closed(&f, &QDialog::finished);
    if (restore) {
        f.findChild<QPushButton*>(QStringLiteral("cmdmodoru"))->click();
    } else {
        f.findChild<QLineEdit*>(QStringLiteral("txthenko"))->setText(sets.path());
        f.findChild<QPushButton*>(QStringLiteral("cmdhenko"))->click();
    }
    QCOMPARE(t.ask.texts(), QStringList{fault_text(fault_notice::settings_not_saved)});
    QCOMPARE(last(t).title, fault_title());
    QCOMPARE(closed.size(), 1);
    QCOMPARE(t.st.hozon_basyo, restore ? QStringLiteral("app_path") : sets.path());
    QCOMPARE(snapshot(t.folder()), before);
}

// A set saved over an older one into a folder that refuses it: the older set
// stays whole and the editor keeps the ten problems for another try.
void tst_machine::editor_save_refused()
{
    test_program t;
    MAKE_FAULTY(folder, t.folder());
    t.add_fixture(QStringLiteral("editor_ten.ka4"));
    t.add_fixture(one_set_name, QStringLiteral("mine.ka4"));
    const auto before = snapshot(t.folder());
    FAIL_FROM_NOW(folder);

    frmmondai f(t.app);
    f.Form_Load();
    f.show();
    t.dlg.open_answer = t.path(QStringLiteral("editor_ten.ka4"));
    control<QPushButton>(f, "cmdyomikomu")->click();
    QCOMPARE(t.st.mondai_su, int16_t(9));
    const mkanji2 loaded = t.st;
    t.dlg.save_answer = t.path(QStringLiteral("mine.ka4"));
    control<QPushButton>(f, "cmdhozon")->click();

    QCOMPARE(t.ask.texts(), QStringList{fault_text(fault_notice::problem_set_not_saved)});
    QCOMPARE(last(t).title, fault_title());
    QCOMPARE(snapshot(t.folder()), before);
    QCOMPARE(t.st.mondai_su, int16_t(9));
    QCOMPARE(t.st.problems, loaded.problems);
    QVERIFY(f.isVisible());
}

void tst_machine::problem_folder_vanishes_data()
{
    QTest::addColumn<QString>("how");
    QTest::addRow("folder removed") << "folder removed";
    QTest::addRow("set removed") << "set removed";
    QTest::addRow("folder renamed") << "folder renamed";
    QTest::addRow("folder replaced by a file") << "folder replaced by a file";
}

// The cover screen lists a folder that then goes: starting says the set cannot
// be read and nothing else happens; the folder chooser opens where it can.
void tst_machine::problem_folder_vanishes()
{
    QFETCH(QString, how);
    test_program t;
    QTemporaryDir outer;
    const QString sets = QDir(outer.path()).filePath(QStringLiteral("もんだい"));
    QVERIFY(QDir().mkpath(sets));
    QVERIFY(QFile::copy(source_path("tests/data/" + one_set_name), QDir(sets).filePath(one_set_name)));
    t.st.hozon_basyo = sets;

    frmhyosi cover(t.app);
    cover.Form_Load();
    cover.show();
    auto* list = cover.findChild<QListWidget*>(QStringLiteral("File1"));
    QCOMPARE(list->count(), 1);
    list->setCurrentRow(0);

    if (how == u"folder removed") QVERIFY(QDir(sets).removeRecursively());
    if (how == u"set removed") QVERIFY(QFile::remove(QDir(sets).filePath(one_set_name)));
    if (how == u"folder renamed") QVERIFY(QDir(outer.path()).rename(QStringLiteral("もんだい"), QStringLiteral("べつ")));
    if (how == u"folder replaced by a file") {
        QVERIFY(QDir(sets).removeRecursively());
        QFile f(sets);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

    const mkanji2 st_before = t.st;
    cover.findChild<QPushButton*>(QStringLiteral("cmdok"))->click();
    QCOMPARE(t.ask.texts(), QStringList{"この問題は読み込めません。"});
    QCOMPARE(last(t).title, QStringLiteral("エラー"));
    QVERIFY(t.nav.calls.isEmpty());
    QVERIFY(cover.isVisible());
    QCOMPARE(t.st.naiyou, st_before.naiyou);
    // the writing drill meets the same
    cover.findChild<QPushButton*>(QStringLiteral("opkaki"))->click();
    cover.findChild<QPushButton*>(QStringLiteral("cmdok"))->click();
    QCOMPARE(int(t.ask.shown.size()), 2);
    QVERIFY(t.nav.calls.isEmpty());

    // the folder chooser opens on the nearest folder still there, and after
    // "やめる" the list shows what the folder now holds
    QString chooser_shows;
    t.nav.on_folder_chooser = [&](QWidget* parent) {
        frmfile f(t.app, parent);
        f.Form_Load();
        chooser_shows = f.findChild<QLineEdit*>(QStringLiteral("txthenko"))->text();
        f.findChild<QPushButton*>(QStringLiteral("CMDCANCEL"))->click();
    };
    cover.findChild<QAction*>(QStringLiteral("mnumondaihozon"))->trigger();
    QCOMPARE(t.nav.calls, QStringList{"folder_chooser"});
    QCOMPARE(chooser_shows, how == u"set removed" ? sets : outer.path());
    QCOMPARE(list->count(), 0);
    QCOMPARE(t.st.hozon_basyo, sets);
}

void tst_machine::sounds_missing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("writing");
    for (const bool writing : {false, true}) {
        const char* drill = writing ? "writing" : "reading";
        QTest::addRow("%s, no sound files", drill) << "missing" << writing;
        QTest::addRow("%s, empty files", drill) << "empty" << writing;
        QTest::addRow("%s, not waves", drill) << "garbage" << writing;
        QTest::addRow("%s, folders of those names", drill) << "folders" << writing;
    }
}

// The real sound layer meets sound files that are not there or not sounds:
// the drill plays on to its score screen.
void tst_machine::sounds_missing()
{
    QFETCH(QString, how);
    QFETCH(bool, writing);
    test_program t;
    for (const char* name : {"seikai.wav", "matigai.wav"}) {
        if (how == u"empty") t.write_bytes(name, QByteArray());
        if (how == u"garbage") t.write_bytes(name, QByteArray("RIFF\x10\0\0\0WAVEjunk", 16) + QByteArray(300, '\x7f'));
        if (how == u"folders") QVERIFY(QDir(t.folder()).mkdir(name));
    }
    t.add_fixture(one_set_name);
    qt_sound real;
    program app{t.st, t.folder(), platform{t.ask, t.dlg, real, t.screen, t.rnd, t.clock}, t.nav};
    app.pause = std::chrono::milliseconds(0);
    t.st.kakimode = writing;
    t.st.oto = true;
    QCOMPARE(load_for_drill(t.st, t.folder(), one_set_name), file_error::none);

    if (writing) {
        frmshosha d(app);
        d.Form_Load();
        d.show();
        // the tenth Next asks whether to look at the answers: No goes to the score
        t.ask.script = {answer::no};
        for (int q = 0; q < 10; ++q) {
            d.cmdtasikame_Click();
            q % 2 ? d.cmdbatu_Click() : d.cmdmaru_Click();
            QCoreApplication::processEvents();
            d.cmdtugi_Click();
        }
        QVERIFY(t.ask.script.empty());
    } else {
        frmkanjiy1 d(app);
        d.Form_Load();
        d.show();
        for (int q = 0; q < 10; ++q) {
            control<QLineEdit>(d, "txtkana")->setText(q % 2 ? QStringLiteral("かは") : QStringLiteral("かわ"));
            d.cmdtasikame_Click();
            QTRY_VERIFY(!d.marking() || !d.isVisible());
        }
    }
    QCOMPARE(t.nav.calls, QStringList{"score"});
    QCOMPARE(t.st.seikai_su, int16_t(5));
}

void tst_machine::settings_file_missing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addRow("missing") << "missing";
    QTest::addRow("a folder of that name") << "folder";
    QTest::addRow("empty") << "empty";
}

// Start-up without its settings file (and without a stored switch) falls back
// to the program folder and the default font; the first font change writes a
// whole new file.
void tst_machine::settings_file_missing()
{
    QFETCH(QString, how);
    test_program t;
    if (how == u"folder") QVERIFY(QDir(t.folder()).mkdir(settings_file_name));
    if (how == u"empty") t.write_bytes(settings_file_name, QByteArray());
    t.add_fixture(one_set_name);
    {
        QSettings store(QStringLiteral("morinoapri"), QString());
        store.clear();
        store.sync();
    }
    t.st = mkanji2{};
    read_settings_file(t.st, t.folder());
    settei_yomi(t.st);
    QCOMPARE(t.st.hozon_basyo, QStringLiteral("app_path"));
    QCOMPARE(t.st.font_name, default_drill_font);
    QVERIFY(!t.st.seiseki_siyou);

    frmhyosi cover(t.app);
    cover.Form_Load();
    cover.show();
    auto* list = cover.findChild<QListWidget*>(QStringLiteral("File1"));
    QCOMPARE(list->count(), 1);
    QVERIFY(!cover.findChild<QPushButton*>(QStringLiteral("cmdseiseki"))->isVisible());
    QVERIFY(t.ask.shown.empty());

    t.dlg.font_answer = font_choice{QStringLiteral("ＭＳ ゴシック"), false, true};
    cover.findChild<QAction*>(QStringLiteral("mnufont"))->trigger();
    if (how == u"folder") {
        // nothing can replace a folder; silently, as the font menu fails
        QVERIFY(QFileInfo(t.path(settings_file_name)).isDir());
    } else {
        QCOMPARE(t.read_bytes(settings_file_name), settings_bytes("app_path", "ＭＳ ゴシック", false, true));
    }
    QVERIFY(t.ask.shown.empty());
}

int main(int argc, char** argv)
{
    // before any thread starts: mounts made by this test stay its own
    enter_private_mounts();
    QTemporaryDir home;
    use_test_environment(home);
    QApplication app(argc, argv);
    install_font_substitutes();
    install_japanese_translation();
    tst_machine tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_machine.moc"
