// Finding the program folder: installed, portable or chosen; checking and
// filling it; the command line.
#include "core/program_folder.h"
#include "support/fakes.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace {

// Makes missing parent folders first, so a caller can name a path in a folder that does not exist
// yet. Opening with WriteOnly empties a file already there, which fill_never_replaces uses to
// change the shared settings file. The file is closed on return, so the bytes are on disk for the
// next call.
void make_file(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}

// Qt Test runs the private slots in the order declared, and a slot ending in _data supplies the
// rows for the slot of the same name without it. A new test has to be declared here to run at all.
class tst_program_folder : public QObject {
    Q_OBJECT
private slots:
    void places_data();
    void places();
    void folder_checks();
    void data_folder_made();
    void fill_new_folder();
    void fill_never_replaces();
    void fill_goes_through_no_link();
    void options_data();
    void options();
};

// The rows hold short forms of paths, because the temporary root exists only once places() runs,
// anew for each row. places() expands the expected ones: HOME and CWD stand for folders under the
// root, a leading slash means the path is taken as it is, and anything else is relative to the
// root.
void tst_program_folder::places_data()
{
    // root holds: usr/bin (with usr/share/fudemaru4), opt/bin (no share),
    // stick/fudemaru4 (a copied program folder), odd/prog (share/fudemaru4
    // beside it, but not a bin folder)
    QTest::addColumn<QString>("exe");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("xdg");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("shared");
    QTest::addColumn<QString>("modules");
    QTest::addColumn<int>("origin");
    // A value put in a row must have exactly its column's type, so the enum values are turned into
    // int here.
    const int data = int(folder_origin::data_folder), beside = int(folder_origin::beside_program),
              chosen = int(folder_origin::chosen);
    QTest::addRow("installed") << "usr/bin" << "" << "" << "HOME/.local/share/fudemaru4" << "usr/share/fudemaru4"
                               << "usr/lib/fudemaru4" << data;
    QTest::addRow("installed, XDG_DATA_HOME") << "usr/bin" << "" << "/xdg" << "/xdg/fudemaru4"
                                              << "usr/share/fudemaru4" << "usr/lib/fudemaru4" << data;
    // The expected folder is the one of the first row, where the variable is empty: a relative
    // value falls back to the home folder and is not resolved against the current one.
    QTest::addRow("installed, relative XDG_DATA_HOME ignored")
        << "usr/bin" << "" << "xdg" << "HOME/.local/share/fudemaru4" << "usr/share/fudemaru4"
        << "usr/lib/fudemaru4" << data;
    // A chosen folder wins over XDG_DATA_HOME, but it moves only the program folder. The shared
    // files and the modules still come from the installation.
    QTest::addRow("installed, chosen folder") << "usr/bin" << "/class/records" << "/xdg" << "/class/records"
                                              << "usr/share/fudemaru4" << "usr/lib/fudemaru4" << chosen;
    // A relative choice is joined to the current folder and then cleaned: records/../r4 becomes
    // CWD/records/../r4 and then CWD/r4. None of these folders is made, so the result must come
    // from the path text alone.
    QTest::addRow("installed, chosen relative") << "usr/bin" << "records/../r4" << "" << "CWD/r4"
                                                << "usr/share/fudemaru4" << "usr/lib/fudemaru4" << chosen;
    // A bin folder alone does not count as installed: with no opt/share/fudemaru4 beside it, all
    // three places are the executable's own folder and XDG_DATA_HOME has no say.
    QTest::addRow("bin without share") << "opt/bin" << "" << "/xdg" << "opt/bin" << "opt/bin" << "opt/bin" << beside;
    QTest::addRow("copied folder") << "stick/fudemaru4" << "" << "/xdg" << "stick/fudemaru4" << "stick/fudemaru4"
                                   << "stick/fudemaru4" << beside;
    // The opposite half of the rule: share/fudemaru4 is there, but the executable's folder is not
    // named bin, so this is a portable copy too.
    QTest::addRow("share beside, not bin") << "odd/prog" << "" << "" << "odd/prog" << "odd/prog" << "odd/prog"
                                           << beside;
    QTest::addRow("copied folder, chosen") << "stick/fudemaru4" << "/class" << "" << "/class" << "stick/fudemaru4"
                                           << "stick/fudemaru4" << chosen;
}

