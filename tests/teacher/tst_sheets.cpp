// The printed sheets as a teacher gets them: the PDF read back as text and as
// pictures, the command line, and what happens when a file cannot be read or
// written.
#include "faults/faulty_folder.h"
#include "platform/fonts.h"
#include "core/class_summary.h"
#include "core/stroke_starts.h"
#include "support/fakes.h"
#include "support/test_main.h"
#include "teacher/sheets_render.h"
#include "teacher/teacher_tools.h"

#include <QApplication>
#include <QImage>
#include <QJsonObject>
#include <QPluginLoader>
#include <QProcess>
#include <QtTest>

namespace {

QString run(const QString& program, const QStringList& args, int* status = nullptr, QString* err = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) return {};
    if (status) *status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    if (err) *err = QString::fromLocal8Bit(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text as laid out on the pages, blanks between the pieces of a line.
QString layout_of(const QString& pdf)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// The words without the blanks between them.
QString text_of(const QString& pdf)
{
    return layout_of(pdf).remove(QRegularExpression(QStringLiteral("\\s")));
}

QImage page_image(const QString& pdf, int page, const QString& folder)
{
    const QString stem = QDir(folder).filePath(QStringLiteral("page%1").arg(page));
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-gray"),
                                     QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-f"),
                                     QString::number(page), QStringLiteral("-l"), QString::number(page), pdf, stem});
    return QImage(stem + QStringLiteral(".png"));
}

QString fudemaru4() { return QStringLiteral(FUDEMARU_PROGRAM_DIR "/fudemaru4"); }

}

class tst_sheets : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void every_word_is_on_the_sheets_data();
    void every_word_is_on_the_sheets();
    void pages_look_like_sheets();
    void stroke_order_numbers();
    void command_line_data();
    void command_line();
    void a_full_disk_keeps_the_earlier_files();
    void tools_say_what_went_wrong();
    void the_module_makes_the_sheets();
};

void tst_sheets::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QFAIL("pdftotext (poppler-utils) is needed: ./setup.sh test installs it");
}

void tst_sheets::every_word_is_on_the_sheets_data()
{
    QTest::addColumn<QString>("sample");
    // every set the program comes with
    const QStringList samples = QDir(source_path("assets/samples")).entryList({"*.ka4"}, QDir::Files, QDir::Name);
    QVERIFY(samples.size() >= 3);
    for (const QString& s : samples) QTest::newRow(qPrintable(s)) << s;
}

void tst_sheets::every_word_is_on_the_sheets()
{
    QFETCH(QString, sample);
    test_program t;
    t.add_fixture("samples/" + sample);
    sheet_set set;
    QCOMPARE(read_sheet_set(t.path(sample), set), file_error::none);
    QCOMPARE(int(set.problems.size()), 10);
    const QString out = t.path("sheets.pdf");
    QCOMPARE(make_sheets_pdf(t.path(sample), out, sheet_faces{}), sheets_result::done);

    const QString info = run("pdfinfo", {out});
    QVERIFY2(info.contains(QRegularExpression("Pages:\\s+4\\b")), qPrintable(info));
    QVERIFY2(info.contains("595 x 842 pts (A4)"), qPrintable(info));  // portrait

    const QString layout = layout_of(out);
    const QString text = QString(layout).remove(QRegularExpression("\\s"));
    QVERIFY(text.count(set.name) >= sheet_pages);  // on every page
    for (const QString& title : {reading_sheet_title(), writing_sheet_title(), tracing_sheet_title(), answer_sheet_title()})
        for (const QString& word : title.split(u'　')) QVERIFY2(text.contains(word), qPrintable(title));
    for (const sheet_problem& p : set.problems) {
        QVERIFY2(text.contains(p.sentence), qPrintable(p.sentence));  // the writing sheet, in kana
        QVERIFY2(text.count(p.shown()) >= 2, qPrintable(p.shown()));  // reading sheet and answers
        QVERIFY2(text.contains(p.answer), qPrintable(p.answer));
        // the answer key's line: the sentence, its reading, its kanji
        const QString key = QRegularExpression::escape(p.shown()) + "\\s+" + QRegularExpression::escape(p.reading())
                            + "\\s+" + QRegularExpression::escape(p.answer) + "\\s*\\n";
        QVERIFY2(layout.contains(QRegularExpression(key)), qPrintable(key));
    }
}

