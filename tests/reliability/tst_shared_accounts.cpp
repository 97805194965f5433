// One class folder, two pupils' accounts (two users of one group, umask 022):
// each account's drills are recorded over the other's, each adds and removes
// the other's learners and rewrites the settings, and everything the program
// makes there is the group's, so the next account can replace it again. Needs
// root to make the users; each account's part runs in a process of its own
// through setpriv.
#include "core/learners.h"
#include "core/score_record.h"
#include "core/settings.h"
#include "support/fakes.h"
#include "support/test_main.h"

#include <QCoreApplication>
#include <QProcess>
#include <QtTest>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The account's part: one operation on the folder, its outcome as the exit status.
int account_step(const QStringList& a)
{
    const QString op = a.value(0), folder = a.value(1), arg = a.value(2);
    if (op == u"drill") {
        mkanji2 st;
        st.kojin = false;
        st.naiyou = QStringLiteral("よむ,よみかき１");
        st.seikai_su = int16_t(arg.toInt());
        score_record r;
        return record_finished_drill(r, st, folder, QDate::currentDate()) == save_outcome::saved ? 0 : 1;
    }
    learner_store s;
    s.read(folder);
    if (op == u"add") return s.add(folder, arg) == add_outcome::added ? 0 : 1;
    if (op == u"remove") return s.remove(folder, int(s.names().indexOf(arg))) ? 0 : 1;
    if (op == u"settings") {
        mkanji2 st;
        st.font_name = arg;
        return write_settings_file(st, folder, app_path_word) == file_error::none ? 0 : 1;
    }
    return 2;
}

bool run_quiet(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Two users in a group of their own, made for the test and removed after it.
struct class_accounts {
    QString group, first, second;
    bool made = false;
    class_accounts()
    {
        const QString tag = QString::number(::getpid());
        group = "fm4c" + tag;
        first = "fm4a" + tag;
        second = "fm4b" + tag;
        // each with a group of their own, the class group beside it, as pupils' accounts are
        made = run_quiet("groupadd", {group})
               && run_quiet("useradd", {"-M", "-U", "-G", group, "-s", "/usr/sbin/nologin", first})
               && run_quiet("useradd", {"-M", "-U", "-G", group, "-s", "/usr/sbin/nologin", second});
    }
    ~class_accounts()
    {
        run_quiet("userdel", {first});
        run_quiet("userdel", {second});
        run_quiet("groupdel", {group});
    }
    gid_t gid() const
    {
        const struct group* g = getgrnam(group.toLocal8Bit().constData());
        return g ? g->gr_gid : gid_t(-1);
    }
};

}