// Home, current folder and XDG_DATA_HOME are passed to find_places as arguments, so the outcome
// does not hang on the environment the tests run in.
void tst_program_folder::places()
{
    QFETCH(QString, exe);
    QFETCH(QString, chosen);
    QFETCH(QString, xdg);
    QFETCH(QString, program);
    QFETCH(QString, shared);
    QFETCH(QString, modules);
    QFETCH(int, origin);
    QTemporaryDir root;
    const QString r = root.path();
    // The whole layout is made for every row. opt/share is left out on purpose, since the row for
    // opt/bin depends on its absence.
    for (const char* d : {"usr/bin", "usr/share/fudemaru4", "usr/lib/fudemaru4", "opt/bin", "stick/fudemaru4",
                          "odd/prog", "odd/share/fudemaru4"})
        QVERIFY(QDir(r).mkpath(QString::fromLatin1(d)));
    // Takes its argument by value because replace() changes it in place. The counts 4 and 3 are
    // the lengths of HOME and CWD, so HOME/.local/share/fudemaru4 becomes the root followed by
    // /home/.local/share/fudemaru4.
    const auto at = [&](QString p) {
        if (p.startsWith(QLatin1String("HOME"))) return QDir::cleanPath(p.replace(0, 4, r + "/home"));
        if (p.startsWith(QLatin1String("CWD"))) return QDir::cleanPath(p.replace(0, 3, r + "/cwd"));
        return p.startsWith(u'/') ? p : QDir::cleanPath(r + u'/' + p);
    };
    // the executable's folder as the system reports it, with a trailing "/." to be cleaned
    const program_places got = find_places(r + u'/' + exe + "/.", chosen, xdg, r + "/home", r + "/cwd");
    QCOMPARE(got.program, at(program));
    QCOMPARE(got.shared, at(shared));
    QCOMPARE(got.modules, at(modules));
    QCOMPARE(int(got.origin), origin);
}

// The file "plain" serves twice: as something that is not a folder, and as the only entry that may
// be listed after the checks. The listing includes hidden entries, so a trial file with a leading
// dot would show up too.
void tst_program_folder::folder_checks()
{
    QTemporaryDir root;
    const QString r = root.path();
    make_file(r + "/plain", "x");
    QCOMPARE(check_folder(r), folder_fault::none);
    QCOMPARE(check_folder(r + "/none"), folder_fault::missing);
    QCOMPARE(check_folder(r + "/plain"), folder_fault::not_a_folder);
    // /proc cannot take a file, even for root (permission bits would say
    // nothing when the tests run as root)
    QCOMPARE(check_folder(QStringLiteral("/proc")), folder_fault::not_writable);
    // the check leaves nothing behind
    QCOMPARE(QDir(r).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"plain"});
    // every fault has its own text naming the folder
    QStringList texts;
    // folder_fault::none is left out because it is no fault. Each text is compared with those
    // gathered before it, so two faults sharing one wording fail here; a new fault value should be
    // added to this list.
    for (folder_fault f : {folder_fault::missing, folder_fault::not_a_folder, folder_fault::not_writable,
                           folder_fault::cannot_create}) {
        const QString t = folder_fault_text(f, "/class/records");
        QVERIFY2(t.contains("/class/records"), qPrintable(t));
        QVERIFY(!texts.contains(t));
        texts << t;
    }
}