// Dark ink where the rows are, pale grey only where the tracing models are, and
// the school squares' frames where the layout puts them.
void tst_sheets::pages_look_like_sheets()
{
    test_program t;
    t.add_fixture("samples/よみかき１.ka4");
    const QString out = t.path("sheets.pdf");
    QCOMPARE(make_sheets_pdf(t.path("よみかき１.ka4"), out, sheet_faces{}), sheets_result::done);
    sheet_set set;
    QCOMPARE(read_sheet_set(t.path("よみかき１.ka4"), set), file_error::none);

    auto at = [](const QImage& img, double x_mm, double y_mm) {
        return qGray(img.pixel(int(x_mm / sheet::page_width * img.width()), int(y_mm / sheet::page_height * img.height())));
    };
    auto darkest = [](const QImage& img, const sheet::box& b) {
        int d = 255;
        const double sx = img.width() / sheet::page_width, sy = img.height() / sheet::page_height;
        for (int y = int(b.y * sy); y <= int(b.bottom() * sy); ++y)
            for (int x = int(b.x * sx); x <= int(b.right() * sx); ++x) d = std::min(d, qGray(img.pixel(x, y)));
        return d;
    };
    auto count_in = [](const QImage& img, const sheet::box& b, int lo, int hi) {
        int n = 0;
        const double sx = img.width() / sheet::page_width, sy = img.height() / sheet::page_height;
        for (int y = int(b.y * sy) + 2; y < int(b.bottom() * sy) - 2; ++y)
            for (int x = int(b.x * sx) + 2; x < int(b.right() * sx) - 2; ++x) {
                const int g = qGray(img.pixel(x, y));
                if (g >= lo && g <= hi) ++n;
            }
        return n;
    };

    const QImage writing = page_image(out, 2, t.folder());
    QVERIFY(!writing.isNull());
    const sheet::writing_row w = sheet::writing_row_layout(5, set.problems[5]);  // 希望: two squares
    QCOMPARE(int(w.squares.size()), 2);
    for (const sheet::box& s : w.squares) {
        // the frame is dark on every side, the middle of each quarter is paper
        QVERIFY(darkest(writing, {s.x - 1, s.y + s.h / 4, 2, 0.5}) < 150);
        QVERIFY(darkest(writing, {s.right() - 1, s.y + s.h / 4, 2, 0.5}) < 150);
        QVERIFY(darkest(writing, {s.x + s.w / 4, s.y - 1, 0.5, 2}) < 150);
        QVERIFY(darkest(writing, {s.x + s.w / 4, s.bottom() - 1, 0.5, 2}) < 150);
        QVERIFY(at(writing, s.x + s.w / 4, s.y + s.h / 4) > 240);
        // the dashed cross: grey somewhere along the middle, never solid black
        const int cross = darkest(writing, {s.x + 1, s.y + s.h / 2 - 0.6, s.w - 2, 1.2});
        QVERIFY2(cross < 235 && cross > 60, qPrintable(QString::number(cross)));
    }
    QVERIFY(count_in(writing, w.sentence, 0, 100) > 50);  // the sentence is printed

    const QImage tracing = page_image(out, 3, t.folder());
    const sheet::tracing_row r = sheet::tracing_row_layout(0, set.problems[0]);
    QVERIFY(!r.model.empty() && !r.blank.empty());
    for (const sheet::box& m : r.model) QVERIFY2(count_in(tracing, m, 170, 235) > 60, "a pale model kanji to trace");
    for (const sheet::box& b : r.blank) QCOMPARE(count_in(tracing, b, 170, 235), 0);
}

// With stroke data, small numbers stand at the strokes' starts on the first
// model of each answer; without it the model is pale grey only.
void tst_sheets::stroke_order_numbers()
{
    test_program t;
    t.add_fixture("samples/よみかき１.ka4");
    // 旗 (problem 1) with two strokes starting at a third of its square across
    t.write_bytes("strokes.json", QStringLiteral(R"({"2": {"旗": [[85, 85, 200, 90], [85, 171, 90, 230]]}})").toUtf8());
    sheet_set set;
    QCOMPARE(read_sheet_set(t.path("よみかき１.ka4"), set), file_error::none);
    const sheet::tracing_row r = sheet::tracing_row_layout(0, set.problems[0]);
    auto dark_near = [](const QImage& img, const sheet::box& sq, double fx, double fy) {
        const double sx = img.width() / sheet::page_width, sy = img.height() / sheet::page_height;
        const double cx = (sq.x + fx * sq.w) * sx, cy = (sq.y + fy * sq.h) * sy;
        int n = 0;
        for (int y = int(cy - 1.5 * sy); y <= int(cy + 1.5 * sy); ++y)
            for (int x = int(cx - 1.5 * sx); x <= int(cx + 1.5 * sx); ++x)
                if (qGray(img.pixel(x, y)) < 170) ++n;  // the pale model is lighter
        return n;
    };
    for (const bool with : {true, false}) {
        stroke_starts strokes(t.path("strokes.json"));
        const QString out = t.path(with ? "with.pdf" : "without.pdf");
        QCOMPARE(make_sheets_pdf(t.path("よみかき１.ka4"), out, sheet_faces{}, with ? &strokes : nullptr),
                 sheets_result::done);
        const QImage page = page_image(out, 3, t.folder());
        const int first = dark_near(page, r.model[0], 1.0 / 3, 1.0 / 3);
        const int second = dark_near(page, r.model[0], 1.0 / 3, 2.0 / 3);
        if (with) {
            QVERIFY2(first > 4 && second > 4, qPrintable(QString("%1 %2").arg(first).arg(second)));
            QVERIFY(text_of(out).contains("12"));  // the two numbers, side by side on the page's text
        } else {
            QCOMPARE(first + second, 0);
        }
        // only the first model carries them
        QCOMPARE(dark_near(page, r.model[1], 1.0 / 3, 1.0 / 3), 0);
    }
}

