// The editor with the real message boxes and file dialogs: each test finds the
// modal window the editor opened and answers it as a teacher would.
#include "editor/frmmondai.h"
#include "platform/qt_platform.h"
#include "support/fakes.h"
#include "support/controls.h"
#include "support/modal.h"
#include "support/test_main.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

void type_into(QWidget* box, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(box)) line->clear();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) plain->clear();
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(box, &e);
}

// As a teacher does it: the name in the dialog's name box, then accept.
void answer_name(QFileDialog* d, const QString& name)
{
    auto* edit = d->findChild<QLineEdit*>("fileNameEdit");
    // a file picked earlier in the list would win over the typed name; with
    // no window activation offscreen the name box cannot clear it itself
    if (auto* list = d->findChild<QAbstractItemView*>("listView")) list->clearSelection();
    edit->setText(name);
    // what Enter in the name box does; a key press would race the completer,
    // whose suggestions pop up late on a slow machine and take the Enter
    QMetaObject::invokeMethod(d, "accept");
}

void type_ten(frmmondai& f, const QString& first)
{
    for (int i = 0; i < 10; ++i) {
        type_into(control<QPlainTextEdit>(f, "Text1"), i == 0 ? first : QString("もんだい%1").arg(QChar(u'０' + i)));
        type_into(control<QLineEdit>(f, "Text2"), "問");
        type_into(control<QLineEdit>(f, "Text3"), "5");
        type_into(control<QLineEdit>(f, "Text4"), "3");
        if (i < 9) QTest::mouseClick(control<QPushButton>(f, "cmdtugi"), Qt::LeftButton);
    }
}

// The editor on the real dialogs and message boxes; the rest stays fake.
struct real_editor {
    test_program t;
    qt_prompts ask;
    qt_dialogs dlg;
    program app{t.st, t.folder(), platform{ask, dlg, t.snd, t.screen, t.rnd, t.clock}, t.nav};
    frmmondai f{app};
    bool missed = false;
    // a modal window nobody answers is closed, so that a fault fails the test instead of hanging it
    QTimer guard;
    QPointer<QWidget> last_modal;
    QElapsedTimer modal_since;
    real_editor()
    {
        QObject::connect(&guard, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal != last_modal) {
                last_modal = modal;
                modal_since.start();
            } else if (modal && modal_since.elapsed() > 15000) {
                missed = true;
                modal->close();
            }
        });
        guard.start(100);
        QDir(t.folder()).mkdir("sets");
        t.st.hozon_basyo = t.path("sets");
        f.Form_Load();
        f.show();
    }
};

QString message_text(QMessageBox* box)
{
    return box->text();
}

}

class tst_real_dialogs : public QObject {
    Q_OBJECT
private slots:
    void save_dialog_asks_before_replacing();
    void open_dialog_and_its_failure();
    void delete_question_and_explanation();
    void too_few_problems();
};

void tst_real_dialogs::save_dialog_asks_before_replacing()
{
    real_editor e;
    e.t.write_bytes("sets/old.ka4", "earlier set");
    type_ten(e.f, "ふるいのをけす");

    QStringList seen;
    // first the teacher picks the existing name and says No to replacing it,
    // then picks a new name
    when_shown<QFileDialog>([&](QFileDialog* d) {
        seen << QDir(d->directory().absolutePath()).canonicalPath();
        seen << d->nameFilters().join(";;") << d->defaultSuffix();
        seen << QString::number(d->acceptMode() == QFileDialog::AcceptSave);
        seen << d->findChild<QLineEdit*>("fileNameEdit")->text();
        when_shown<QMessageBox>([&](QMessageBox* box) {
            seen << message_text(box);
            box->button(QMessageBox::No)->click();
            when_shown<QFileDialog>([&](QFileDialog* again) {
                answer_name(again, "new");
            }, e.missed);
        }, e.missed);
        answer_name(d, "old");
    }, e.missed);
    QTest::mouseClick(control<QPushButton>(e.f, "cmdhozon"), Qt::LeftButton);
    QVERIFY(!e.missed);
    QCOMPARE(seen.size(), 6);
    QCOMPARE(seen[0], QDir(e.t.path("sets")).canonicalPath());
    QCOMPARE(seen[1], QString("漢字問題４年 (*.ka4)"));
    QCOMPARE(seen[2], QString("ka4"));
    QCOMPARE(seen[3], QString("1"));
    QCOMPARE(seen[4], QString());
    QVERIFY2(seen[5].contains("old.ka4"), qPrintable(seen[5]));
    QCOMPARE(e.t.read_bytes("sets/old.ka4"), QByteArray("earlier set"));
    const QByteArray written = e.t.read_bytes("sets/new.ka4");
    QVERIFY(written.startsWith(sjis("9\r\n\"ふるいのをけす\",\"問\",5,3\r\n")));
    QCOMPARE(written.count("\r\n"), 11);
    QCOMPARE(control<QLabel>(e.f, "Label2")->text(), QString());  // emptied after the save

    // a second set under the old name, this time replacing it
    type_ten(e.f, "あたらしいの");
    when_shown<QFileDialog>([&](QFileDialog* d) {
        when_shown<QMessageBox>([&](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); }, e.missed);
        answer_name(d, "old.ka4");
    }, e.missed);
    QTest::mouseClick(control<QPushButton>(e.f, "cmdhozon"), Qt::LeftButton);
    QVERIFY(!e.missed);
    QVERIFY(e.t.read_bytes("sets/old.ka4").startsWith(sjis("9\r\n\"あたらしいの\",")));

    // cancelling the dialog writes nothing and still empties the editor
    type_ten(e.f, "やめておく");
    when_shown<QFileDialog>([&](QFileDialog* d) { d->reject(); }, e.missed);
    QTest::mouseClick(control<QPushButton>(e.f, "cmdhozon"), Qt::LeftButton);
    QVERIFY(!e.missed);
    QCOMPARE(QDir(e.t.path("sets")).entryList(QDir::Files), (QStringList{"new.ka4", "old.ka4"}));
    QCOMPARE(e.t.st.mondai_su, int16_t(0));
    QCOMPARE(control<QPlainTextEdit>(e.f, "Text1")->toPlainText(), QString());
}

