// "にがてな かんじ" on the cover screen: a drill of the problems the current
// learner's remembered answers say are due, of the kind chosen on the cover; a
// friendly box when none is. The button sits after the screen's own controls
// and moves none of them.
#include "core/answer_record.h"
#include "core/drill_plan.h"
#include "core/score_file.h"
#include "cover/frmhyosi.h"
#include "reading/frmkanjiy1.h"
#include "results/frmtokuten.h"
#include "support/controls.h"
#include "support/real_screens.h"
#include "support/test_main.h"
#include "writing/frmshosha.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

const QString nothing_due_text = QStringLiteral("いまは　れんしゅうする　にがてな　かんじが　ないよ。\r"
                                                "ドリルを　してから　また　おしてね。");
const QString nothing_due_title = QStringLiteral("にがてな　かんじ");

// The screen's own controls, which the review button must leave as they are.
const char* const part_controls[] = {"opyomi", "opkaki", "lbl1", "File1", "imghyosi",
                                     "cmdmondai", "cmdsiyosya", "cmdok", "cmdseiseki"};

struct answered {
    const char* mondai;
    const char* kanji;
    int16_t iti, mojisu;
    bool right;
};

// One remembered drill of a kind, `ago` before now, from the set "はた.ka4".
answer_drill drill_of(drill_kind kind, std::chrono::seconds ago, std::initializer_list<answered> answers)
{
    answer_drill d;
    d.id = new_drill_id();
    d.kind = kind;
    d.when = QDateTime::currentDateTime().addSecs(-ago.count());
    for (const answered& a : answers)
        d.answers.push_back({QStringLiteral("はた.ka4"),
                             make_problem(kind, QString::fromUtf8(a.mondai), QString::fromUtf8(a.kanji), a.iti, a.mojisu),
                             a.right});
    return d;
}

using namespace std::chrono_literals;

// たろう missed 旗 and 芽 in a reading drill an hour ago and 鏡 in a writing
// drill; 川, right just then, is not due before tomorrow.
std::vector<answer_drill> tarou_drills()
{
    return {drill_of(drill_kind::reading, 1h,
                     {{"はたをふる", "旗", 1, 2, false}, {"かわであそぶ", "川", 1, 2, true}, {"めがでる", "芽", 1, 1, false}}),
            drill_of(drill_kind::writing, 1h, {{"かわであそぶ", "川", 1, 2, true}, {"かがみをみる", "鏡", 1, 3, false}})};
}

// A learner of the list, chosen on the learner screen, with an empty score file.
void choose_learner(test_program& t, const QString& name)
{
    t.write_bytes(QStringLiteral("k4siyou.dat"), sjis(QStringLiteral(" 1 \r\n%1\r\n").arg(name)));
    t.write_bytes(learner_score_file_name(name), QByteArray(" 0 \r\n"));
    t.st.kojin = true;
    t.st.namae = name;
}

void remember(test_program& t, const QString& learner, const std::vector<answer_drill>& drills)
{
    t.write_bytes(learner.isEmpty() ? shared_answer_file_name : learner_answer_file_name(learner),
                  answer_file_bytes(drills));
}

QImage grab_of(frmhyosi& f) { return f.centralWidget()->grab().toImage(); }

}

Q_DECLARE_METATYPE(std::vector<answer_drill>)

class tst_frmhyosi_nigate : public QObject {
    Q_OBJECT
private slots:
    void button_moves_nothing_data();
    void button_moves_nothing();
    void only_with_the_grade_table();
    void nothing_due_says_so_data();
    void nothing_due_says_so();
    void review_asks_the_missed_problems_data();
    void review_asks_the_missed_problems();
};

void tst_frmhyosi_nigate::button_moves_nothing_data()
{
    QTest::addColumn<QSize>("display");
    QTest::addColumn<bool>("grade_table");
    QTest::addRow("800x600") << QSize(800, 600) << true;
    QTest::addRow("1024x768") << QSize(1024, 768) << true;
    QTest::addRow("1920x1080") << QSize(1920, 1080) << true;
}

