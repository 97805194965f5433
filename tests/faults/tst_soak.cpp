// Hundreds of drills in one run through the real screens: the memory stays
// flat, no screen is left behind, and every drill leaves exactly one result.
#if defined(__SANITIZE_ADDRESS__)
#define SOAK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_UNDER_ASAN 1
#endif
#endif

#include "app/navigation.h"
#include "core/record_file.h"
#include "core/score_file.h"
#include "cover/frmhyosi.h"
#include "platform/style_cache.h"
#include "reading/frmkanjiy1.h"
#include "core/score_record.h"
#include "results/frmkekka.h"
#include "results/frmsiyousya.h"
#include "results/frmtokuten.h"
#include "support/fakes.h"
#include "support/controls.h"
#include "support/real_screens.h"
#include "support/test_main.h"
#include "writing/frmshosha.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <malloc.h>
#ifdef SOAK_UNDER_ASAN
// from the sanitizer runtime (its header is not always installed)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

#ifdef SOAK_UNDER_ASAN
constexpr bool under_asan = true;
#else
constexpr bool under_asan = false;
#endif

// Three records (everybody, then two learners) take a third of the drills each,
// so each fills to its hundred results exactly. About 15 s, 30 s under
// AddressSanitizer.
constexpr int drills = 300;
constexpr int per_record = drills / 3;
static_assert(per_record == max_saved_results);

struct memory {
    qint64 rss_kib = 0;
    qint64 pss_kib = 0;
    qint64 heap_kib = 0;  // allocated and not yet freed
};

memory sample_memory()
{
    memory m;
#ifdef SOAK_UNDER_ASAN
    // its own count: freed blocks waiting in quarantine are not in it
    m.heap_kib = qint64(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    m.heap_kib = qint64(mallinfo2().uordblks / 1024);
#endif
    QFile f(QStringLiteral("/proc/self/smaps_rollup"));
    if (!f.open(QIODevice::ReadOnly)) return m;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2) continue;
        if (parts[0] == "Rss:") m.rss_kib = parts[1].toLongLong();
        if (parts[0] == "Pss:") m.pss_kib = parts[1].toLongLong();
    }
    return m;
}

}

class tst_soak : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void drills_in_a_row();

private:
    // one whole drill from the cover screen back to the cover screen
    void run_drill(int n, bool writing, int right);
    void choose_learner(const QString& name);

    test_program* t = nullptr;
    screen_navigator* nav = nullptr;
};

void tst_soak::choose_learner(const QString& name)
{
    frmhyosi* cover = shown_screen<frmhyosi>();
    QVERIFY(cover);
    bool decided = false;
    // the learner screen is modal: it is worked while its own loop runs
    QTimer::singleShot(0, cover, [&decided, name] {
        auto* f = qobject_cast<frmsiyousya*>(QApplication::activeModalWidget());
        if (!f) return;
        if (name.isEmpty()) {
            control<QPushButton>(f, "Option1")->click();
        } else {
            control<QPushButton>(f, "Option3")->click();
            control<QLineEdit>(f, "Text1")->setText(name);
        }
        control<QPushButton>(f, "Command2")->click();
        decided = !f->isVisible();
        if (f->isVisible()) f->close();
    });
    control<QAbstractButton>(cover, "cmdsiyosya")->click();
    QVERIFY2(decided, "the learner screen did not close on 決定");
    QCOMPARE(t->st.kojin, !name.isEmpty());
    QCOMPARE(t->st.namae, name);
}

void tst_soak::run_drill(int n, bool writing, int right)
{
    frmhyosi* cover = shown_screen<frmhyosi>();
    QVERIFY2(cover, qPrintable(QString("drill %1: no cover screen").arg(n)));
    control<QAbstractButton>(cover, writing ? "opkaki" : "opyomi")->click();
    auto* list = control<QListWidget>(cover, "File1");
    QVERIFY(list && list->count() == 1);
    list->setCurrentRow(0);
    control<QAbstractButton>(cover, "cmdok")->click();
    settle();
    QVERIFY2(!shown_screen<frmhyosi>(), "the cover screen stayed open");

    if (writing) {
        frmshosha* drill = shown_screen<frmshosha>();
        QVERIFY2(drill, qPrintable(QString("drill %1: no writing drill").arg(n)));
        // the tenth Next asks whether to look at the answers: No goes to the score
        t->ask.script = {answer::no};
        for (int q = 0; q < 10; ++q) {
            control<QAbstractButton>(drill, "cmdtasikame")->click();
            control<QAbstractButton>(drill, q < right ? "cmdmaru" : "cmdbatu")->click();
            control<QAbstractButton>(drill, "cmdtugi")->click();
        }
        QVERIFY(t->ask.script.empty());
    } else {
        frmkanjiy1* drill = shown_screen<frmkanjiy1>();
        QVERIFY2(drill, qPrintable(QString("drill %1: no reading drill").arg(n)));
        QPointer<frmkanjiy1> alive(drill);
        for (int q = 0; q < 10; ++q) {
            QVERIFY(alive);
            QCOMPARE(drill->current(), q);
            control<QLineEdit>(drill, "txtkana")->setText(q < right ? QStringLiteral("かわ") : QStringLiteral("かは"));
            control<QPushButton>(drill, "cmdtasikame")->click();
            // the pause is zero: the next question comes with the next turn of the loop
            for (int spin = 0; spin < 100 && alive && drill->isVisible() && drill->marking(); ++spin) QCoreApplication::processEvents();
        }
    }
    settle();
    frmtokuten* score = shown_screen<frmtokuten>();
    QVERIFY2(score, qPrintable(QString("drill %1: no score screen").arg(n)));
    QCOMPARE(control<QLabel>(score, "Label2")->text(), QString::number(right * 10));
    // sound is on after every cover screen: one sound per mark, each the right one
    QStringList sounds;
    for (int q = 0; q < 10; ++q) sounds << (q < right ? "seikai.wav" : "matigai.wav");
    QCOMPARE(t->snd.played, sounds);
    t->snd.played.clear();
    QCOMPARE(int(t->ask.shown.size()), writing ? 1 : 0);
    t->ask.shown.clear();
    QVERIFY(score->record());
    control<QPushButton>(score, "Command2")->click();
    settle();
    QVERIFY2(!shown_screen<frmtokuten>(), "the score screen stayed open");
}