void tst_real_dialogs::open_dialog_and_its_failure()
{
    real_editor e;
    e.t.add_fixture("editor_five.kam");
    QStringList seen;
    when_shown<QFileDialog>([&](QFileDialog* d) {
        seen << QDir(d->directory().absolutePath()).canonicalPath();
        seen << d->nameFilters().join(";;");
        seen << d->findChild<QLineEdit*>("fileNameEdit")->text();
        d->selectNameFilter(d->nameFilters().value(1));
        answer_name(d, e.t.path("editor_five.kam"));
    }, e.missed);
    QTest::mouseClick(control<QPushButton>(e.f, "cmdyomikomu"), Qt::LeftButton);
    QVERIFY(!e.missed);
    QCOMPARE(seen, (QStringList{QDir(e.t.folder()).canonicalPath(),
                                "漢字問題４年 (*.ka4);;漢字問題ファイル (*.kam)", QString()}));
    QCOMPARE(control<QLabel>(e.f, "Label1")->text(), QString("第1問"));
    QCOMPARE(control<QPlainTextEdit>(e.f, "Text1")->toPlainText(), QString("めがいたい"));

    // cancelled: the message box, answered with its one button
    when_shown<QFileDialog>([](QFileDialog* d) { d->reject(); }, e.missed);
    when_shown<QMessageBox>([&](QMessageBox* box) {
        seen = QStringList{box->windowTitle(), box->text(), QString::number(box->buttons().size()),
                           QString::number(box->icon() == QMessageBox::NoIcon)};
        box->buttons().first()->click();
    }, e.missed);
    QTest::mouseClick(control<QPushButton>(e.f, "cmdyomikomu"), Qt::LeftButton);
    QVERIFY(!e.missed);
    QCOMPARE(seen, (QStringList{"エラー", "この問題は読み込めません。", "1", "1"}));
    QVERIFY(!e.f.loaded_from_file());
    QCOMPARE(control<QPlainTextEdit>(e.f, "Text1")->toPlainText(), QString("めがいたい"));
}

void tst_real_dialogs::delete_question_and_explanation()
{
    real_editor e;
    type_into(control<QPlainTextEdit>(e.f, "Text1"), "かわ");
    QTest::mouseClick(control<QPushButton>(e.f, "cmdtugi"), Qt::LeftButton);
    type_into(control<QPlainTextEdit>(e.f, "Text1"), "やま");
    QTest::mouseClick(control<QPushButton>(e.f, "cmdtugi"), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>(e.f, "cmdmodoru"), Qt::LeftButton);  // the second of three

    QStringList seen;
    auto answer_with = [&](QMessageBox::StandardButton which) {
        when_shown<QMessageBox>([&, which](QMessageBox* box) {
            seen << box->windowTitle() << box->text();
            seen << QString::number(box->standardButtons() == (QMessageBox::Yes | QMessageBox::No));
            seen << box->button(QMessageBox::Yes)->text();
            box->button(which)->click();
        }, e.missed);
    };
    answer_with(QMessageBox::No);
    QTest::mouseClick(control<QPushButton>(e.f, "cmdkesu"), Qt::LeftButton);
    QVERIFY(!e.missed);
    QCOMPARE(seen, (QStringList{"問題の削除", "この問題を消していいですか。もどすことはできません。", "1",
                                "はい(&Y)"}));
    QCOMPARE(e.t.st.problems[1].mondai, QString("やま"));
    answer_with(QMessageBox::Yes);
    QTest::mouseClick(control<QPushButton>(e.f, "cmdkesu"), Qt::LeftButton);
    QVERIFY(!e.missed);
    QVERIFY(e.t.st.problems[1].mondai.isEmpty());
    QCOMPARE(control<QLabel>(e.f, "Label2")->text(), QString("全部で 2 問です。"));

    // the explanation: carriage returns become line breaks on screen
    when_shown<QMessageBox>([&](QMessageBox* box) {
        seen = QStringList{box->windowTitle(), box->text()};
        box->buttons().first()->click();
    }, e.missed);
    control<QAction>(e.f, "mnusetumei")->trigger();
    QVERIFY(!e.missed);
    QCOMPARE(seen[0], QString("読んでね"));
    QCOMPARE(seen[1].split('\n'),
             (QStringList{"位置と文字数を入れると、その部分が", "赤く色が変わります。", "",
                          "位置--漢字に変えたい部分が、前から何文字目か。", "　　　先頭なら１です。", "",
                          "文字数--読み仮名の文字数です。", "　　　　「かわ」は、２です。"}));
}

void tst_real_dialogs::too_few_problems()
{
    real_editor e;
    QStringList seen;
    when_shown<QMessageBox>([&](QMessageBox* box) {
        seen << box->windowTitle() << box->text() << QString::number(box->standardButtons() == QMessageBox::Ok);
        box->button(QMessageBox::Ok)->click();
    }, e.missed);
    QTest::mouseClick(control<QPushButton>(e.f, "cmdhozon"), Qt::LeftButton);
    QVERIFY(!e.missed);
    QCOMPARE(seen, (QStringList{"問題数がたりません。", "問題は１０問必ず作成してください。", "1"}));
}

FUDEMARU_TEST_MAIN(tst_real_dialogs)
#include "tst_real_dialogs.moc"