// Every control of the screen has the pixels it has without the button, and
// the button is drawn where nothing else is, its caption whole.
void tst_frmhyosi_nigate::button_moves_nothing()
{
    QFETCH(QSize, display);
    QFETCH(bool, grade_table);
    test_program t;
    t.st.seiseki_siyou = grade_table;
    t.screen.rect = QRect(QPoint(0, 0), display);
    t.add_fixture(QStringLiteral("おなじよみ.ka4"));
    frmhyosi f(t.app);
    f.Form_Load();
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));

    auto* nigate = control<QPushButton>(f, "cmdnigate");
    QVERIFY(nigate->isVisible());
    QCOMPARE(nigate->text(), QStringLiteral("にがてな かんじ"));
    const QRect g = nigate->geometry();
    QVERIFY(QRect(QPoint(0, 0), f.centralWidget()->size()).contains(g));
    for (const char* name : part_controls)
        QVERIFY2(!control<QWidget>(f, name)->geometry().intersects(g), name);
    // the caption fits inside the button's frame
    QVERIFY2(nigate->fontMetrics().horizontalAdvance(nigate->text()) < g.width() - 8,
             qPrintable(QString::number(nigate->fontMetrics().horizontalAdvance(nigate->text()))));

    const QImage with = grab_of(f);
    nigate->hide();
    const QImage without = grab_of(f);
    nigate->show();
    for (const char* name : part_controls) {
        auto* w = control<QWidget>(f, name);
        if (!w->isVisible()) continue;
        QCOMPARE(with.copy(w->geometry()), without.copy(w->geometry()));
    }
    // drawn in its own colour, beside the free ground it took
    const QPoint inside(g.left() + g.width() / 12, g.center().y());
    QCOMPARE(with.pixelColor(inside), QColor(255, 192, 128));
    QCOMPARE(without.pixelColor(inside), QColor(255, 255, 128));
}

// With the grade table off nothing is remembered and no learner can be chosen:
// the button goes with 学習する人 and 成績を見る, and comes back with them.
void tst_frmhyosi_nigate::only_with_the_grade_table()
{
    test_program t;
    t.st.seiseki_siyou = false;
    choose_learner(t, QStringLiteral("たろう"));
    remember(t, QStringLiteral("たろう"), {drill_of(drill_kind::reading, 1h, {{"はたをふる", "旗", 1, 2, false}})});
    t.add_fixture(QStringLiteral("おなじよみ.ka4"));
    frmhyosi f(t.app);
    f.Form_Load();
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    auto* nigate = control<QPushButton>(f, "cmdnigate");
    const auto drawn = [&] {
        // its own colour anywhere on the cover
        const QImage img = grab_of(f);
        for (int y = 0; y < img.height(); y += 2)
            for (int x = 0; x < img.width(); x += 2)
                if (img.pixelColor(x, y) == QColor(255, 192, 128)) return true;
        return false;
    };
    QVERIFY(!nigate->isVisible());
    QVERIFY(!drawn());
    t.ask.script.push_back(answer::yes);
    f.mnuonsiyou_Click();
    QVERIFY(nigate->isVisible());
    QVERIFY(drawn());
    f.mnunosiyou_Click();
    QVERIFY(!nigate->isVisible());
    QVERIFY(!control<QWidget>(f, "cmdsiyosya")->isVisible());
}

void tst_frmhyosi_nigate::nothing_due_says_so_data()
{
    QTest::addColumn<QString>("learner");
    QTest::addColumn<bool>("writing");
    QTest::addColumn<std::vector<answer_drill>>("remembered");
    QTest::addColumn<QString>("whose");
    QTest::addRow("no answers remembered") << QStringLiteral("たろう") << false << std::vector<answer_drill>{}
                                           << QString();
    QTest::addRow("everything right an hour ago")
        << QStringLiteral("たろう") << false
        << std::vector<answer_drill>{drill_of(drill_kind::reading, 1h,
                                              {{"はたをふる", "旗", 1, 2, true}, {"めがでる", "芽", 1, 1, true}})}
        << QStringLiteral("たろう");
    // 鏡 was missed in the writing drill only
    QTest::addRow("misses of the other drill") << QStringLiteral("たろう") << false
                                               << std::vector<answer_drill>{tarou_drills()[1]} << QStringLiteral("たろう");
    QTest::addRow("another learner's misses")
        << QStringLiteral("たろう") << false << tarou_drills() << QStringLiteral("はなこ");
    QTest::addRow("みんなで, the learner's misses") << QString() << true << tarou_drills() << QStringLiteral("たろう");
    QTest::addRow("a damaged record") << QStringLiteral("たろう") << false << std::vector<answer_drill>{}
                                      << QStringLiteral("damaged");
}

