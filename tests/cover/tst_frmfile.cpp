/*
 * Works the folder chooser frmfile through its controls and checks what it leaves in two places:
 * hozon_basyo in the shared settings and the bytes of yomisettei.dat in the program folder. A
 * dialog test prepares a test_program, builds the dialog on its app and calls Form_Load, which
 * fills the text field and the lists. Browsing and typing change the text field alone; deciding or
 * restoring writes both places, and leaving in another way writes neither. The last test opens the
 * chooser from the cover and checks that the cover then lists the new folder.
 */
#include "core/settings.h"
#include "cover/frmfile.h"
#include "cover/frmhyosi.h"
#include "support/controls.h"
#include "support/fakes.h"
#include "support/test_main.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

template <typename T>
T* find(QWidget& f, const char* name)
{
    return control<T>(f, name);
}

QStringList folders_listed(frmfile& f)
{
    QStringList out;
    auto* list = find<QListWidget>(f, "Dir1");
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

// Opens an entry of Dir1 by its exact name, which has to be listed at that moment. On failure
// QVERIFY2 by default leaves just this helper, so the calling test goes on with its next line.
void open_folder(frmfile& f, const QString& name)
{
    auto* list = find<QListWidget>(f, "Dir1");
    const auto found = list->findItems(name, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(name));
    // a double click opens a folder
    const QRect r = list->visualItemRect(found.first());
    // Mouse events for a list arrive at its viewport, and visualItemRect() gives viewport
    // coordinates, so both clicks go there and not to the list widget.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

QString text_of(frmfile& f) { return find<QLineEdit>(f, "txthenko")->text(); }

// Not passed through sjis(): the test that uses it compares the file with these same bytes, so the
// encoding plays no part.
const QByteArray old_settings = "\"app_path\",\"ＭＳ 明朝\",#FALSE#,#FALSE#\r\n";

}

class tst_frmfile : public QObject {
    Q_OBJECT
private slots:
    void window_and_controls();
    void drive_list_holds_mounted_folders();
    void opens_on_the_problem_folder_data();
    void opens_on_the_problem_folder();
    void browsing_updates_the_text();
    void decide_takes_the_text_as_typed_data();
    void decide_takes_the_text_as_typed();
    void restore_writes_app_path();
    void cancel_and_close_box_change_nothing_data();
    void cancel_and_close_box_change_nothing();
    void unreadable_drive_asks_for_a_disk_data();
    void unreadable_drive_asks_for_a_disk();
    void cover_lists_the_decided_folder();
};

void tst_frmfile::window_and_controls()
{
    test_program t;
    t.screen.rect = QRect(0, 0, 1024, 768);
    frmfile f(t.app);
    f.Form_Load();
    QCOMPARE(f.windowTitle(), QStringLiteral("ふでまる"));
    QCOMPARE(f.size(), QSize(270, 220));
    QCOMPARE(f.minimumSize(), f.maximumSize());
    // Centred on the screen: 377 from the left and 274 from the top.
    QCOMPARE(f.pos(), QPoint((1024 - 270) / 2, (768 - 220) / 2));
    QVERIFY(!(f.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // A null caption marks the text field and the two lists, for which the position alone is
    // checked; the cast to QPushButton is done for the other entries.
    struct expected { const char* name; QRect at; const char16_t* caption; const char16_t* tip; };
    const expected controls[] = {
        {"txthenko", {0, 8, 257, 25}, nullptr, nullptr},
        {"Drive1", {4, 40, 137, 20}, nullptr, nullptr},
        {"Dir1", {152, 40, 113, 174}, nullptr, nullptr},
        {"cmdhenko", {24, 80, 89, 25}, u"決定", u"問題の保存場所を決定します。"},
        {"CMDCANCEL", {24, 120, 85, 25}, u"やめる", u"やめて元にもどります。"},
        {"cmdmodoru", {24, 160, 89, 25}, u"元に戻す", u"元の保存場所に戻します。"},
    };
    for (const expected& e : controls) {
        QWidget* w = find<QWidget>(f, e.name);
        QCOMPARE(w->geometry(), e.at);
        QVERIFY(f.rect().contains(w->geometry()));
        if (e.caption) {
            auto* b = qobject_cast<QPushButton*>(w);
            QCOMPARE(b->text(), QString::fromUtf16(e.caption));
            QCOMPARE(b->toolTip(), QString::fromUtf16(e.tip));
        }
    }
}

void tst_frmfile::drive_list_holds_mounted_folders()
{
    const QStringList d = frmfile::drives();
    QVERIFY(!d.isEmpty());
    QCOMPARE(d.first(), QStringLiteral("/"));
    // A set drops doubles, so equal sizes mean that no folder is listed twice.
    QCOMPARE(QSet<QString>(d.begin(), d.end()).size(), d.size());
    QStringList rest = d.mid(1);
    QStringList sorted = rest;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(rest, sorted);
    for (const QString& root : d) {
        QVERIFY2(QFileInfo(root).isDir(), qPrintable(root));
        // The prefix test also keeps out file systems mounted below these, such as /dev/shm.
        for (const char* system : {"/proc", "/sys", "/dev"})
            QVERIFY2(!root.startsWith(QLatin1String(system)), qPrintable(root));
    }
}

void tst_frmfile::opens_on_the_problem_folder_data()
{
    QTest::addColumn<QString>("hozon");     // relative to the program folder; "app_path" as it is
    QTest::addColumn<QString>("shown");     // relative to the program folder
    QTest::addColumn<QStringList>("folders");
    QTest::addRow("app_path") << "app_path" << "" << QStringList{"..", "Aki", "class", "fuyu"};
    QTest::addRow("a folder") << "class" << "class" << QStringList{"..", "kumi1"};
    // Neither gone nor deeper exists, so the dialog climbs to class, the nearest folder above them
    // that is there.
    QTest::addRow("a folder that has gone") << "class/gone/deeper" << "class" << QStringList{"..", "kumi1"};
}

void tst_frmfile::opens_on_the_problem_folder()
{
    QFETCH(QString, hozon);
    QFETCH(QString, shown);
    QFETCH(QStringList, folders);
    test_program t;
    QDir d(t.folder());
    for (const char* sub : {"fuyu", "Aki", "class/kumi1"}) d.mkpath(sub);
    // A plain file beside the folders, which must not turn up in the folder list.
    t.write_bytes("notafolder.ka4", "x");
    // The table holds relative paths because the folder of test_program is known only at run time;
    // app_path is a marker and goes in unchanged.
    t.st.hozon_basyo = hozon == u"app_path" ? hozon : t.path(hozon);
    frmfile f(t.app);
    f.Form_Load();
    QCOMPARE(text_of(f), QDir::cleanPath(t.path(shown)));
    QCOMPARE(folders_listed(f), folders);
    // the drive shown is the mounted file system that holds the folder
    const QString root = find<QComboBox>(f, "Drive1")->currentData().toString();
    // The added slash keeps /mnt/a from passing as the parent of /mnt/ab. The root needs its own
    // case, since "/" with a slash added would match no ordinary path.
    QVERIFY2(root == u"/" || t.folder().startsWith(root + u'/'), qPrintable(root));
    // nothing is written by just looking
    QVERIFY(!QFile::exists(t.path("yomisettei.dat")));
    // The stored path is not corrected either: class/gone/deeper stays in the settings although
    // class is shown.
    QCOMPARE(t.st.hozon_basyo, hozon == u"app_path" ? hozon : t.path(hozon));
}

void tst_frmfile::browsing_updates_the_text()
{
    test_program t;
    QDir(t.folder()).mkpath("haru/natu");
    frmfile f(t.app);
    f.Form_Load();
    open_folder(f, "haru");
    QCOMPARE(text_of(f), t.path("haru"));
    open_folder(f, "natu");
    QCOMPARE(text_of(f), t.path("haru/natu"));
    QCOMPARE(folders_listed(f), QStringList{".."});
    // Two steps up: from haru/natu to haru, then to the program folder.
    open_folder(f, "..");
    open_folder(f, "..");
    QCOMPARE(text_of(f), t.folder());
    // Enter on a folder opens it too
    auto* list = find<QListWidget>(f, "Dir1");
    list->setCurrentItem(list->findItems("haru", Qt::MatchExactly).first());
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(text_of(f), t.path("haru"));
    QVERIFY(f.result() == 0 && !QFile::exists(t.path("yomisettei.dat")));
}

void tst_frmfile::decide_takes_the_text_as_typed_data()
{
    QTest::addColumn<QString>("typed");  // empty: keep what browsing put there
    QTest::addRow("browsed") << QString();
    QTest::addRow("typed, not existing") << QStringLiteral("/home/sensei/４年２組 もんだい");
    // The blank at the end has to reach the settings and the file; trimming the text would fail
    // this row.
    QTest::addRow("typed with a trailing blank") << QStringLiteral("/tmp/x ");
}

void tst_frmfile::decide_takes_the_text_as_typed()
{
    QFETCH(QString, typed);
    test_program t;
    QDir(t.folder()).mkpath("haru");
    // Name and bold flag differ from the defaults, so the line expected below shows that deciding
    // rewrites the whole record and keeps the font.
    t.st.font_name = QStringLiteral("ＭＳ ゴシック");
    t.st.font_bold = true;
    frmfile f(t.app);
    f.Form_Load();
    open_folder(f, "haru");
    if (!typed.isEmpty()) find<QLineEdit>(f, "txthenko")->setText(typed);
    const QString expected = typed.isEmpty() ? t.path("haru") : typed;
    QTest::mouseClick(find<QPushButton>(f, "cmdhenko"), Qt::LeftButton);
    QCOMPARE(t.st.hozon_basyo, expected);
    QCOMPARE(t.read_bytes("yomisettei.dat"), sjis(u'"' + expected + "\",\"ＭＳ ゴシック\",#TRUE#,#FALSE#\r\n"));
    QCOMPARE(f.result(), int(QDialog::Accepted));
    // the next start of the program reads the same folder
    mkanji2 next;
    // Reads the file into fresh settings, which proves that the writer and read_settings_file
    // agree, also on full-width characters and the trailing blank.
    QCOMPARE(read_settings_file(next, t.folder()), file_error::none);
    QCOMPARE(next.hozon_basyo, expected);
}

void tst_frmfile::restore_writes_app_path()
{
    test_program t;
    QDir(t.folder()).mkpath("haru");
    t.st.hozon_basyo = t.path("haru");
    // Set so that the rewritten line has to carry it: restoring changes the folder and keeps the
    // font fields.
    t.st.font_italic = true;
    frmfile f(t.app);
    f.Form_Load();
    QTest::mouseClick(find<QPushButton>(f, "cmdmodoru"), Qt::LeftButton);
    QCOMPARE(t.st.hozon_basyo, QStringLiteral("app_path"));
    QCOMPARE(t.read_bytes("yomisettei.dat"), sjis("\"app_path\",\"ＭＳ 明朝\",#FALSE#,#TRUE#\r\n"));
    // The marker is stored, not a path; problem_folder() turns it into the program folder when
    // asked.
    QCOMPARE(t.app.problem_folder(), t.folder());
}

void tst_frmfile::cancel_and_close_box_change_nothing_data()
{
    QTest::addColumn<bool>("close_box");
    QTest::addRow("やめる") << false;
    QTest::addRow("close box") << true;
}

void tst_frmfile::cancel_and_close_box_change_nothing()
{
    QFETCH(bool, close_box);
    test_program t;
    QDir(t.folder()).mkpath("haru");
    t.write_bytes("yomisettei.dat", old_settings);
    frmfile f(t.app);
    f.Form_Load();
    // Needed for the check of isVisible() below, which would prove nothing about a window that was
    // never shown.
    f.show();
    open_folder(f, "haru");
    // The folder has been browsed and the text typed over before leaving, so either change
    // slipping into the settings or the file would be seen.
    find<QLineEdit>(f, "txthenko")->setText("/somewhere/else");
    if (close_box)
        f.close();
    else
        QTest::mouseClick(find<QPushButton>(f, "CMDCANCEL"), Qt::LeftButton);
    QVERIFY(!f.isVisible());
    QCOMPARE(f.result(), int(QDialog::Rejected));
    QCOMPARE(t.st.hozon_basyo, QStringLiteral("app_path"));
    QCOMPARE(t.read_bytes("yomisettei.dat"), old_settings);
}

void tst_frmfile::unreadable_drive_asks_for_a_disk_data()
{
    QTest::addColumn<QList<answer>>("answers");
    QTest::addColumn<int>("asked");
    // Each yes tries the drive again, and as it still cannot be read the question returns. The
    // count is therefore the number of yeses plus the final no.
    QTest::addRow("no at once") << QList<answer>{answer::no} << 1;
    QTest::addRow("yes, then no") << QList<answer>{answer::yes, answer::no} << 2;
    QTest::addRow("yes twice, then no") << QList<answer>{answer::yes, answer::yes, answer::no} << 3;
}

void tst_frmfile::unreadable_drive_asks_for_a_disk()
{
    QFETCH(QList<answer>, answers);
    QFETCH(int, asked);
    test_program t;
    QDir(t.folder()).mkpath("haru");
    for (answer a : answers) t.ask.script.push_back(a);
    frmfile f(t.app);
    f.Form_Load();
    // Moves away from the starting folder, so that returning to where the user was can be told
    // from a reset to the program folder.
    open_folder(f, "haru");
    auto* drive = find<QComboBox>(f, "Drive1");
    const int home = drive->currentIndex();
    // a drive whose medium is gone: its root cannot be read
    const QString empty_drive = t.path("no-medium");
    // This path was never created, so reading it fails. It goes in as item data too, which is
    // where the opening test finds the root of a drive.
    drive->addItem(empty_drive, empty_drive);
    // The whole exchange runs inside this call: by the time it returns the scripted answers are
    // used up and the old drive is back, so the checks need no waiting.
    drive->setCurrentIndex(drive->count() - 1);
    QCOMPARE(int(t.ask.shown.size()), asked);
    for (const auto& m : t.ask.shown) {
        QCOMPARE(m.text, QStringLiteral("フロッピーディスクを入れてね。"));
        QCOMPARE(m.title, QStringLiteral("フロッピーがないよ"));
        QCOMPARE(m.kind, buttons::yes_no);
    }
    // back on the program folder's drive, where the pupil had been
    QCOMPARE(drive->currentIndex(), home);
    QCOMPARE(text_of(f), t.path("haru"));
    QCOMPARE(folders_listed(f), QStringList{".."});
    QCOMPARE(t.st.hozon_basyo, QStringLiteral("app_path"));
}

void tst_frmfile::cover_lists_the_decided_folder()
{
    test_program t;
    QDir(t.folder()).mkpath("kumi2");
    t.write_bytes("kumi2/ふゆ.ka4", sjis("0\r\n\"ゆきがふる\",\"雪\",1,2\r\n"));
    t.add_fixture("samples/よみかき１.ka4");
    // The fake navigation runs this during mnumondaihozon_Click, so the decision is already in the
    // settings when the cover lists the folder again.
    t.nav.on_folder_chooser = [&](QWidget* parent) {
        frmfile chooser(t.app, parent);
        chooser.Form_Load();
        open_folder(chooser, "kumi2");
        chooser.cmdhenko_Click();
    };
    frmhyosi cover(t.app);
    cover.Form_Load();
    auto* list = find<QListWidget>(cover, "File1");
    // The set in kumi2 is not listed yet: the cover shows one folder and does not look below it.
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QStringLiteral("よみかき１.ka4"));
    cover.mnumondaihozon_Click();
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QStringLiteral("ふゆ.ka4"));

    // "元に戻す" brings the program folder's sets back
    t.nav.on_folder_chooser = [&](QWidget* parent) {
        frmfile chooser(t.app, parent);
        chooser.Form_Load();
        chooser.cmdmodoru_Click();
    };
    // The pointer in list stays good over both changes, as the cover refills File1 and does not
    // replace the widget.
    cover.mnumondaihozon_Click();
    QCOMPARE(list->item(0)->text(), QStringLiteral("よみかき１.ka4"));
}

FUDEMARU_TEST_MAIN(tst_frmfile)
#include "tst_frmfile.moc"
