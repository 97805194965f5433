/*
 * Checks how record files are encoded, written, parsed and replaced on disk. A record_writer
 * gathers lines as code page 932 bytes and commit() puts them in place as a whole file; a
 * record_reader takes a path or bytes in memory and hands out fields one after another, each call
 * giving a file_error. The later tests plant links, FIFOs, folders and oversized files at the
 * names in use, then compare a snapshot of a neighbouring folder from before and after to show
 * that nothing was written through them. Each test makes its own files, so they do not depend on
 * their order.
 */
#include "core/cp932.h"
#include "core/guarded_replace.h"
#include "core/record_file.h"
#include "support/fakes.h"
#include "support/test_main.h"

#include <QElapsedTimer>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What can stand at a file's name in a folder pupils write to.
enum class planted { link_outside, dangling_link, link_to_zero, fifo, folder, link_to_folder, huge, at_cap };


// Puts one entry of the given kind at the name, which must be free. The link kinds point at the
// outside file or folder, which the caller makes beforehand and snapshots afterwards.
void plant(planted what, const QString& at, const QString& outside_file, const QString& outside_folder)
{
    const QByteArray p = QFile::encodeName(at);
    switch (what) {
    case planted::link_outside: QVERIFY(QFile::link(outside_file, at)); break;
    // The target is missing on purpose: a write that followed the link would create it, and the
    // new file would show in the comparison of the outside folder.
    case planted::dangling_link: QVERIFY(QFile::link(outside_folder + "/nothing-yet.dat", at)); break;
    // /dev/zero has no end, so a reader that followed this link without a limit would go on
    // filling memory.
    case planted::link_to_zero: QVERIFY(QFile::link("/dev/zero", at)); break;
    // Opening a FIFO to read blocks while nobody writes to it, so a plain open would hang the
    // test.
    case planted::fifo: QCOMPARE(::mkfifo(p.constData(), 0666), 0); break;
    // The folder gets a folder inside it, since an empty one could be removed or renamed over
    // without anything being lost.
    case planted::folder: QVERIFY(QDir().mkpath(at + "/inside")); break;
    case planted::link_to_folder: QVERIFY(QFile::link(outside_folder, at)); break;
    // resize() sets the length without writing the contents, so the file is one byte over the
    // limit at little cost.
    case planted::huge: {
        QFile f(at);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(max_record_file_size + 1));
        break;
    }
    // Exactly the limit still has to be read, so the limit itself is allowed. Blanks are valid
    // text, which lets record_reader::open accept the file as well.
    case planted::at_cap: {
        QFile f(at);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(max_record_file_size, ' '));
        break;
    }
    }
}

}

class tst_record_file : public QObject {
    Q_OBJECT
private slots:
    void code_page_bytes_data();
    void code_page_bytes();
    void unrepresentable_becomes_visible_mark();
    void invalid_bytes_are_reported();
    void record_and_plain_lines_data();
    void record_and_plain_lines();
    void field_reads_data();
    void field_reads();
    void failures();
    void replace_is_whole_or_nothing();
    void only_regular_files_are_read_data();
    void only_regular_files_are_read();
    void copies_beside_take_a_free_name();
    void files_take_the_folders_group();
};