void tst_sheets::command_line_data()
{
    QTest::addColumn<QString>("set");      // in the test's folder
    QTest::addColumn<QString>("out");      // in the test's folder
    QTest::addColumn<int>("status");       // 0, or not 0 (1)
    QTest::addColumn<QString>("message");  // part of the one line on standard error
    QTest::addRow("a sample set") << "よみかき２.ka4" << "out.pdf" << 0 << "";
    QTest::addRow("a missing set") << "ない.ka4" << "out.pdf" << 1 << "この問題は読み込めません。";
    QTest::addRow("a broken set") << "broken.ka4" << "out.pdf" << 1 << "この問題は読み込めません。";
    QTest::addRow("a folder for a file") << "よみかき２.ka4" << "dir" << 1 << "PDF";
    QTest::addRow("no such folder") << "よみかき２.ka4" << "nowhere/out.pdf" << 1 << "PDF";
    // a slip of the hand does not turn a set into a PDF
    QTest::addRow("the set itself") << "よみかき２.ka4" << "よみかき２.ka4" << 1 << "PDFではない";
    QTest::addRow("another set") << "よみかき２.ka4" << "broken.ka4" << 1 << "PDFではない";
    QTest::addRow("no output named") << "よみかき２.ka4" << "" << 2 << "--sheets SET.ka4 OUT.pdf";
}

void tst_sheets::command_line()
{
    QFETCH(QString, set);
    QFETCH(QString, out);
    QFETCH(int, status);
    QFETCH(QString, message);
    test_program t;
    t.add_fixture("samples/よみかき２.ka4");
    t.write_bytes("broken.ka4", sjis("9\r\n\"かわ\",\"川\",1,2\r\n"));
    QDir(t.folder()).mkdir("dir");
    // an earlier file of that name is left whole by a failure
    const QByteArray earlier("%PDF-1.4 an earlier file\n");
    t.write_bytes("out.pdf", earlier);

    const QByteArray sets = t.read_bytes("よみかき２.ka4") + t.read_bytes("broken.ka4");
    int got = -2;
    QString err;
    run(fudemaru4(), out.isEmpty() ? QStringList{"--sheets", t.path(set)} : QStringList{"--sheets", t.path(set), t.path(out)},
        &got, &err);
    QCOMPARE(t.read_bytes("よみかき２.ka4") + t.read_bytes("broken.ka4"), sets);
    if (status == 0) {
        QCOMPARE(got, 0);
        QVERIFY2(err.isEmpty(), qPrintable(err));
        QVERIFY(text_of(t.path(out)).contains("よみかき２"));
        QVERIFY(!QDir(t.folder()).entryList({"out.pdf.*"}).size());  // no temporary left
        return;
    }
    QCOMPARE(got, status);
    QCOMPARE(err.count(u'\n'), 1);
    QVERIFY2(err.contains(message), qPrintable(err));
    QCOMPARE(t.read_bytes("out.pdf"), earlier);
    QCOMPARE(QDir(t.folder()).entryList(QDir::Files).size(), 3);  // nothing else was left behind
}

