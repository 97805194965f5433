// The review sheet of the kanji a learner missed most: which kanji, the PDF's
// pages as drawn, the command line and its refusals, the 先生 menu's item.
#include "core/program_folder.h"
#include "core/review_sheet.h"
#include "cover/frmhyosi.h"
#include "recording_tools.h"
#include "support/fakes.h"
#include "support/test_main.h"
#include "teacher/sheets_render.h"
#include "teacher/teacher_tools.h"

#include <QAction>
#include <QImage>
#include <QProcess>
#include <QtTest>
#include <sys/stat.h>

namespace {

// One kanji answer as the drill asks it. The strings are null-terminated UTF-16 and are turned
// into QString where they are used, so the table below needs no set-up at run time.
struct word {
    const char16_t* mondai;
    const char16_t* kanji;
    // Where the asked part stands in mondai: the place of its first character, counted from 1,
    // then its length. For きぼうを もつ the pair 1, 3 picks out きぼう. A blank counts as a character, so
    // はた in あかい はた is 5, 2.
    int iti, mojisu;
};
// missed 12, 11, ... 1 times, in this order
const word words[] = {
    {u"はたを ふる", u"旗", 1, 2},          {u"きぼうを もつ", u"希望", 1, 3},  {u"かんさつする", u"観察", 1, 4},
    {u"せつめいする", u"説明", 1, 4},       {u"しけんを うける", u"試験", 1, 3}, {u"えいようを とる", u"栄養", 1, 4},
    {u"きかいを つかう", u"機械", 1, 3},    {u"ぶんるいする", u"分類", 1, 4},    {u"せきにんが ある", u"責任", 1, 4},
    {u"けっかを みる", u"結果", 1, 3},      {u"へいわを ねがう", u"平和", 1, 3}, {u"でんとうを まもる", u"伝統", 1, 4},
};

// Makes one recorded answer. kanji and kotae get the same text whether or not the answer was
// right, so only the `right` flag tells a miss from a hit.
drill_outcome outcome(const word& w, bool right)
{
    drill_outcome o;
    o.set_file = QStringLiteral("よみかき１.ka4");
    o.p.mondai = QString::fromUtf16(w.mondai);
    o.p.kanji = o.p.kotae = QString::fromUtf16(w.kanji);
    o.p.iti = int16_t(w.iti);
    o.p.mojisu = int16_t(w.mojisu);
    o.right = right;
    return o;
}

// Kanji k of `words` missed 12 - k times, then answered right once; 旗 was
// first missed in another sentence.
QByteArray record_bytes(bool any_missed = true)
{
    // Built in time order: every drill is stamped 600 seconds after the one before, the first at
    // 9:10. No two share a time, so which sentence was missed last is never in doubt.
    std::vector<answer_drill> drills;
    QDateTime when(QDate(2027, 1, 5), QTime(9, 0));
    auto drill = [&](std::vector<drill_outcome> answers) {
        answer_drill d;
        d.id = new_drill_id();
        d.when = when = when.addSecs(600);
        d.answers = std::move(answers);
        drills.push_back(d);
    };
    // Takes its own copy of the answers because it eats them from the front. Twelve answers become
    // a drill of ten and one of two, and an empty list adds no drill, as happens in round 11.
    auto drills_of = [&](std::vector<drill_outcome> answers) {
        while (!answers.empty()) {  // ten to a drill
            const auto end = answers.begin() + std::min<ptrdiff_t>(10, ptrdiff_t(answers.size()));
            drill({answers.begin(), end});
            answers.erase(answers.begin(), end);
        }
    };
    // This is the earliest miss of 旗, in a sentence no later drill uses. A sheet showing あかい はた
    // would have kept the first missed sentence instead of the last.
    drill({outcome({u"あかい はた", u"旗", 5, 2}, !any_missed)});
    for (int round = 0; round < 12; ++round) {
        std::vector<drill_outcome> answers;
        // Word k is in the first 12 - k rounds: word 11 only in round 0, word 1 in rounds 0 to 10.
        // 旗 is in one round fewer, 0 to 10 as well, since the drill above already gave it one of
        // its 12 misses.
        for (int k = 0; k < 12; ++k)
            if (round < 12 - k - (k == 0 ? 1 : 0)) answers.push_back(outcome(words[k], !any_missed));
        drills_of(answers);
    }
    // The newest answer to each kanji is a right one, so the expected counts also show that a
    // later hit does not wipe out earlier misses.
    std::vector<drill_outcome> all_right;
    for (const word& w : words) all_right.push_back(outcome(w, true));
    drills_of(all_right);
    return answer_file_bytes(drills);
}

QString fudemaru4() { return QStringLiteral(FUDEMARU_PROGRAM_DIR "/fudemaru4"); }

// Runs the program on the given folder, handed over in its environment, and waits up to a minute.
// Returns the exit code, -1 after a crash, or -2 if it did not start or finish. `err` must not be
// null and is left untouched when -2 is returned.
int run_sheets(const QString& folder, const QStringList& args, QString* err)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(folder_variable, folder);
    p.setProcessEnvironment(env);
    p.start(fudemaru4(), QStringList{QStringLiteral("--sheets")} + args);
    if (!p.waitForFinished(60000)) return -2;
    *err = QString::fromLocal8Bit(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Returns what the tool wrote to standard output. A tool that cannot be started gives an empty
// string, which then fails the caller's check of the text.
QString pdf_tool(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Draws one page, counted from 1, in grey at 100 dpi, about 4 pixels to a millimetre. With
// -singlefile the tool adds no page number to the name, so the picture is at stem.png. The image
// is null if nothing was drawn.
QImage page_image(const QString& pdf, int page, const QString& folder)
{
    const QString stem = QDir(folder).filePath(QStringLiteral("page%1").arg(page));
    pdf_tool(QStringLiteral("pdftoppm"), {"-r", "100", "-gray", "-png", "-singlefile", "-f", QString::number(page), "-l",
                                          QString::number(page), pdf, stem});
    return QImage(stem + QStringLiteral(".png"));
}

// Pixels of `img` in the box (mm) whose grey lies in [lo, hi].
int count_in(const QImage& img, const sheet::box& b, int lo, int hi)
{
    int n = 0;
    // The scale comes from the picture's own size, so the boxes fit at any resolution. They are
    // not clipped and must lie inside the page.
    const double sx = img.width() / sheet::page_width, sy = img.height() / sheet::page_height;
    for (int y = int(b.y * sy); y < int(b.bottom() * sy); ++y)
        for (int x = int(b.x * sx); x < int(b.right() * sx); ++x) {
            const int g = qGray(img.pixel(x, y));
            if (g >= lo && g <= hi) ++n;
        }
    return n;
}

}  // namespace

// Qt Test runs the slots in this order, and the _data slot supplies the rows for the test of the
// same name. No slot relies on files left by another: those that need a folder make their own
// test_program.
class tst_review_sheet : public QObject {
    Q_OBJECT
private slots:
    void the_ten_kanji_missed_most();
    void the_command_draws_the_review_sheet();
    void the_command_refuses_data();
    void the_command_refuses();
    void the_teacher_menu_prints_it();
};

// Most missed first, each in the sentence it was last missed in; the two missed
// least are left out; a record without a miss gives no sheet.
void tst_review_sheet::the_ten_kanji_missed_most()
{
    // The record goes through its file form and back, so the sheet is made from what a reader of
    // the file would get.
    const std::vector<answer_row> rows = answer_rows(read_answer_bytes(record_bytes()).drills);
    const sheet_set review = review_sheet_set(QStringLiteral("たろう"), rows);
    QCOMPARE(review.name, QStringLiteral("たろう"));
    QCOMPARE(int(review.problems.size()), review_sheet_kanji);
    for (int k = 0; k < review_sheet_kanji; ++k) {
        const sheet_problem& p = review.problems[size_t(k)];
        QCOMPARE(p.number, k + 1);
        QCOMPARE(p.answer, QString::fromUtf16(words[k].kanji));
        QCOMPARE(p.sentence, QString::fromUtf16(words[k].mondai));
        // Misses are added up per kanji, not per sentence: 旗 reaches 12 only with the one from あかい
        // はた.
        QCOMPARE(p.missed, 12 - k);
        QVERIFY(p.fits);
    }
    QCOMPARE(review.problems[1].target, QStringLiteral("きぼう"));
    // The same drills with every answer right: being asked often is not enough to get onto the
    // sheet.
    QVERIFY(review_sheet_set(QStringLiteral("たろう"), answer_rows(read_answer_bytes(record_bytes(false)).drills))
                .problems.empty());
    QVERIFY(review_sheet_set(QStringLiteral("たろう"), {}).problems.empty());
}

// Two A4 pages: the sentences in kana with a school square per kanji and how
// often each was missed, then the answers with every kanji.
void tst_review_sheet::the_command_draws_the_review_sheet()
{
    test_program t;
    t.write_bytes(learner_answer_file_name(QStringLiteral("たろう")), record_bytes());
    QString err;
    const QString out = t.path(QStringLiteral("review.pdf"));
    QCOMPARE(run_sheets(t.folder(), {QStringLiteral("--review"), QStringLiteral("たろう"), out}, &err), 0);
    QVERIFY2(err.isEmpty(), qPrintable(err));
    const QString info = pdf_tool(QStringLiteral("pdfinfo"), {out});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(review_sheet_pages))), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("595 x 842 pts (A4)")), qPrintable(info));
    // All blanks are taken out because pdftotext may put some between the pieces of a line. The
    // sentences below lose theirs for the same reason.
    const QString text = pdf_tool(QStringLiteral("pdftotext"), {out, QStringLiteral("-")}).remove(QRegularExpression("\\s"));
    QCOMPARE(text.count(QStringLiteral("たろう")), review_sheet_pages);
    // The title is looked for piece by piece, so it does not matter what the text has between the
    // pieces.
    for (const QString& piece : review_sheet_title().split(u'　')) QVERIFY(text.contains(piece));
    for (int k = 0; k < 12; ++k) {
        const QString sentence = QString::fromUtf16(words[k].mondai).remove(u' ');
        // Checked both ways: words 0 to 9 must be there, and words 10 and 11, missed twice and
        // once, must not.
        QCOMPARE(text.contains(sentence), k < review_sheet_kanji);
        QCOMPARE(text.contains(QString::fromUtf16(words[k].kanji)), k < review_sheet_kanji);
    }
    // The counts of the first and the last row: 12 - 0 and 12 - 9.
    QVERIFY(text.contains(QStringLiteral("×12")) && text.contains(QStringLiteral("×3")));

    // This second record has new drill ids but the same answers, so its layout is that of the
    // printed page.
    const sheet_set review = review_sheet_set(QStringLiteral("たろう"),
                                              answer_rows(read_answer_bytes(record_bytes()).drills));
    const QImage page = page_image(out, 1, t.folder());
    QVERIFY(!page.isNull());
    for (int i = 0; i < review_sheet_kanji; ++i) {
        const sheet::review_row r = sheet::review_row_layout(i, review.problems[size_t(i)]);
        QCOMPARE(int(r.squares.size()), QString::fromUtf16(words[i].kanji).size());
        for (const sheet::box& s : r.squares) {
            // a dark frame on the left and right, paper inside each quarter
            QVERIFY(count_in(page, {s.x - 0.5, s.y + s.h / 4, 1, 1}, 0, 150) > 0);
            QVERIFY(count_in(page, {s.right() - 0.5, s.y + s.h / 4, 1, 1}, 0, 150) > 0);
            // From one eighth to three eighths of the square each way, which stays off both the
            // frame and the middle lines.
            QCOMPARE(count_in(page, {s.x + s.w / 8, s.y + s.h / 8, s.w / 4, s.h / 4}, 0, 240), 0);
            QVERIFY(!s.overlaps(r.tally) && !s.overlaps(r.sentence));
        }
        QVERIFY2(count_in(page, r.sentence, 0, 100) > 50, "the sentence is printed");
        // the count in grey, never black: it is not for the pupil to trace
        QVERIFY2(count_in(page, r.tally, 100, 200) > 5, "how often it was missed");
        // Together with the check above: some grey between 100 and 200, and nothing at 60 or
        // darker.
        QCOMPARE(count_in(page, r.tally, 0, 60), 0);
    }
    // the shared record by its name on the list
    t.write_bytes(shared_answer_file_name, record_bytes());
    const QString shared = t.path(QStringLiteral("shared.pdf"));
    QCOMPARE(run_sheets(t.folder(), {QStringLiteral("--review"), QStringLiteral("みんなで"), shared}, &err), 0);
    QVERIFY(pdf_tool(QStringLiteral("pdftotext"), {shared, QStringLiteral("-")}).contains(QStringLiteral("みんなで")));

    // no eleventh row
    const sheet::box eleventh = sheet::row_band(review_sheet_kanji - 1);
    // The strip runs from 1 mm below the last row to 1 mm above the bottom margin, so neither the
    // row's own edge nor anything in the margin is counted.
    QCOMPARE(count_in(page, {eleventh.x, eleventh.bottom() + 1, eleventh.w, sheet::page_height - sheet::margin - eleventh.bottom() - 2}, 0, 200), 0);
}