// Only encoding is tested here, and it is not always reversible: FF5E and 301C both give 81 60,
// and the fullwidth minus and 2212 both give 81 7C. Text read back may therefore hold a different
// character from the one typed.
void tst_record_file::code_page_bytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addRow("wave dash FF5E") << QStringLiteral(u"～") << QByteArray("\x81\x60");
    QTest::addRow("wave dash 301C from an input method") << QStringLiteral(u"〜") << QByteArray("\x81\x60");
    QTest::addRow("fullwidth backslash") << QStringLiteral(u"＼") << QByteArray("\x81\x5F");
    QTest::addRow("fullwidth minus") << QStringLiteral(u"－") << QByteArray("\x81\x7C");
    QTest::addRow("minus sign 2212") << QStringLiteral(u"−") << QByteArray("\x81\x7C");
    // This character and the next two are not in plain Shift JIS but are in code page 932, so a
    // codec for the narrower set would fail these rows.
    QTest::addRow("circled one") << QStringLiteral(u"①") << QByteArray("\x87\x40");
    QTest::addRow("parenthesised kabu") << QStringLiteral(u"㈱") << QByteArray("\x87\x8A");
    QTest::addRow("taka with ladder") << QStringLiteral(u"髙") << QByteArray("\xFB\xFC");
    QTest::addRow("backslash stays ascii") << QStringLiteral(u"\\") << QByteArray("\x5C");
    QTest::addRow("kana and kanji") << QStringLiteral(u"かわ川") << QByteArray("\x82\xA9\x82\xED\x90\xEC");
}

void tst_record_file::code_page_bytes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(cp932::encode(text), bytes);
}

// The emoji takes two UTF-16 units but must give a single mark: 82 A0, then 81 48 for the
// fullwidth question mark, then 82 A2. The flag starts as true, so encode has to clear it itself.
void tst_record_file::unrepresentable_becomes_visible_mark()
{
    bool lossless = true;
    QCOMPARE(cp932::encode(QString::fromUtf8("あ😀い"), &lossless), QByteArray("\x82\xA0\x81\x48\x82\xA2"));
    QVERIFY(!lossless);
    QVERIFY(!cp932::representable(QString::fromUtf8("😀")));
    QVERIFY(cp932::representable(QString::fromUtf8("たろう")));

    test_program t;
    record_writer w;
    // The same loss through a file: commit() reports no error, the text comes back as the mark,
    // and the number after it is still read as its own field.
    w.record({QString::fromUtf8("😀"), int16_t(3)});
    QCOMPARE(w.commit(t.path("x.dat")), file_error::none);
    record_reader r;
    QCOMPARE(r.open(t.path("x.dat")), file_error::none);
    QString s;
    int16_t n = 0;
    QCOMPARE(r.read(s), file_error::none);
    QCOMPARE(r.read(n), file_error::none);
    QCOMPARE(s, QStringLiteral(u"？"));
    QCOMPARE(n, int16_t(3));
}

void tst_record_file::invalid_bytes_are_reported()
{
    bool ok = true;
    // decode carries on after a bad byte: 82 A0 gives the kana, FF gives U+FFFD and 41 gives A.
    // The A is written as \x41 because a bare A after \xFF would be taken as a further hex digit.
    const QString s = cp932::decode(QByteArray("\x82\xA0\xFF\x41"), &ok);
    QVERIFY(!ok);
    QCOMPARE(s, QStringLiteral(u"あ\uFFFDA"));
    test_program t;
    t.write_bytes("bad.dat", QByteArray("\"\x82\xA0\xFF\"\r\n"));
    record_reader r;
    // Opening is stricter than decoding: one bad byte rejects the file before any field is read.
    QCOMPARE(r.open(t.path("bad.dat")), file_error::bad_encoding);
}

// record() quotes text, writes truth values as #TRUE# or #FALSE# and separates with commas.
// print() writes a single item: text without quotes, numbers with a sign place in front and a
// blank behind, so 0 gives " 0 " and -12 gives "-12 ". Both end the line with CR LF.
void tst_record_file::record_and_plain_lines_data()
{
    QTest::addColumn<bool>("plain");
    QTest::addColumn<QVariantList>("items");
    QTest::addColumn<QByteArray>("bytes");
    const auto i16 = [](int v) { return QVariant::fromValue<int16_t>(int16_t(v)); };
    QTest::addRow("record of all types")
        << false << QVariantList{QStringLiteral(u"かわ"), i16(9), i16(-3), true, false}
        << QByteArray("\"\x82\xA9\x82\xED\",9,-3,#TRUE#,#FALSE#\r\n");
    // The inner quote is neither doubled nor escaped. On reading, the field ends at that quote, so
    // this text comes back as just a; see the matching row in field_reads_data.
    QTest::addRow("record keeps a quote inside unescaped")
        << false << QVariantList{QStringLiteral("a\"b")} << QByteArray("\"a\"b\"\r\n");
    QTest::addRow("plain zero") << true << QVariantList{i16(0)} << QByteArray(" 0 \r\n");
    QTest::addRow("plain negative") << true << QVariantList{i16(-12)} << QByteArray("-12 \r\n");
    QTest::addRow("plain text") << true << QVariantList{QStringLiteral(u"a,b")} << QByteArray("a,b\r\n");
}

