// The order Tab takes through each screen, pressed as a pupil presses it: the
// chains the forms set, and the order the controls were made in where they set none.
#include "cover/frmhyosi.h"
#include "editor/frmmondai.h"
#include "results/frmkekka.h"
#include "results/frmsiyousya.h"
#include "support/controls.h"
#include "support/fakes.h"
#include "support/test_main.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <memory>

class tst_tab_order : public QObject {
    Q_OBJECT
private slots:
    void tab_and_back_tab_data();
    void tab_and_back_tab();
};

namespace {
std::unique_ptr<QWidget> open_screen(test_program& t, const QString& name)
{
    if (name == "cover") {
        t.st.seiseki_siyou = true;  // its two buttons are shown
        auto f = std::make_unique<frmhyosi>(t.app);
        f->Form_Load();
        return f;
    }
    if (name == "editor") {
        QDir(t.folder()).mkdir("sets");
        t.st.hozon_basyo = t.path("sets");
        auto f = std::make_unique<frmmondai>(t.app);
        f->Form_Load();
        return f;
    }
    if (name == "learners") {
        t.write_bytes("k4siyou.dat", " 1 \r\n" + sjis(QStringLiteral("たろう")) + "\r\n");
        t.write_bytes("k4たろう.dat", " 0 \r\n");
        auto f = std::make_unique<frmsiyousya>(t.app);
        f->Form_Load();
        return f;
    }
    auto f = std::make_unique<frmkekka>(t.app);
    f->Form_Load();
    return f;
}
}

void tst_tab_order::tab_and_back_tab_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QStringList>("after");  // each Tab from `first`, round to `first` again

    // drill, set, then the buttons; Tab enters a set of options at its chosen
    // one, and the start button is greyed until a set is chosen; the review
    // button after the screen's own
    QTest::addRow("cover") << "cover" << "opyomi"
                           << QStringList{"File1", "cmdsiyosya", "cmdseiseki", "cmdmondai", "cmdnigate", "opyomi"};
    // the boxes in reading order, the buttons along the bottom, then よみこむ
    QTest::addRow("editor") << "editor" << "Text1"
                            << QStringList{"Text2", "Text3", "Text4", "cmdtugi", "cmdmodoru", "cmdkesu", "cmdhozon",
                                           "cmdcancel", "cmdyomikomu", "Text1"};
    // no chain set: the order the controls are made in (the name box is hidden)
    QTest::addRow("learners") << "learners" << "Option1"
                              << QStringList{"cmddel", "List1", "Command2", "Option1"};
    // ... and the grid keeps Tab for its cells
    QTest::addRow("grades") << "grades" << "cmdkesu" << QStringList{"cmdok", "txtnamae", "op1(0)", "Grid1", "Grid1"};
}

void tst_tab_order::tab_and_back_tab()
{
    QFETCH(QString, screen);
    QFETCH(QString, first);
    QFETCH(QStringList, after);
    test_program t;
    const std::unique_ptr<QWidget> form = open_screen(t, screen);
    form->show();
    QApplication::setActiveWindow(form.get());
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    control<QWidget>(form, first)->setFocus();
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), first);

    QStringList went;
    for (int i = 0; i < after.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        went << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(went, after);

    // Shift+Tab walks a chain that closes back round
    if (after.last() != first) return;
    QStringList back;
    QStringList expected(after.rbegin() + 1, after.rend());
    expected << first;
    for (int i = 0; i < after.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        back << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(back, expected);
}

FUDEMARU_TEST_MAIN(tst_tab_order)
#include "tst_tab_order.moc"
