// The progress graph as drawn, and the ways to the teacher's tools: the 先生
// menus of the cover screen and of the grade table, after their own menus.
#include "cover/frmhyosi.h"
#include "results/frmkekka.h"
#include "recording_tools.h"
#include "support/fakes.h"
#include "support/controls.h"
#include "support/test_main.h"
#include "teacher/graph_window.h"
#include "teacher/tools_api.h"

#include <QAction>
#include <QListWidget>
#include <QMenuBar>

namespace {


score_row row(const QString& content, const QString& points, int day = 1)
{
    return {"", QString("26/12/%1").arg(day, 2, 10, QChar('0')), "４年", content, points};
}

QStringList menu_titles(QMenuBar* bar)
{
    QStringList out;
    for (QAction* a : bar->actions()) out << a->text();
    return out;
}

bool near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 60;
}

// Some pixel of this colour within a few pixels of the point.
bool colour_near(const QImage& img, QPointF at, const QColor& c, int reach = 2)
{
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (near(img.pixelColor(int(at.x()) + dx, int(at.y()) + dy), c)) return true;
    return false;
}

}

class tst_graph_and_menus : public QObject {
    Q_OBJECT
private slots:
    void graph_draws_each_drill();
    void graph_of_no_drills();
    void cover_menu();
    void grade_table_menu();
    void without_the_module();
    void a_module_of_another_version_is_refused();
};

void tst_graph_and_menus::graph_draws_each_drill()
{
    const std::vector<score_row> rows = {row("よむ,a", "30点", 1), row("かく,a", "90点", 1), row("よむ,a", "100点", 2),
                                         row("かく,a", "0点", 3), row("手で書いた", "50点", 4)};
    graph_window w("たろう", rows);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QString("たろう　せいせきの　グラフ"));
    graph_view* g = w.graph;
    const QImage img = g->grab().toImage();
    const auto& pts = g->points();
    QCOMPARE(int(pts.size()), 5);

    // each drill at its place, in the colour of its kind; higher points higher up
    for (const progress_point& p : pts)
        QVERIFY2(colour_near(img, g->place(p.index, p.points), graph_view::colour(p.kind)), qPrintable(QString::number(p.index)));
    QVERIFY(g->place(2, 100).y() < g->place(0, 30).y());
    QVERIFY(g->place(1, 90).x() < g->place(2, 100).x());
    QCOMPARE(g->place(3, 0).y(), g->plot_area().bottom());
    // the reading colour does not stand where only a writing drill is
    QVERIFY(!colour_near(img, g->place(1, 90), graph_view::colour(drill_kind::reading), 1));
    // the average of the last ten (here all five: 54) along its broad line
    const double y54 = g->plot_area().bottom() - g->plot_area().height() * 0.54;
    QVERIFY(colour_near(img, QPointF(g->place(4, 0).x(), y54), graph_view::average_colour(), 3));

    // nothing, the unit 点 above the numbers included, within 8 pixels of the window's left edge
    const QImage whole = w.grab().toImage();
    int leftmost = whole.width(), unit_left = whole.width();
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x)
            if (qGray(whole.pixelColor(x, y).rgb()) < 200) {
                leftmost = std::min(leftmost, x);
                if (y < g->plot_area().top() - 4) unit_left = std::min(unit_left, x);
            }
    QVERIFY2(leftmost >= 8, qPrintable(QString::number(leftmost)));
    QVERIFY(unit_left < g->plot_area().left());  // the unit is drawn, left of the plot
}

void tst_graph_and_menus::graph_of_no_drills()
{
    graph_window w("はなこ", {row("よむ,a", "たくさん")});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QImage img = w.graph->grab().toImage();
    int coloured = 0, dark_middle = 0;
    const QRectF mid = w.graph->plot_area().adjusted(100, 60, -100, -60);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (std::abs(c.red() - c.blue()) > 60 || std::abs(c.green() - c.blue()) > 60) ++coloured;
            if (mid.contains(x, y) && qGray(c.rgb()) < 100) ++dark_middle;
        }
    QCOMPARE(coloured, 0);        // no line, no point, no legend
    QVERIFY(dark_middle > 50);    // but the words saying there is nothing yet
}