void tst_record_file::record_and_plain_lines()
{
    QFETCH(bool, plain);
    QFETCH(QVariantList, items);
    QFETCH(QByteArray, bytes);
    std::vector<record_item> list;
    for (const QVariant& v : items) {
        // The type stored in the variant decides the form written: a bool has to stay a bool here,
        // or it would come out as a number instead of #TRUE# or #FALSE#.
        if (v.typeId() == QMetaType::QString) list.emplace_back(v.toString());
        else if (v.typeId() == QMetaType::Bool) list.emplace_back(v.toBool());
        else list.emplace_back(v.value<int16_t>());
    }
    record_writer w;
    // print() takes one item, so the plain rows hold a single value; front() needs at least one.
    if (plain) w.print(list.front());
    else w.record(list);
    QCOMPARE(w.bytes(), bytes);
}

void tst_record_file::field_reads_data()
{
    // file bytes, then what a sequence of reads gives: t=text, i=integer, b=truth
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("types");
    QTest::addColumn<QStringList>("values");
    QTest::addRow("record line round trip") << QByteArray("\"abc\",9,#TRUE#,#FALSE#\r\n") << "tibb"
                                            << QStringList{"abc", "9", "true", "false"};
    // The second quote closes the field, and what follows up to the comma, b and a quote, is
    // skipped. The next read then starts cleanly at 7.
    QTest::addRow("quote ends the field, rest dropped") << QByteArray("\"a\"b\",7\r\n") << "ti"
                                                        << QStringList{"a", "7"};
    // The other side of the plain text row above: without quotes the comma separates, so text
    // written by print() may come back as two fields.
    QTest::addRow("plain text with comma splits") << QByteArray("a,b\r\n") << "tt" << QStringList{"a", "b"};
    QTest::addRow("plain integer") << QByteArray(" 3 \r\n") << "i" << QStringList{"3"};
    QTest::addRow("plain zero") << QByteArray(" 0 \r\n") << "i" << QStringList{"0"};
    // A line end separates fields just as a comma does, so a reader can go on across lines without
    // a call to move to the next one.
    QTest::addRow("fields across lines") << QByteArray("1\r\n\"x\",2\r\n") << "iti" << QStringList{"1", "x", "2"};
    QTest::addRow("no final line end") << QByteArray("\"a\",5") << "ti" << QStringList{"a", "5"};
    // Text where a number is expected gives 0 without an error; only a number outside the range is
    // reported, as failures() shows.
    QTest::addRow("not a number is 0") << QByteArray("abc,4\r\n") << "ii" << QStringList{"0", "4"};
    QTest::addRow("leading blanks skipped") << QByteArray("   \"x\",  -7\r\n") << "ti" << QStringList{"x", "-7"};
    QTest::addRow("lf only line ends") << QByteArray("1\n\"y\"\n") << "it" << QStringList{"1", "y"};
    QTest::addRow("limits") << QByteArray("32767,-32768\r\n") << "ii" << QStringList{"32767", "-32768"};
}