// Status 1 goes with a record or an OUT that is refused, status 2 with a command line that is
// incomplete and is answered by the usage text.
void tst_review_sheet::the_command_refuses_data()
{
    QTest::addColumn<QStringList>("args");  // after --sheets; OUT is out.pdf in the folder
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addRow("a learner with no answers") << QStringList{"--review", "はなこ"} << 1 << "まだ ありません";
    QTest::addRow("a learner who missed nothing") << QStringList{"--review", "じろう"} << 1 << "まちがえていません";
    QTest::addRow("a name that is no file name") << QStringList{"--review", "../たろう"} << 1 << "記録は ありません";
    QTest::addRow("OUT a link") << QStringList{"--review", "たろう", "link.pdf"} << 1 << "PDFではない";
    QTest::addRow("OUT a FIFO") << QStringList{"--review", "たろう", "fifo.pdf"} << 1 << "PDFではない";
    QTest::addRow("no OUT") << QStringList{"--review", "たろう", ""} << 2 << "--sheets --review NAME OUT.pdf";
}

// One line on standard error, a status that is not 0, and nothing written.
void tst_review_sheet::the_command_refuses()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    test_program t;
    t.write_bytes(learner_answer_file_name(QStringLiteral("たろう")), record_bytes());
    t.write_bytes(learner_answer_file_name(QStringLiteral("じろう")), record_bytes(false));
    // The link's target begins like a PDF, so the refusal of link.pdf has to come from its being a
    // link.
    const QByteArray earlier("%PDF-1.4 an earlier file\n");
    t.write_bytes(QStringLiteral("target.pdf"), earlier);
    QVERIFY(QFile::link(t.path(QStringLiteral("target.pdf")), t.path(QStringLiteral("link.pdf"))));
    // Opening a FIFO with nobody at the other end can block. A command that did so would run into
    // the time limit of run_sheets and fail here with -2.
    QCOMPARE(mkfifo(QFile::encodeName(t.path(QStringLiteral("fifo.pdf"))).constData(), 0600), 0);
    // Rows with only the option and a name get the usual OUT.
    if (args.size() == 2) args << QStringLiteral("out.pdf");
    // An empty last argument is dropped, so the command sees no OUT at all. Any other becomes a
    // path in the test's folder.
    if (args.last().isEmpty())
        args.removeLast();
    else
        args.last() = t.path(args.last());
    QString err;
    QCOMPARE(run_sheets(t.folder(), args, &err), status);
    QCOMPARE(err.count(u'\n'), 1);
    QVERIFY2(err.contains(message), qPrintable(err));
    QVERIFY(!QFileInfo::exists(t.path(QStringLiteral("out.pdf"))));
    QCOMPARE(t.read_bytes(QStringLiteral("target.pdf")), earlier);
    QVERIFY(QFileInfo(t.path(QStringLiteral("link.pdf"))).isSymLink());
    // The five are the two answer files, target.pdf, link.pdf and fifo.pdf. QDir::System is needed
    // for the FIFO to be listed.
    QCOMPARE(QDir(t.folder()).entryList(QDir::Files | QDir::System).size(), 5);  // nothing left beside them
}