// The home folder is not made beforehand, so make_folder has to create the missing parents as
// well. Calling it again on the finished folder is no error, which lets each start call it.
void tst_program_folder::data_folder_made()
{
    QTemporaryDir root;
    const QString data = user_data_folder(QString(), root.path() + "/home");
    QCOMPARE(make_folder(data), folder_fault::none);
    QVERIFY(QFileInfo(data).isDir());
    QCOMPARE(make_folder(data), folder_fault::none);  // already there
    make_file(root.path() + "/file", "x");
    // A file at the very name gives not_a_folder, while a file standing where a parent should be
    // gives cannot_create, as nothing can be made below it.
    QCOMPARE(make_folder(root.path() + "/file"), folder_fault::not_a_folder);
    QCOMPARE(make_folder(root.path() + "/file/sub"), folder_fault::cannot_create);
    QCOMPARE(make_folder(QStringLiteral("/proc/fudemaru4")), folder_fault::cannot_create);
}

void tst_program_folder::fill_new_folder()
{
    QTemporaryDir share, program;
    make_file(share.path() + "/yomisettei.dat", "\"app_path\",\"x\",#FALSE#,#FALSE#\r\n");
    make_file(share.path() + "/よみかき１.ka4", "one");
    make_file(share.path() + "/よみかき２.ka4", "two");
    make_file(share.path() + "/seikai.wav", "RIFF");
    make_file(share.path() + "/notes.txt", "not a default");
    const QStringList copied = fill_defaults(share.path(), program.path());
    // The comparison minds the order. Sorted by name, yomisettei.dat would come before the kana
    // names, yet it has to be last: its presence marks a folder as filled, so the samples go
    // first.
    QCOMPARE(copied, (QStringList{"よみかき１.ka4", "よみかき２.ka4", "yomisettei.dat"}));
    for (const QString& name : copied) QCOMPARE(bytes_of(program.path() + u'/' + name), bytes_of(share.path() + u'/' + name));
    // sounds stay in the share folder; nothing else is brought
    QCOMPARE(QDir(program.path()).entryList(QDir::Files).size(), 3);
    // a second start finds the settings file and brings nothing back
    QVERIFY(QFile::remove(program.path() + "/よみかき２.ka4"));
    QCOMPARE(fill_defaults(share.path(), program.path()), QStringList());
    QVERIFY(!QFileInfo::exists(program.path() + "/よみかき２.ka4"));
    // a portable folder is its own share: nothing to do
    QCOMPARE(fill_defaults(share.path(), share.path() + "/."), QStringList());
}

// Without a settings file the fill runs again, but name by name: it adds what is missing and
// reports just that. Here set 1 exists already, so only set 2 and the settings file are listed.
void tst_program_folder::fill_never_replaces()
{
    QTemporaryDir share, program;
    make_file(share.path() + "/yomisettei.dat", "default");
    make_file(share.path() + "/よみかき１.ka4", "default set");
    make_file(share.path() + "/よみかき２.ka4", "two");
    // a start cut short: one set there (changed by the teacher), no settings file
    make_file(program.path() + "/よみかき１.ka4", "the teacher's own");
    // Has no counterpart in the share folder, and must come through the fill unchanged.
    make_file(program.path() + "/minnade.dat", "records");
    QCOMPARE(fill_defaults(share.path(), program.path()), (QStringList{"よみかき２.ka4", "yomisettei.dat"}));
    QCOMPARE(bytes_of(program.path() + "/よみかき１.ka4"), QByteArray("the teacher's own"));
    QCOMPARE(bytes_of(program.path() + "/minnade.dat"), QByteArray("records"));
    // a folder with its own settings file keeps it
    make_file(share.path() + "/yomisettei.dat", "newer default");
    // The settings file copied by the first fill still says "default", so this second run must
    // leave it so, although the shared one has changed since.
    fill_defaults(share.path(), program.path());
    QCOMPARE(bytes_of(program.path() + "/yomisettei.dat"), QByteArray("default"));
}