void tst_record_file::field_reads()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, types);
    QFETCH(QStringList, values);
    record_reader r;
    r.open_bytes(bytes);
    // types and values run side by side, so a row needs one value for each letter.
    for (qsizetype k = 0; k < types.size(); ++k) {
        QString got;
        if (types[k] == u't') {
            QCOMPARE(r.read(got), file_error::none);
        } else if (types[k] == u'i') {
            // No row expects 99, so a read that reported success without setting the value would
            // be noticed.
            int16_t v = 99;
            QCOMPARE(r.read(v), file_error::none);
            got = QString::number(v);
        } else {
            bool v = false;
            QCOMPARE(r.read(v), file_error::none);
            got = v ? "true" : "false";
        }
        QCOMPARE(got, values[k]);
    }
}

// One reader serves for all the cases: opening new bytes starts it afresh, even after a failed
// read. 32768 and -32769 are one step beyond the limits that field_reads accepts.
void tst_record_file::failures()
{
    test_program t;
    record_reader r;
    QCOMPARE(r.open(t.path("missing.dat")), file_error::not_found);

    int16_t v = 0;
    r.open_bytes("32768\r\n");
    QCOMPARE(r.read(v), file_error::overflow);
    r.open_bytes("-32769\r\n");
    QCOMPARE(r.read(v), file_error::overflow);
    // Twenty digits do not fit in 64 bits either, so the overflow must be noticed even where a
    // wider integer could not hold the number.
    r.open_bytes("99999999999999999999\r\n");
    QCOMPARE(r.read(v), file_error::overflow);

    r.open_bytes("5\r\n");
    QCOMPARE(r.read(v), file_error::none);
    // After the 5 only the line end is left. That counts as the end of the data and not as one
    // more empty field, and the same goes for the blanks below.
    QCOMPARE(r.read(v), file_error::past_end);
    QString s;
    r.open_bytes("   ");
    QCOMPARE(r.read(s), file_error::past_end);
}

void tst_record_file::replace_is_whole_or_nothing()
{
    test_program t;
    record_writer first;
    first.record({QString("old")});
    QCOMPARE(first.commit(t.path("f.dat")), file_error::none);
    // a folder that does not exist: the write fails and reports it
    record_writer w;
    w.record({QString("new")});
    // commit() does not make missing folders. The writer keeps its bytes after the failure, so the
    // same one can be committed again below.
    QCOMPARE(w.commit(t.path("no/such/folder/f.dat")), file_error::write_failed);
    QCOMPARE(t.read_bytes("f.dat"), QByteArray("\"old\"\r\n"));
    QCOMPARE(w.commit(t.path("f.dat")), file_error::none);
    QCOMPARE(t.read_bytes("f.dat"), QByteArray("\"new\"\r\n"));
    // no temporary file is left behind
    QCOMPARE(QDir(t.folder()).entryList(QDir::Files), QStringList{"f.dat"});
}

// Each form at the name: what the reader says, at once and without following it,
// what a replace makes of it, and that nothing outside the folder changed.
void tst_record_file::only_regular_files_are_read_data()
{
    QTest::addColumn<int>("what");
    QTest::addColumn<int>("read");       // file_error of the read
    QTest::addColumn<bool>("replaced");  // a replace puts a file there
    QTest::addColumn<bool>("moved");     // a replace keeping the old entry puts it aside as it is
    QTest::addRow("link to a file outside") << int(planted::link_outside) << int(file_error::not_regular) << true << true;
    QTest::addRow("dangling link") << int(planted::dangling_link) << int(file_error::not_regular) << true << true;
    QTest::addRow("link to /dev/zero") << int(planted::link_to_zero) << int(file_error::not_regular) << true << true;
    QTest::addRow("FIFO") << int(planted::fifo) << int(file_error::not_regular) << true << true;
    QTest::addRow("link to a folder outside") << int(planted::link_to_folder) << int(file_error::not_regular) << true << true;
    // a folder is left alone: it is neither opened, nor replaced, nor moved
    QTest::addRow("folder") << int(planted::folder) << int(file_error::unreadable) << false << false;
    // An oversized file is replaced as well. The false in the last column only skips the checks
    // meant for links and FIFOs, because this entry is a regular file.
    QTest::addRow("one byte over the cap") << int(planted::huge) << int(file_error::too_large) << true << false;
    QTest::addRow("at the cap") << int(planted::at_cap) << int(file_error::none) << true << false;
}