// The last item of the 先生 menu; the real tools say so in a box when
// the current record has no miss, and otherwise make the learner's sheet.
void tst_review_sheet::the_teacher_menu_prints_it()
{
    // First the menu item with a recorder in place of the tools, then the real tools called
    // directly, so the two halves fail separately.
    test_program t;
    recording_tools recorder;
    t.app.teacher = &recorder;
    frmhyosi f(t.app);
    f.Form_Load();
    QAction* item = f.findChild<QAction*>(QStringLiteral("mnunigate"));
    QVERIFY(item);
    QCOMPARE(item->text(), QStringLiteral("にがてな かんじの プリント…"));
    const QList<QAction*> menu = f.findChild<QMenu*>(QStringLiteral("mnusensei"))->actions();
    QCOMPARE(menu.last(), item);  // the items before it keep their places
    item->trigger();
    QCOMPARE(recorder.calls, QStringList{QStringLiteral("review")});

    qt_teacher_tools tools;
    t.st.kojin = true;
    t.st.namae = QStringLiteral("じろう");
    t.write_bytes(learner_answer_file_name(QStringLiteral("じろう")), record_bytes(false));
    tools.print_review(t.app, nullptr);
    QCOMPARE(t.ask.texts(), QStringList{nothing_missed_text});

    t.st.namae = QStringLiteral("たろう");
    t.write_bytes(learner_answer_file_name(QStringLiteral("たろう")), record_bytes());
    // The sheet is looked at as data here, without going through print_review.
    const sheet_set review = current_review_sheet(t.app);
    QCOMPARE(review.name, QStringLiteral("たろう"));
    QCOMPARE(int(review.problems.size()), review_sheet_kanji);
    // namae still holds たろう, who has misses, so an empty sheet shows that kojin decides whose
    // record is read.
    t.st.kojin = false;  // みんなで: nothing recorded there
    QVERIFY(current_review_sheet(t.app).problems.empty());
}

FUDEMARU_TEST_MAIN(tst_review_sheet)
#include "tst_review_sheet.moc"