void tst_frmhyosi_nigate::nothing_due_says_so()
{
    QFETCH(QString, learner);
    QFETCH(bool, writing);
    QFETCH(std::vector<answer_drill>, remembered);
    QFETCH(QString, whose);
    test_program t;
    t.st.seiseki_siyou = true;
    if (!learner.isEmpty()) choose_learner(t, learner);
    if (whose == QLatin1String("damaged"))
        t.write_bytes(learner_answer_file_name(learner), QByteArray("\"fudemaru4 answers\",1\r\n\x81"));
    else if (!whose.isNull())
        remember(t, whose, remembered);
    const QMap<QString, QByteArray> before = folder_tree(t.folder());

    frmhyosi f(t.app);
    f.Form_Load();
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    if (writing) control<QAbstractButton>(f, "opkaki")->click();
    control<QPushButton>(f, "cmdnigate")->click();

    QCOMPARE(t.ask.shown.size(), size_t(1));
    QCOMPARE(t.ask.shown[0].text, nothing_due_text);
    QCOMPARE(t.ask.shown[0].title, nothing_due_title);
    QCOMPARE(t.ask.shown[0].kind, buttons::ok);
    QVERIFY(!t.nav.calls.contains(QStringLiteral("reading")) && !t.nav.calls.contains(QStringLiteral("writing")));
    QVERIFY(f.isVisible());  // the cover stays
    QCOMPARE(t.st.kakimode, writing);
    QCOMPARE(t.st.problems[0].mondai, QString());
    QCOMPARE(folder_tree(t.folder()), before);  // looking writes nothing
}

void tst_frmhyosi_nigate::review_asks_the_missed_problems_data()
{
    QTest::addColumn<bool>("writing");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<bool>("right");
    const QStringList reading{QStringLiteral("旗をふる"), QStringLiteral("芽がでる")};
    const QStringList writing{QStringLiteral("かがみをみる")};
    QTest::addRow("reading, missed again") << false << reading << false;
    QTest::addRow("reading, right this time") << false << reading << true;
    QTest::addRow("writing, missed again") << true << writing << false;
    QTest::addRow("writing, right this time") << true << writing << true;
}

namespace {
// the readings of the problems the reading review asks, by the sentence shown
QString reading_of(const QString& shown)
{
    return shown.startsWith(QStringLiteral("旗")) ? QStringLiteral("はた") : QStringLiteral("め");
}

// From the cover: the drill chosen there, then にがてな かんじ.
void press_nigate(bool writing)
{
    frmhyosi* cover = shown_screen<frmhyosi>();
    QVERIFY(cover);
    if (writing) control<QAbstractButton>(cover, "opkaki")->click();
    control<QPushButton>(cover, "cmdnigate")->click();
    settle();
}

// Answers the drill on show to its end, every answer right or wrong; the
// sentences it asked.
QStringList answer_review(test_program& prog, bool writing, bool right)
{
    QStringList seen;
    if (writing) prog.ask.script = {answer::no};  // "今までの答えを見ますか"
    for (int q = 0; q < 10 && !shown_screen<frmtokuten>(); ++q) {
        if (writing) {
            frmshosha* drill = shown_screen<frmshosha>();
            if (!drill) return seen << QStringLiteral("(no writing drill)");
            seen << control<QLabel>(drill, "lblmondai")->text();
            control<QAbstractButton>(drill, "cmdtasikame")->click();
            control<QAbstractButton>(drill, right ? "cmdmaru" : "cmdbatu")->click();
            control<QAbstractButton>(drill, "cmdtugi")->click();
            settle();
        } else {
            QPointer<frmkanjiy1> drill = shown_screen<frmkanjiy1>();
            if (!drill) return seen << QStringLiteral("(no reading drill)");
            const QString shown = control<QLabel>(drill, "lblmondai")->text();
            seen << shown;
            control<QLineEdit>(drill, "txtkana")->setText(right ? reading_of(shown) : QStringLiteral("ん"));
            control<QPushButton>(drill, "cmdtasikame")->click();
            for (int spin = 0; spin < 1000 && drill && drill->isVisible() && drill->marking(); ++spin)
                QCoreApplication::processEvents();
            settle();
        }
    }
    return seen;
}
}

