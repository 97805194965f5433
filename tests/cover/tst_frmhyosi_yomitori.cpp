// The teacher's switch for the writing drill's second opinion on the cover screen.
#include "cover/frmhyosi.h"
#include "support/fakes.h"
#include "support/test_main.h"

#include <QAction>
#include <QMenu>

class tst_frmhyosi_yomitori : public QObject {
    Q_OBJECT
private slots:
    void switch_after_the_options();
    void nothing_without_the_recognizer();
};

void tst_frmhyosi_yomitori::switch_after_the_options()
{
    test_program t;
    t.keep_in_memory();
    // Declared before the form, so it is destroyed after it and the pointer in t.app.reader stays
    // valid for the form's whole life.
    fake_handwriting reader;
    t.app.reader = &reader;
    frmhyosi f(t.app);
    f.Form_Load();
    auto* options = f.findChild<QMenu*>(QStringLiteral("mnuoption"));
    auto* item = f.findChild<QAction*>(QStringLiteral("mnuyomitori"));
    QVERIFY(options && item);
    // after the menu's own items
    const QList<QAction*> all = options->actions();
    QCOMPARE(all.last(), item);
    // With n actions the switch sits at n - 1 and mnufont at n - 3, so exactly one action stands
    // between them.
    QCOMPARE(all.at(all.size() - 3)->objectName(), QStringLiteral("mnufont"));
    // Emitting the signal by hand runs the menu's opening code without popping it up.
    emit options->aboutToShow();
    QVERIFY(item->isVisible());
    QVERIFY(item->isChecked());  // on by default
    item->trigger();
    QVERIFY(!item->isChecked());
    QCOMPARE(t.memory.saved.yomitori_switch, std::optional<bool>(false));
    // A second opening must not bring the tick back after the teacher took it off.
    emit options->aboutToShow();
    QVERIFY(!item->isChecked());
}

void tst_frmhyosi_yomitori::nothing_without_the_recognizer()
{
    test_program t;
    fake_handwriting reader;
    reader.present = false;
    t.app.reader = &reader;
    frmhyosi f(t.app);
    f.Form_Load();
    auto* options = f.findChild<QMenu*>(QStringLiteral("mnuoption"));
    emit options->aboutToShow();
    int visible = 0;
    // isVisible() adds 1 or 0, so hidden actions stay in the list but not in the count.
    for (QAction* a : options->actions()) visible += a->isVisible();
    QCOMPARE(visible, 3);  // 問題の保存場所について, the line, フォントの変更
    // A recognizer that is set but not present leaves the item hidden; with none set it is not
    // created.
    QVERIFY(!f.findChild<QAction*>(QStringLiteral("mnuyomitori"))->isVisible());

    test_program plain;  // no recognizer at all: no item
    frmhyosi g(plain.app);
    QVERIFY(!g.findChild<QAction*>(QStringLiteral("mnuyomitori")));
}

FUDEMARU_TEST_MAIN(tst_frmhyosi_yomitori)
#include "tst_frmhyosi_yomitori.moc"