void tst_graph_and_menus::cover_menu()
{
    test_program t;
    recording_tools tools;
    t.app.teacher = &tools;
    t.st.hozon_basyo = app_path_word;
    t.add_fixture("samples/よみかき１.ka4");
    frmhyosi f(t.app);
    f.Form_Load();
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(menu_titles(f.menuBar()),
             (QStringList{"えらぶ(&F)", "成績表の使用について", "オプション", "先生"}));
    QAction* pdf = f.findChild<QAction*>("mnupdf");
    QAction* print = f.findChild<QAction*>("mnupurinto");
    QAction* cls = f.findChild<QAction*>("mnukurasu");
    QVERIFY(pdf && print && cls);

    // nothing chosen in the list: the open dialog asks for a set; cancelled, nothing happens
    pdf->trigger();
    QCOMPARE(t.dlg.open_calls, 1);
    QCOMPARE(t.dlg.last_filter, QString("漢字問題４年|*.ka4|漢字問題ファイル|*.kam"));
    QVERIFY(tools.calls.isEmpty());
    t.dlg.open_answer = t.path("elsewhere.kam");
    print->trigger();
    QCOMPARE(tools.calls, QStringList{"print elsewhere.kam"});

    // the set chosen in the list
    auto* list = f.findChild<QListWidget*>("File1");
    list->setCurrentRow(0);
    pdf->trigger();
    print->trigger();
    QCOMPARE(t.dlg.open_calls, 2);
    QCOMPARE(tools.calls.mid(1), (QStringList{"save よみかき１.ka4", "print よみかき１.ka4"}));
    cls->trigger();
    QCOMPARE(tools.calls.last(), QString("class"));
    // the drill's own state is left alone
    QVERIFY(t.nav.calls.isEmpty());
    QCOMPARE(t.st.problems[0].mondai, QString());
}

void tst_graph_and_menus::grade_table_menu()
{
    test_program t;
    recording_tools tools;
    t.app.teacher = &tools;
    t.st.kojin = true;
    t.st.namae = "たろう";
    t.write_bytes("k4たろう.dat", sjis("2\r\n\"たろう\"\r\n\"26/12/01\"\r\n\"４年\"\r\n\"よむ,a\"\r\n\"80点\"\r\n"
                                       "\"たろう\"\r\n\"26/12/02\"\r\n\"４年\"\r\n\"かく,a\"\r\n\"60点\"\r\n"));
    const QByteArray before = t.read_bytes("k4たろう.dat");
    frmkekka k(t.app);
    k.Form_Load();
    QCOMPARE(menu_titles(control<QMenuBar>(k, "menu_bar")), (QStringList{"えらぶ(&F)", "つかいかた(&H)", "先生"}));
    control<QAction>(k, "mnugurafu")->trigger();
    QCOMPARE(tools.calls, QStringList{"graph たろう"});
    QCOMPARE(int(tools.rows.size()), 2);
    QCOMPARE(tools.rows[1], (score_row{"たろう", "26/12/02", "４年", "かく,a", "60点"}));
    control<QAction>(k, "mnucsv")->trigger();
    QCOMPARE(tools.calls.last(), QString("record たろう"));
    QCOMPARE(int(tools.rows.size()), 2);
    control<QAction>(k, "mnukurasu")->trigger();
    QCOMPARE(tools.calls.last(), QString("class"));
    QCOMPARE(t.read_bytes("k4たろう.dat"), before);

    t.st.kojin = false;
    t.st.namae.clear();
    frmkekka shared(t.app);
    shared.Form_Load();
    control<QAction>(shared, "mnugurafu")->trigger();
    QCOMPARE(tools.calls.last(), QString("graph みんなで"));
    QVERIFY(tools.rows.empty());
}

// No module beside the executable (as beside this test): the teacher is told,
// once per try, and nothing else happens.
void tst_graph_and_menus::without_the_module()
{
    test_program t;
    frmhyosi f(t.app);
    f.Form_Load();
    f.findChild<QAction*>("mnukurasu")->trigger();
    QCOMPARE(t.ask.texts(), QStringList{"先生の道具が見つかりません。"});
    QVERIFY(!t.app.teacher);
    t.dlg.open_answer = t.path("a.ka4");
    f.findChild<QAction*>("mnupdf")->trigger();
    QCOMPARE(t.ask.shown.size(), size_t(2));
    QVERIFY(t.nav.calls.isEmpty());
}

// A module left from another version is named and never run (its code stops the
// test if it is); the program goes on without the tools.
void tst_graph_and_menus::a_module_of_another_version_is_refused()
{
    test_program t;
    t.app.modules = QStringLiteral(FUDEMARU_OTHER_VERSION_MODULE_DIR);
    frmhyosi f(t.app);
    f.Form_Load();
    f.findChild<QAction*>("mnukurasu")->trigger();
    const QString module = t.app.modules + QStringLiteral("/libfudemaru_teacher.so");
    QCOMPARE(t.ask.texts(),
             QStringList{tools_other_version_text(module, QStringLiteral(FUDEMARU_TEACHER_IID_BASE "0.9"))});
    QVERIFY(t.ask.texts().first().contains(QStringLiteral("（0.9）")));
    QVERIFY(!t.app.teacher);
    QVERIFY(t.nav.calls.isEmpty());
}

FUDEMARU_TEST_MAIN(tst_graph_and_menus)
#include "tst_graph_and_menus.moc"