// The program folder and the outside folder lie side by side in one temporary folder. The snapshot
// is taken after planting, so any later difference there comes from the code under test.
void tst_record_file::only_regular_files_are_read()
{
    QFETCH(int, what);
    QFETCH(int, read);
    QFETCH(bool, replaced);
    QFETCH(bool, moved);
    QTemporaryDir outer;
    const QString folder = outer.path() + "/program", elsewhere = outer.path() + "/elsewhere";
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QDir().mkpath(elsewhere));
    const QString secret = elsewhere + "/secret.txt";
    {
        QFile f(secret);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("1\r\n\"secret\"\r\n");
    }
    const QString at = folder + "/minnade.dat";
    plant(planted(what), at, secret, elsewhere);
    const auto outside = folder_tree(elsewhere);
    // Noted before the replace moves the entry, so that the moved link can be compared with it. It
    // is empty for entries that are not links.
    const QString link_target = QFileInfo(at).symLinkTarget();

    QElapsedTimer clock;
    clock.start();
    QByteArray bytes;
    QCOMPARE(int(read_regular_file(at, max_record_file_size, bytes)), read);
    record_reader r;
    QCOMPARE(int(r.open(at)), read);
    QVERIFY(clock.elapsed() < 2000);  // a FIFO never blocks
    // A failed read hands over no partial contents, not even for the file that is one byte too
    // long.
    QVERIFY(read == int(file_error::none) ? bytes.size() == max_record_file_size : bytes.isEmpty());

    record_writer w;
    w.record({QString("new")});
    QString copy;
    // The old entry is to be kept only if it could not be read; the file at the limit was read
    // well, so no copy is asked for.
    const file_error e = replace_keeping(at, w, read != int(file_error::none), QStringLiteral("damaged"), &copy);
    QCOMPARE(e == file_error::none, replaced);
    if (replaced) {
        // The bytes alone would not do, as reading follows links: the entry itself must be a
        // regular file, which shows that the link was replaced and not written through.
        QCOMPARE(entry_at(at), entry_kind::regular);
        QCOMPARE(bytes_of(at), QByteArray("\"new\"\r\n"));
    }
    if (moved) {
        // the link (or FIFO) itself, under the copy's name, pointing where it did
        QCOMPARE(copy, at + ".damaged");
        QCOMPARE(entry_at(copy), entry_kind::other);
        QCOMPARE(QFileInfo(copy).symLinkTarget(), link_target);
    }
    QCOMPARE(folder_tree(elsewhere), outside);
    // the replace went to the folder: no temporary left, nothing more than the copy
    QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QStringList expected{"minnade.dat"};
    if (!copy.isEmpty()) expected << "minnade.dat.damaged";
    QCOMPARE(left, expected);
}

// A copy kept beside never goes through a name planted where it would go.
void tst_record_file::copies_beside_take_a_free_name()
{
    QTemporaryDir outer;
    const QString folder = outer.path() + "/program", elsewhere = outer.path() + "/elsewhere";
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QDir().mkpath(elsewhere));
    const QString at = folder + "/minnade.dat";
    QFile f(at);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("damaged bytes");
    // Closing writes out the buffered bytes; keep_copy_beside would otherwise find an empty file.
    f.close();
    QFile g(elsewhere + "/target.dat");
    QVERIFY(g.open(QIODevice::WriteOnly));
    g.write("outside");
    g.close();
    // Three names are taken, the plain suffix and those with 2 and 3, so the first free one is
    // .damaged4 and the second round gives .damaged5. This link is dangling, so a search that
    // followed links would take its name as free and create the target outside.
    QVERIFY(QFile::link(elsewhere + "/not-there.dat", at + ".damaged"));   // dangling
    QVERIFY(QFile::link(elsewhere + "/target.dat", at + ".damaged2"));    // to a file outside
    QCOMPARE(::mkfifo(QFile::encodeName(at + ".damaged3").constData(), 0666), 0);
    const auto outside = folder_tree(elsewhere);
    // every save of the damaged file would fail if the first name were taken for a copy that failed
    for (int round = 0; round < 2; ++round) {
        const QString copy = keep_copy_beside(at, QStringLiteral("damaged"));
        QCOMPARE(copy, at + ".damaged" + QString::number(4 + round));
        QCOMPARE(bytes_of(copy), QByteArray("damaged bytes"));
    }
    QCOMPARE(folder_tree(elsewhere), outside);
    QVERIFY(!QFileInfo::exists(elsewhere + "/not-there.dat"));
    // a temporary name planted as a link is never written through either
    record_writer w;
    w.record({QString("new")});
    QCOMPARE(w.commit(at), file_error::none);
    QCOMPARE(folder_tree(elsewhere), outside);
}