// A program folder pupils can write to: a link planted at the settings file's
// name (dangling, to be made through) is the folder's, so nothing is copied
// through it; a sample that is a link in the share folder is copied, a FIFO there is not.
void tst_program_folder::fill_goes_through_no_link()
{
    QTemporaryDir share, program, elsewhere;
    make_file(share.path() + "/yomisettei.dat", "\"app_path\",\"x\",#FALSE#,#FALSE#\r\n");
    make_file(elsewhere.path() + "/real.ka4", "linked");
    // QFile::link takes the target first and the new link's name second.
    QVERIFY(QFile::link(elsewhere.path() + "/real.ka4", share.path() + "/よみかき１.ka4"));
    // Opening a FIFO for reading waits until somebody writes to it, so a fill that tried to copy
    // this one would hang.
    QCOMPARE(::mkfifo(QFile::encodeName(share.path() + "/よみかき２.ka4").constData(), 0644), 0);
    // Writing through this link would create made.dat in the other folder. QFileInfo::exists
    // follows links and answers false for a dangling one, so the fill has to look at the entry
    // itself to see that the name is taken.
    QVERIFY(QFile::link(elsewhere.path() + "/made.dat", program.path() + "/yomisettei.dat"));
    QCOMPARE(fill_defaults(share.path(), program.path()), QStringList());
    QVERIFY(!QFileInfo::exists(elsewhere.path() + "/made.dat"));

    // Removes the link and not its target. With the name free, the fill now runs and shows how it
    // treats the entries of the share folder.
    QVERIFY(QFile::remove(program.path() + "/yomisettei.dat"));
    QCOMPARE(fill_defaults(share.path(), program.path()), (QStringList{"よみかき１.ka4", "yomisettei.dat"}));
    QCOMPARE(bytes_of(program.path() + "/よみかき１.ka4"), QByteArray("linked"));
    // Reading the bytes follows a link, so the comparison above would also pass if the link had
    // been copied as a link. This check tells the two apart.
    QVERIFY(!QFileInfo(program.path() + "/よみかき１.ka4").isSymLink());
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files), QStringList{"real.ka4"});
}

void tst_program_folder::options_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("what");
    QTest::addColumn<QString>("folder");
    const int run = int(start_options::action::run), help = int(start_options::action::help),
              version = int(start_options::action::version), error = int(start_options::action::error);
    QTest::addRow("nothing") << QStringList{} << run << "";
    QTest::addRow("--folder DIR") << QStringList{"--folder", "/class/r"} << run << "/class/r";
    QTest::addRow("--folder=DIR") << QStringList{"--folder=/class/r"} << run << "/class/r";
    QTest::addRow("last --folder wins") << QStringList{"--folder", "/a", "--folder=/b"} << run << "/b";
    QTest::addRow("folder with blanks") << QStringList{"--folder", "/mnt/学級 の きろく"} << run << "/mnt/学級 の きろく";
    QTest::addRow("--help") << QStringList{"--help"} << help << "";
    QTest::addRow("-h") << QStringList{"-h"} << help << "";
    QTest::addRow("--version") << QStringList{"--version"} << version << "";
    // The parser may not stop at the first mistake: it has to look through the remaining words for
    // --help before it reports one.
    QTest::addRow("help wins over a mistake") << QStringList{"--bogus", "--help"} << help << "";
    QTest::addRow("help wins over version") << QStringList{"--version", "--help"} << help << "";
    QTest::addRow("unknown option") << QStringList{"--bogus"} << error << "";
    QTest::addRow("stray word") << QStringList{"records"} << error << "";
    QTest::addRow("--folder at the end") << QStringList{"--folder"} << error << "";
    // An empty value is a mistake and is not read as "no folder chosen", which would quietly start
    // in the default place.
    QTest::addRow("--folder= empty") << QStringList{"--folder="} << error << "";
}

// The arguments come without the program's name, so an empty list is a plain start. The folder is
// compared for run alone, and an error text must be present exactly when the action is error.
void tst_program_folder::options()
{
    QFETCH(QStringList, args);
    QFETCH(int, what);
    QFETCH(QString, folder);
    const start_options o = parse_start_options(args);
    QCOMPARE(int(o.what), what);
    if (o.what == start_options::action::run) QCOMPARE(o.folder, folder);
    QCOMPARE(o.error.isEmpty(), o.what != start_options::action::error);
}

// The include below is needed because the Q_OBJECT class is defined in a .cpp file: its generated
// code has to be compiled in here.
FUDEMARU_TEST_MAIN(tst_program_folder)
#include "tst_program_folder.moc"