// Through the real screens: the cover's button opens the drill of the kind
// chosen there over exactly the due problems; its score is recorded as any
// drill's, its content telling it apart, and its answers are remembered, so
// that what was right this time is not due again at once and what was missed is.
void tst_frmhyosi_nigate::review_asks_the_missed_problems()
{
    QFETCH(bool, writing);
    QFETCH(QStringList, asked);
    QFETCH(bool, right);
    const drill_kind kind = writing ? drill_kind::writing : drill_kind::reading;
    real_program r;
    r.prog.st.seiseki_siyou = true;
    choose_learner(r.prog, QStringLiteral("たろう"));
    remember(r.prog, QStringLiteral("たろう"), tarou_drills());
    // everybody's record holds misses of its own, which are not たろう's
    remember(r.prog, QString(),
             {drill_of(kind, 2h, {{"そらをとぶ", "空", 1, 2, false}, {"うみにいく", "海", 1, 2, false}})});

    r.nav.open_cover();
    settle();
    press_nigate(writing);
    QVERIFY(!shown_screen<frmhyosi>());
    QVERIFY(r.prog.ask.shown.empty());
    QCOMPARE(answer_review(r.prog, writing, right), asked);
    frmtokuten* score = shown_screen<frmtokuten>();
    QVERIFY(score);
    const QString points = right ? QStringLiteral("100") : QStringLiteral("0");
    QCOMPARE(control<QLabel>(score, "Label2")->text(), points);

    // one row in たろう's score file, none in everybody's
    const QString tarou = r.prog.path(learner_score_file_name(QStringLiteral("たろう")));
    QCOMPARE(rows_in(tarou), int16_t(1));
    QVERIFY(bytes_of(tarou).contains(
        sjis(QStringLiteral("\"%1\"\r\n\"%2点\"\r\n").arg(review_naiyou(kind), points))));
    QVERIFY(review_naiyou(kind).startsWith(naiyou_prefix(kind)));
    QCOMPARE(rows_in(r.prog.path(shared_score_file_name)), int16_t(-1));
    // the review's answers joined たろう's record, in the order asked
    const answer_load kept = read_answer_file(r.prog.path(learner_answer_file_name(QStringLiteral("たろう"))));
    QCOMPARE(kept.drills.size(), size_t(3));
    const answer_drill& review = kept.drills.back();
    QCOMPARE(review.kind, kind);
    QCOMPARE(int(review.answers.size()), asked.size());
    for (const drill_outcome& o : review.answers) QCOMPARE(o.right, right);

    // back on the cover, the button again
    control<QPushButton>(score, "Command2")->click();
    settle();
    r.prog.ask.shown.clear();
    press_nigate(writing);
    if (right) {
        QCOMPARE(r.prog.ask.texts(), QStringList{nothing_due_text});
        QVERIFY(shown_screen<frmhyosi>());
    } else {
        QVERIFY(r.prog.ask.shown.empty());
        QCOMPARE(answer_review(r.prog, writing, true), asked);
        QCOMPARE(rows_in(tarou), int16_t(2));
    }
}

FUDEMARU_TEST_MAIN(tst_frmhyosi_nigate)
#include "tst_frmhyosi_nigate.moc"
