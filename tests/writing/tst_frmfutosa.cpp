/*
 * Drives the line-width chooser through real button clicks and checks what it leaves in the shared
 * state: an index from 0 to 4 in futosa, written at the moment of the click. Form_Load has to run
 * before the window is shown or queried, because it sets the starting choice. The tests with
 * exec() queue their clicks first, since that call blocks until the window closes. The app object
 * comes from a test_program, whose st is read back to see the result.
 */
#include "support/fakes.h"
#include "support/controls.h"
#include "support/test_main.h"
#include "writing/frmfutosa.h"

#include <QPushButton>

class tst_frmfutosa : public QObject {
    Q_OBJECT
private slots:
    void opens_at_futsuu_whatever_was_chosen_data();
    void opens_at_futsuu_whatever_was_chosen();
    void each_choice_sets_futosa_at_once_data();
    void each_choice_sets_futosa_at_once();
    void fixed_layout_and_looks();
    void ok_and_the_frame_just_close();
};

void tst_frmfutosa::opens_at_futsuu_whatever_was_chosen_data()
{
    QTest::addColumn<int>("before");
    QTest::addRow("thinnest before") << 0;
    QTest::addRow("thickest before") << 4;
    QTest::addRow("out of range before") << 7;
}

// Form_Load overwrites whatever futosa held. With 7 before, which matches no button, the state
// still becomes 2 and Option3 is the checked one, so a stale value can't leave the group without a
// choice.
void tst_frmfutosa::opens_at_futsuu_whatever_was_chosen()
{
    QFETCH(int, before);
    test_program t;
    t.st.futosa = int16_t(before);
    frmfutosa f(t.app);
    f.Form_Load();
    QCOMPARE(t.st.futosa, int16_t(2));
    for (int i = 0; i < 5; ++i) QCOMPARE(control<QPushButton>(f, QStringLiteral("Option%1").arg(i + 1))->isChecked(), i == 2);
}

void tst_frmfutosa::each_choice_sets_futosa_at_once_data()
{
    // The index is zero-based and the object names count from one, so option 3 belongs to Option4.
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("caption");
    QTest::addRow("Option1") << 0 << u"もっとほそい"_qs;
    QTest::addRow("Option2") << 1 << u"ほそい"_qs;
    QTest::addRow("Option3") << 2 << u"ふつう"_qs;
    QTest::addRow("Option4") << 3 << u"ふとい"_qs;
    QTest::addRow("Option5") << 4 << u"もっとふとい"_qs;
}

void tst_frmfutosa::each_choice_sets_futosa_at_once()
{
    QFETCH(int, option);
    QFETCH(QString, caption);
    test_program t;
    frmfutosa f(t.app);
    f.Form_Load();
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    auto* b = f.findChild<QPushButton*>(QStringLiteral("Option%1").arg(option + 1));
    QVERIFY(b);
    QCOMPARE(b->text(), caption);
    // choose another one first, so that the click really changes something
    QTest::mouseClick(control<QPushButton>(f, QStringLiteral("Option%1").arg(option == 0 ? 4 : 0 + 1)), Qt::LeftButton);
    // Whichever button was pressed first, this click has to replace it in both places: futosa
    // takes the index and the other four buttons come up.
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(t.st.futosa, int16_t(option));
    QVERIFY(f.isVisible());  // a choice does not close the window
    for (int i = 0; i < 5; ++i) QCOMPARE(control<QPushButton>(f, QStringLiteral("Option%1").arg(i + 1))->isChecked(), i == option);
    QTest::mouseClick(b, Qt::LeftButton);  // clicking the pressed one keeps it pressed
    QVERIFY(b->isChecked());
}

void tst_frmfutosa::fixed_layout_and_looks()
{
    test_program t;
    t.screen.rect = QRect(0, 0, 1024, 768);
    frmfutosa f(t.app);
    f.Form_Load();
    QCOMPARE(f.windowTitle(), u"線の太さ"_qs);
    QCOMPARE(f.size(), QSize(164, 230));
    QCOMPARE(f.minimumSize(), f.maximumSize());
    // Centred on the fake screen: x is (1024 - 164) / 2 = 430 and y is (768 - 230) / 2 = 269.
    QCOMPARE(f.pos(), QPoint((1024 - 164) / 2, (768 - 230) / 2));
    QVERIFY(!(f.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(f.windowFlags() & Qt::WindowMaximizeButtonHint));
    for (int i = 0; i < 5; ++i) {
        // Rows are 32 apart but 33 high, so neighbours share one pixel line; Option5 starts at 144
        // and ends before OK at 192.
        QCOMPARE(control<QPushButton>(f, QStringLiteral("Option%1").arg(i + 1))->geometry(), QRect(16, 16 + 32 * i, 129, 33));
        QCOMPARE(control<QPushButton>(f, QStringLiteral("Option%1").arg(i + 1))->font().family(), u"ＭＳ Ｐゴシック"_qs);
        QCOMPARE(control<QPushButton>(f, QStringLiteral("Option%1").arg(i + 1))->font().pointSizeF(), 14.25);
        QVERIFY(control<QPushButton>(f, QStringLiteral("Option%1").arg(i + 1))->font().bold());
        QVERIFY(control<QPushButton>(f, QStringLiteral("Option%1").arg(i + 1))->isCheckable());
        QCOMPARE(control<QPushButton>(f, QStringLiteral("Option%1").arg(i + 1))->palette().color(QPalette::Button), QColor(255, 255, 0));
    }
    QCOMPARE(control<QPushButton>(f, "Command1")->geometry(), QRect(32, 192, 97, 33));
    QCOMPARE(control<QPushButton>(f, "Command1")->text(), u"OK"_qs);
    QCOMPARE(control<QPushButton>(f, "Command1")->font().pointSizeF(), 15.75);
    QVERIFY(control<QPushButton>(f, "Command1")->font().bold());
    QCOMPARE(control<QPushButton>(f, "Command1")->toolTip(), u"太さをえらんだらおしてね"_qs);
    QCOMPARE(f.palette().color(QPalette::Window), QColor(255, 255, 0));
}

void tst_frmfutosa::ok_and_the_frame_just_close()
{
    test_program t;
    {
        frmfutosa f(t.app);
        f.Form_Load();
        // exec() runs its own event loop, so the clicks are queued now and delivered once that
        // loop runs.
        QTimer::singleShot(0, &f, [&] {
            QTest::mouseClick(control<QPushButton>(f, QStringLiteral("Option%1").arg(3 + 1)), Qt::LeftButton);
            QTest::mouseClick(control<QPushButton>(f, "Command1"), Qt::LeftButton);
        });
        f.exec();
        QCOMPARE(t.st.futosa, int16_t(3));
        QVERIFY(!f.isVisible());
    }
    {
        frmfutosa f(t.app);
        f.Form_Load();
        QTimer::singleShot(0, &f, [&] {
            QTest::mouseClick(control<QPushButton>(f, QStringLiteral("Option%1").arg(0 + 1)), Qt::LeftButton);
            // Closing without OK cancels nothing, because futosa was already written by the click.
            f.close();  // as from the frame
        });
        f.exec();
        QCOMPARE(t.st.futosa, int16_t(0));  // the choice stands
    }
}

FUDEMARU_TEST_MAIN(tst_frmfutosa)
#include "tst_frmfutosa.moc"