void tst_soak::drills_in_a_row()
{
    test_program prog;
    screen_navigator real;
    t = &prog;
    nav = &real;
    // the whole program on fake dialogs, but with the real screens coming and going
    program app{prog.st, prog.folder(), prog.app.plat, real};
    app.pause = std::chrono::milliseconds(0);
    real.app = &app;
    prog.st.seiseki_siyou = true;
    prog.add_fixture(QStringLiteral("おなじよみ.ka4"));

    const QStringList learners{QString(), QStringLiteral("あおい"), QStringLiteral("ひなた")};
    const QStringList files{prog.path(shared_score_file_name), prog.path(learner_score_file_name(learners[1])),
                            prog.path(learner_score_file_name(learners[2]))};

    QElapsedTimer clock;
    clock.start();
    real.open_cover();
    settle();
    const int widgets_at_start = int(QApplication::allWidgets().size());
    memory at50, at300;
    int widgets_at50 = 0;

    for (int n = 1; n <= drills; ++n) {
        const int record = (n - 1) / per_record;
        if ((n - 1) % per_record == 0 && record > 0) {
            choose_learner(learners[record]);
            if (QTest::currentTestFailed()) return;
        }
        const bool writing = n % 2 == 0;
        const int right = n % 11;
        run_drill(n, writing, right);
        if (QTest::currentTestFailed()) return;

        // exactly one new row, the one of this drill
        const int expected = (n - 1) % per_record + 1;
        QCOMPARE(rows_in(files[record]), int16_t(expected));
        score_store s;
        const score_load got = s.read(files[record]);
        QVERIFY(!got.damaged);
        const score_row& newest = got.rows.back();
        QCOMPARE(newest[0], learners[record]);
        QCOMPARE(newest[3], QString(writing ? "かく,おなじよみ" : "よむ,おなじよみ"));
        QCOMPARE(newest[4], points_text(int16_t(right)));
        for (int other = 0; other < 3; ++other)
            if (other != record)
                QCOMPARE(rows_in(files[other]), int16_t(other < record ? max_saved_results : -1));

        if (n == drills / 6) {
            at50 = sample_memory();
            widgets_at50 = int(QApplication::allWidgets().size());
        }
    }
    at300 = sample_memory();
    const int widgets_at_end = int(QApplication::allWidgets().size());

    // one more drill on the full shared record: shown as row 101, never saved
    choose_learner(QString());
    if (QTest::currentTestFailed()) return;
    const QByteArray full = bytes_of(files[0]);
    QCOMPARE(rows_in(files[0]), max_saved_results);
    run_drill(drills + 1, false, 10);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(bytes_of(files[0]), full);
    QCOMPARE(rows_in(files[1]), max_saved_results);
    QCOMPARE(rows_in(files[2]), max_saved_results);

    const qint64 ms = clock.elapsed();
    qInfo("%d drills (+1 on a full record) in %.1f s%s", drills, ms / 1000.0,
          under_asan ? " under AddressSanitizer" : "");
    for (const auto& [n, m, w] : {std::tuple{drills / 6, at50, widgets_at50}, std::tuple{drills, at300, widgets_at_end}})
        qInfo("after drill %d: RSS %lld KiB, PSS %lld KiB, heap in use %lld KiB, %d widgets", n, m.rss_kib,
              m.pss_kib, m.heap_kib, w);

    // no screen is left behind: the cover screen's widgets and nothing more
    QCOMPARE(widgets_at50, widgets_at_start);
    QCOMPARE(widgets_at_end, widgets_at_start);
    // A drill makes and frees four screens, a thousand widgets and more; keeping
    // one screen per drill would be megabytes. PSS moves with other processes
    // sharing the same libraries, so it is only reported.
    constexpr qint64 heap_bound_kib = 256;
    constexpr qint64 rss_bound_kib = 1024;
    QVERIFY2(at300.heap_kib - at50.heap_kib < heap_bound_kib,
             qPrintable(QString("heap in use grew by %1 KiB").arg(at300.heap_kib - at50.heap_kib)));
    if (under_asan) {
        qInfo("resident memory is not bounded here: AddressSanitizer keeps freed blocks in quarantine");
        return;
    }
    if (at50.rss_kib == 0) QSKIP("no /proc/self/smaps_rollup to sample resident memory from");
    QVERIFY2(at300.rss_kib - at50.rss_kib < rss_bound_kib,
             qPrintable(QString("RSS grew by %1 KiB").arg(at300.rss_kib - at50.rss_kib)));
}

namespace {
QtMessageHandler test_handler = nullptr;
// The offscreen platform says for every window that it cannot raise it.
void quiet_offscreen(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text.startsWith(QLatin1String("This plugin does not support"))) return;
    if (test_handler) test_handler(type, context, text);
}
}

void tst_soak::initTestCase()
{
    test_handler = qInstallMessageHandler(quiet_offscreen);
    // as the program does at start-up
    disable_style_pixmap_cache();
}

FUDEMARU_TEST_MAIN(tst_soak)
#include "tst_soak.moc"