// Several accounts on one folder: what the program makes there is the folder
// group's to replace, with the old file's owner and mode of no account.
void tst_record_file::files_take_the_folders_group()
{
    // Root may give a folder to any group, while an ordinary user may give it only to groups they
    // belong to.
    if (geteuid() != 0) QSKIP("giving a folder another group needs root here; the two-account test covers it");
    // a group the files would not get by themselves (the test runs in root's group)
    const struct group* g = getgrnam("users");
    if (!g) g = getgrnam("nogroup");
    if (!g) QSKIP("no group besides root's to give the folder");
    const gid_t other = g->gr_gid;
    // With 02775 new files take the folder's group by themselves. With 0775 they would get the
    // group of the process, so the program has to set it. With 0755 the group may not write to the
    // folder, and its files must not become group writable either.
    for (const mode_t folder_mode : {mode_t(02775), mode_t(0775), mode_t(0755)}) {
        QTemporaryDir d;
        const QByteArray dir = QFile::encodeName(d.path());
        // An owner of -1 leaves the owner as it is, so only the group changes.
        QCOMPARE(::chown(dir.constData(), uid_t(-1), other), 0);
        QCOMPARE(::chmod(dir.constData(), folder_mode), 0);
        // This mask strips group write from newly made files, so the bit can only be there if the
        // program sets it explicitly. It also frees the result from the mask the tests were
        // started with.
        const mode_t old_mask = ::umask(022);
        const QString fresh = d.path() + "/k4siyou.dat", old = d.path() + "/minnade.dat";
        QFile o(old);
        QVERIFY(o.open(QIODevice::WriteOnly));
        o.write("x");
        o.close();
        QCOMPARE(::chmod(QFile::encodeName(old).constData(), 0444), 0);  // nobody's to write in place
        record_writer w;
        w.print(int16_t(0));
        QCOMPARE(w.commit(fresh), file_error::none);
        QCOMPARE(w.commit(old), file_error::none);
        const QString copy = keep_copy_beside(old, QStringLiteral("old"));
        ::umask(old_mask);
        QVERIFY(!copy.isEmpty());
        const bool group_writable = folder_mode & S_IWGRP;
        for (const QString& p : {fresh, old, copy}) {
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(p).constData(), &st), 0);
            QCOMPARE(st.st_gid, other);
            // Both group bits, read and write, must be set together exactly when the folder is
            // group writable. For 0755 a file with group read alone gives 0040, which is not 0060,
            // as wanted.
            QCOMPARE((st.st_mode & 0060) == 0060, group_writable);
        }
        QCOMPARE(bytes_of(old), QByteArray(" 0 \r\n"));
        struct stat st {};
        ::stat(QFile::encodeName(old).constData(), &st);
        // Masks out the group's write bit and asks that the owner's and the others' are off. From
        // 0444 a result of 0464 passes, while 0644 would leave 0200 and fail.
        QCOMPARE(st.st_mode & 0222 & ~0020, 0u);  // the old file's mode stays, group write added
    }
}

FUDEMARU_TEST_MAIN(tst_record_file)
#include "tst_record_file.moc"
