// A process killed at any moment while it replaces a file leaves either the
// whole old content or the whole new content behind.
#include "core/learners.h"
#include "core/problem_set.h"
#include "core/score_file.h"
#include "core/settings.h"
#include "support/fakes.h"
#include "support/test_main.h"

#include <QElapsedTimer>
#include <QFile>
#include <csignal>
#include <functional>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using writer = std::function<void(const QString& folder, bool second)>;

void settings_writer(const QString& folder, bool second)
{
    mkanji2 st;
    st.font_name = second ? QStringLiteral("ＭＳ ゴシック") : QStringLiteral("ＭＳ 明朝");
    write_settings_file(st, folder, second ? QStringLiteral("/home/sensei/もんだい") : app_path_word);
}

void problem_set_writer(const QString& folder, bool second)
{
    mkanji2 st;
    st.mondai_su = 9;
    for (int i = 0; i < 10; ++i) {
        st.problems[i].mondai = (second ? QStringLiteral("はたをふる") : QStringLiteral("かわであそぶ")).repeated(20);
        st.problems[i].kotae = second ? QStringLiteral("旗") : QStringLiteral("川");
        st.problems[i].iti = 1;
        st.problems[i].mojisu = 2;
    }
    save_from_editor(st, file_in(folder, QStringLiteral("set.ka4")));
}

// A full record of a hundred results, or the last fifty of them.
void score_file_writer(const QString& folder, bool second)
{
    std::vector<score_row> rows;
    for (int k = second ? 51 : 1; k <= 100; ++k)
        rows.push_back({QStringLiteral("がくしゅうしゃ%1").arg(k), QStringLiteral("26/12/20"), QStringLiteral("４年"),
                        QStringLiteral("かく,よみかき２"), QStringLiteral("%1点").arg(k % 11 * 10)});
    score_store().save(file_in(folder, shared_score_file_name), rows);
}

void learner_list_writer(const QString& folder, bool second)
{
    QStringList names;
    for (int k = 1; k <= (second ? 60 : 120); ++k) names << QStringLiteral("がくしゅうしゃ%1").arg(k);
    learner_store().write(folder, names);
}

}

class tst_crash_safety : public QObject {
    Q_OBJECT
private slots:
    void killed_writer_leaves_old_or_new_data();
    void killed_writer_leaves_old_or_new();
};

void tst_crash_safety::killed_writer_leaves_old_or_new_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<void*>("write");
    QTest::addRow("settings file") << settings_file_name << reinterpret_cast<void*>(&settings_writer);
    QTest::addRow("problem set") << QStringLiteral("set.ka4") << reinterpret_cast<void*>(&problem_set_writer);
    QTest::addRow("score file") << shared_score_file_name << reinterpret_cast<void*>(&score_file_writer);
    QTest::addRow("learner list") << learner_list_file_name << reinterpret_cast<void*>(&learner_list_writer);
}

void tst_crash_safety::killed_writer_leaves_old_or_new()
{
    QFETCH(QString, file);
    QFETCH(void*, write);
    auto* write_fn = reinterpret_cast<void (*)(const QString&, bool)>(write);

    test_program t;
    write_fn(t.folder(), true);
    const QByteArray second = t.read_bytes(file);
    write_fn(t.folder(), false);
    const QByteArray first = t.read_bytes(file);
    QVERIFY(!first.isEmpty() && !second.isEmpty() && first != second);

    // kills spread over a few writes, however slow this build writes
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 4; ++i) write_fn(t.folder(), i % 2 == 0);
    const auto write_us = useconds_t(clock.nsecsElapsed() / 4000);
    const useconds_t longest = 15000 + 4 * write_us;

    std::mt19937 rng(20261220);
    int saw_first = 0, saw_second = 0;
    for (int round = 0; round < 200; ++round) {
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            for (bool which = true;; which = !which) write_fn(t.folder(), which);
        }
        usleep(std::uniform_int_distribution<useconds_t>(0, longest)(rng));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // this is a test of the replace, not of the lock: a lock the killed writer left
        // behind before it could write its process number would hold the next one for
        // the lock's stale time, so it is cleared here as that time would clear it
        QFile::remove(t.path(file + QStringLiteral(".lock")));
        QDir(t.path(file + QStringLiteral(".lock.d"))).removeRecursively();
        const QByteArray now = t.read_bytes(file);
        QVERIFY2(now == first || now == second, qPrintable(QStringLiteral("round %1: %2 bytes").arg(round).arg(now.size())));
        (now == first ? saw_first : saw_second)++;
    }
    // both contents were seen, so the kills really landed during the writing
    QVERIFY(saw_first > 0 && saw_second > 0);
}

FUDEMARU_TEST_MAIN(tst_crash_safety)
#include "tst_crash_safety.moc"