void tst_sheets::a_full_disk_keeps_the_earlier_files()
{
    test_program t;
    const QString folder = t.path("full");
    QDir().mkpath(folder);
    faulty_folder disk(folder, medium::full);
    if (!disk.unavailable().isEmpty()) QSKIP(qPrintable(disk.unavailable()));
    t.add_fixture("samples/よみかき１.ka4");
    const QString out = QDir(folder).filePath("out.pdf");
    QFile f(out);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4 an earlier file\n");
    f.close();
    const QString csv = QDir(folder).filePath("class.csv");
    QFile c(csv);
    QVERIFY(c.open(QIODevice::WriteOnly));
    c.write("an earlier csv\r\n");
    c.close();
    QVERIFY(disk.fail_from_now());

    int got = -2;
    QString err;
    run(fudemaru4(), {"--sheets", t.path("よみかき１.ka4"), out}, &got, &err);
    QVERIFY(got != 0);
    QVERIFY2(err.contains("PDF"), qPrintable(err));
    QCOMPARE(bytes_of(out), QByteArray("%PDF-1.4 an earlier file\n"));
    QCOMPARE(make_sheets_pdf(t.path("よみかき１.ka4"), out, sheet_faces{}), sheets_result::output_unwritable);
    QCOMPARE(bytes_of(out), QByteArray("%PDF-1.4 an earlier file\n"));

    // a CSV file there, replaced from the class window, stays as it was too
    t.dlg.save_answer = csv;
    export_csv(t.app, nullptr, QByteArray(4096, 'y'), "class.csv");
    QCOMPARE(t.ask.texts(), QStringList{csv_unwritable_text});
    QCOMPARE(bytes_of(csv), QByteArray("an earlier csv\r\n"));
    QVERIFY(!write_whole_file(csv, "x"));
    QCOMPARE(bytes_of(csv), QByteArray("an earlier csv\r\n"));
}

// The windows' side: the same box for a set that cannot be read, a plain
// message for a PDF or CSV that cannot be written, and nothing asked after a cancel.
void tst_sheets::tools_say_what_went_wrong()
{
    test_program t;
    qt_teacher_tools tools;
    t.write_bytes("broken.ka4", sjis("9\r\n"));
    t.add_fixture("samples/よみかき１.ka4");

    tools.save_sheets(t.app, nullptr, t.path("broken.ka4"));
    QCOMPARE(t.ask.texts(), QStringList{"この問題は読み込めません。"});
    QCOMPARE(t.ask.shown.back().title, QString("エラー"));
    QCOMPARE(t.dlg.save_calls, 0);
    tools.print_sheets(t.app, nullptr, t.path("broken.ka4"));
    QCOMPARE(t.ask.shown.size(), size_t(2));

    // cancelled: nothing written, nothing said
    tools.save_sheets(t.app, nullptr, t.path("よみかき１.ka4"));
    QCOMPARE(t.dlg.save_calls, 1);
    QCOMPARE(t.ask.shown.size(), size_t(2));

    t.dlg.save_answer = t.path("nowhere/out.pdf");
    tools.save_sheets(t.app, nullptr, t.path("よみかき１.ka4"));
    QCOMPARE(t.ask.shown.back().text, pdf_unwritable_text);
    QCOMPARE(t.dlg.last_filter, QString("PDF|*.pdf"));
    QCOMPARE(t.dlg.last_start_folder, t.path("よみかき１.pdf"));  // the set's name offered

    t.dlg.save_answer = t.path("good.pdf");
    tools.save_sheets(t.app, nullptr, t.path("よみかき１.ka4"));
    QCOMPARE(t.ask.shown.size(), size_t(3));
    QVERIFY(text_of(t.path("good.pdf")).contains("はたをふる"));

    t.dlg.save_answer = t.path("nowhere/class.csv");
    export_csv(t.app, nullptr, "x", "a.csv");
    QCOMPARE(t.ask.shown.back().text, csv_unwritable_text);
}

// The tools as the program reaches them: from the module in the program folder.
void tst_sheets::the_module_makes_the_sheets()
{
    QPluginLoader module(QStringLiteral(FUDEMARU_PROGRAM_DIR "/libfudemaru_teacher.so"));
    QCOMPARE(module.metaData().value(QLatin1String("IID")).toString(), QStringLiteral(FUDEMARU_TEACHER_IID));
    QObject* made = module.instance();
    QVERIFY2(made, qPrintable(module.errorString()));
    auto* tools = qobject_cast<teacher_tools*>(made);
    QVERIFY(tools);
    test_program t;
    t.add_fixture("samples/よみかき３.ka4");
    t.dlg.save_answer = t.path("from_module.pdf");
    tools->save_sheets(t.app, nullptr, t.path("よみかき３.ka4"));
    QVERIFY(t.ask.shown.empty());
    QVERIFY(text_of(t.path("from_module.pdf")).contains("ぶじにつく"));
}

int main(int argc, char** argv)
{
    // before any thread starts: the full disk's mount stays this test's own
    enter_private_mounts();
    QTemporaryDir home;
    use_test_environment(home);
    QApplication app(argc, argv);
    install_font_substitutes();
    tst_sheets tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_sheets.moc"