class tst_shared_accounts : public QObject {
    Q_OBJECT
private slots:
    void two_accounts_one_folder_data();
    void two_accounts_one_folder();

private:
    // as `user`, with their own groups and umask 022
    bool as(const QString& user, const QStringList& step)
    {
        QProcess p;
        p.start("setpriv", QStringList{"--reuid=" + user, "--regid=" + user, "--init-groups", "--", "/bin/sh", "-c",
                                       "umask 022 && exec \"$0\" \"$@\"", QCoreApplication::applicationFilePath(),
                                       "--account-step"}
                               + step);
        if (!p.waitForFinished(30000)) return false;
        if (p.exitCode() != 0) qWarning("%s: %s", qPrintable(step.join(' ')), p.readAllStandardError().constData());
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
};

void tst_shared_accounts::two_accounts_one_folder_data()
{
    QTest::addColumn<int>("mode");
    QTest::addRow("2775") << 02775;  // new files take the group by themselves
    QTest::addRow("775") << 0775;    // the program gives it
}

void tst_shared_accounts::two_accounts_one_folder()
{
    QFETCH(int, mode);
    if (geteuid() != 0) QSKIP("two accounts are made with useradd: needs root");
    if (QStandardPaths::findExecutable("setpriv").isEmpty() || QStandardPaths::findExecutable("useradd").isEmpty())
        QSKIP("setpriv and useradd are needed");
    class_accounts users;
    if (!users.made) QSKIP("the test's users could not be made");
    const gid_t cls = users.gid();
    QVERIFY(cls != gid_t(-1));
    QTemporaryDir outer;
    QCOMPARE(::chmod(QFile::encodeName(outer.path()).constData(), 0755), 0);
    const QString folder = outer.path() + "/class";
    QVERIFY(QDir().mkdir(folder));
    const QByteArray f = QFile::encodeName(folder);
    QCOMPARE(::chown(f.constData(), 0, cls), 0);
    QCOMPARE(::chmod(f.constData(), mode_t(mode)), 0);
    const QString a = users.first, b = users.second;

    // drills finished by either account go into one record
    QVERIFY(as(a, {"drill", folder, "8"}));
    QVERIFY(as(b, {"drill", folder, "6"}));
    QVERIFY(as(a, {"drill", folder, "9"}));
    score_store s;
    const score_load rec = s.read(folder + "/minnade.dat");
    QVERIFY(!rec.damaged);
    QCOMPARE(int(rec.rows.size()), 3);
    QCOMPARE(rec.rows[1][4], QStringLiteral("60点"));

    // each account adds a learner, and removes the one the other added
    QVERIFY(as(a, {"add", folder, "たろう"}));
    QVERIFY(as(b, {"add", folder, "はなこ"}));
    learner_store l;
    QCOMPARE(l.read(folder).names, (QStringList{"たろう", "はなこ"}));
    QVERIFY(QFileInfo::exists(folder + "/k4たろう.dat"));
    QVERIFY(as(b, {"remove", folder, "たろう"}));
    QVERIFY(as(a, {"remove", folder, "はなこ"}));
    QCOMPARE(l.read(folder).names, QStringList{});
    QVERIFY(!QFileInfo::exists(folder + "/k4たろう.dat"));
    QVERIFY(!QFileInfo::exists(folder + "/k4はなこ.dat"));
    QVERIFY(as(a, {"add", folder, "けんた"}));

    QVERIFY(as(a, {"settings", folder, "ＭＳ 明朝"}));
    QVERIFY(as(b, {"settings", folder, "ＭＳ ゴシック"}));
    mkanji2 st;
    QCOMPARE(read_settings_file(st, folder), file_error::none);
    QCOMPARE(st.font_name, QStringLiteral("ＭＳ ゴシック"));

    // a damaged record of the first account's, not writable by anybody but it:
    // the second keeps its copy beside and records over it
    {
        QFile d(folder + "/minnade.dat");
        QVERIFY(d.open(QIODevice::WriteOnly | QIODevice::Truncate));
        d.write("3\r\n\"x\"\r\n");
    }
    const struct passwd* first = getpwnam(a.toLocal8Bit().constData());
    QVERIFY(first);
    QCOMPARE(::chown(QFile::encodeName(folder + "/minnade.dat").constData(), first->pw_uid, first->pw_gid), 0);
    QCOMPARE(::chmod(QFile::encodeName(folder + "/minnade.dat").constData(), 0644), 0);
    QVERIFY(as(b, {"drill", folder, "7"}));
    QCOMPARE(int(s.read(folder + "/minnade.dat").rows.size()), 1);
    QCOMPARE(bytes_of(folder + "/minnade.dat.damaged"), QByteArray("3\r\n\"x\"\r\n"));

    // whatever the accounts left is the class group's, and its to replace
    for (const QFileInfo& fi : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        struct stat st {};
        QCOMPARE(::lstat(QFile::encodeName(fi.filePath()).constData(), &st), 0);
        QVERIFY2(S_ISREG(st.st_mode), qPrintable(fi.fileName()));
        QVERIFY2(st.st_gid == cls, qPrintable(fi.fileName()));
        QVERIFY2((st.st_mode & 0060) == 0060, qPrintable(fi.fileName() + " " + QString::number(st.st_mode, 8)));
    }
}

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--account-step") == 0) {
        QCoreApplication app(argc, argv);
        return account_step(app.arguments().mid(2));
    }
    QTemporaryDir home;
    use_test_environment(home);
    QApplication app(argc, argv);
    tst_shared_accounts tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_shared_accounts.moc"
