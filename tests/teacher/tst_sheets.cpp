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
#include <QFontDatabase>
#include <QImage>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QPluginLoader>
#include <QProcess>
#include <sys/mount.h>
#include <sys/stat.h>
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

QImage page_image(const QString& pdf, int page, const QString& folder, int dpi = 100)
{
    const QString stem = QDir(folder).filePath(QStringLiteral("page%1").arg(page));
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
                                     QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-f"),
                                     QString::number(page), QStringLiteral("-l"), QString::number(page), pdf, stem});
    return QImage(stem + QStringLiteral(".png"));
}

// The faces without the stroke-order face: the numbers come from the stroke data.
sheet_faces placed_numbers()
{
    sheet_faces f;
    f.stroke_order.clear();
    return f;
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
    void stroke_numbers_never_pile_up_data();
    void stroke_numbers_never_pile_up();
    void command_line_data();
    void command_line();
    void a_full_disk_keeps_the_earlier_files();
    void what_is_no_file_is_refused_data();
    void what_is_no_file_is_refused();
    void a_disk_too_small_keeps_the_earlier_pdf();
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
    QCOMPARE(make_sheets_pdf(t.path("よみかき１.ka4"), out, placed_numbers()), sheets_result::done);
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

// Without the stroke-order face but with stroke data, small numbers stand at the
// strokes' starts on the first model of each answer; without either the model
// is pale grey only.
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
        QCOMPARE(make_sheets_pdf(t.path("よみかき１.ka4"), out, placed_numbers(), with ? &strokes : nullptr),
                 sheets_result::done);
        // a thin 1 is a pixel wide at 100 dpi: looked at finer
        const QImage page = page_image(out, 3, t.folder(), 200);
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

// The fourth grade's ten kanji with the most strokes (20 to 16), and three more
// whose numbers were seen on top of each other.
void tst_sheets::stroke_numbers_never_pile_up_data()
{
    QTest::addColumn<QString>("kanji");
    QTest::addColumn<bool>("by_hand");  // the stroke-order face, or numbers placed from the data
    const QString most = QStringLiteral("議競願鏡験類観録積機");
    QTest::newRow("placed, the ten with most strokes") << most << false;
    QTest::newRow("placed, seen piled up") << QStringLiteral("置類養縄機") << false;
    QTest::newRow("by hand, the ten with most strokes") << most << true;
}

void tst_sheets::stroke_numbers_never_pile_up()
{
    QFETCH(QString, kanji);
    QFETCH(bool, by_hand);
    stroke_starts strokes;
    if (!strokes.available()) QSKIP("no stroke data on this machine (package python3-kanjidraw)");
    sheet_faces faces = by_hand ? sheet_faces{} : placed_numbers();
    if (by_hand && !QFontDatabase::hasFamily(faces.stroke_order))
        QSKIP("no stroke-order face on this machine (package fonts-kanjistrokeorders)");
    test_program t;
    sheet_set set{QStringLiteral("かくすう"), {}};
    for (int i = 0; i < kanji.size(); ++i)
        set.problems.push_back(split_problem(i + 1, QStringLiteral("かんじ"), kanji.mid(i, 1), 1, 3));
    const QString out = t.path("sheets.pdf");
    QCOMPARE(write_sheets_pdf(set, out, faces, &strokes), sheets_result::done);

    // the tracing page at 300 dpi, in colour: the numbers are the only red
    const QString stem = t.path("tracing");
    run("pdftoppm", {"-r", "300", "-png", "-singlefile", "-f", "3", "-l", "3", out, stem});
    const QImage page(stem + ".png");
    QVERIFY(!page.isNull());
    const double px = page.width() / sheet::page_width;  // per mm
    auto red = [&](int x, int y) {
        const QRgb c = page.pixel(x, y);
        return qRed(c) - std::max(qGreen(c), qBlue(c)) > 50;
    };
    QStringList piled;
    for (int i = 0; i < kanji.size(); ++i) {
        const sheet::box sq = sheet::tracing_row_layout(i, set.problems[size_t(i)]).model.at(0);
        const QRect r(int(sq.x * px) + 3, int(sq.y * px) + 3, int(sq.w * px) - 6, int(sq.h * px) - 6);
        const int strokes_n = int(strokes.of(char32_t(kanji[i].unicode())).size());
        QVERIFY2(strokes_n >= (i < 10 && kanji.size() == 10 ? 16 : 9), qPrintable(kanji.mid(i, 1)));
        // the red marks, one piece per digit
        std::vector<QRect> pieces;
        std::vector<int> seen(size_t(r.width() * r.height()), 0);
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x) {
                if (seen[size_t(y * r.width() + x)] || !red(r.x() + x, r.y() + y)) continue;
                QRect b(x, y, 1, 1);
                std::vector<QPoint> todo{{x, y}};
                seen[size_t(y * r.width() + x)] = 1;
                while (!todo.empty()) {
                    const QPoint p = todo.back();
                    todo.pop_back();
                    b = b.united(QRect(p, QSize(1, 1)));
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int nx = p.x() + dx, ny = p.y() + dy;
                            if (nx < 0 || ny < 0 || nx >= r.width() || ny >= r.height()) continue;
                            if (seen[size_t(ny * r.width() + nx)] || !red(r.x() + nx, r.y() + ny)) continue;
                            seen[size_t(ny * r.width() + nx)] = 1;
                            todo.push_back({nx, ny});
                        }
                }
                pieces.push_back(b);
            }
        if (by_hand) {
            // the face draws the numbers itself, in the model's grey: nothing red,
            // and the model is drawn darker than a plain pale one
            QCOMPARE(int(pieces.size()), 0);
            int grey = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) grey += qGray(page.pixel(x, y)) < 150;
            QVERIFY2(grey > 300, qPrintable(kanji.mid(i, 1) + QString::number(grey)));
            continue;
        }
        // the two digits of 10 to 20 stand side by side, close; numbers stand
        // apart, a millimetre at least
        std::vector<QRect> numbers;
        std::vector<bool> used(pieces.size(), false);
        std::sort(pieces.begin(), pieces.end(), [](const QRect& a, const QRect& b) { return a.x() < b.x(); });
        for (size_t a = 0; a < pieces.size(); ++a) {
            if (used[a]) continue;
            QRect n = pieces[a];
            for (size_t b = a + 1; b < pieces.size(); ++b) {
                const QRect& p = pieces[b];
                const int gap = p.left() - n.right();
                const int shared = std::min(n.bottom(), p.bottom()) - std::max(n.top(), p.top());
                if (!used[b] && gap >= 0 && gap <= int(0.6 * px) && shared > std::min(n.height(), p.height()) * 3 / 4) {
                    n = n.united(p);
                    used[b] = true;
                }
            }
            numbers.push_back(n);
        }
        const int digits = strokes_n + std::max(0, strokes_n - 9);
        if (int(numbers.size()) != strokes_n || int(pieces.size()) != digits)
            piled << QStringLiteral("%1: %2 numbers, %3 digits (of %4, %5)")
                         .arg(kanji.mid(i, 1)).arg(numbers.size()).arg(pieces.size()).arg(strokes_n).arg(digits);
        for (size_t a = 0; a < numbers.size(); ++a)
            for (size_t b = a + 1; b < numbers.size(); ++b)
                if (numbers[a].intersects(numbers[b]))
                    piled << QStringLiteral("%1: two numbers touch").arg(kanji.mid(i, 1));
    }
    QVERIFY2(piled.isEmpty(), qPrintable(piled.join(QStringLiteral("; "))));
    if (by_hand) QVERIFY(run("pdffonts", {out}).contains(QStringLiteral("KanjiStrokeOrders")));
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

// A set or an OUT that is no regular file: a device, a FIFO, a link. Nothing
// is read through it or written through it, nothing waits on it.
void tst_sheets::what_is_no_file_is_refused_data()
{
    QTest::addColumn<QString>("set");  // a name in the test's folder, or an absolute path
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("message");
    const QString good = "よみかき２.ka4", pdf = "out.pdf";
    QTest::addRow("set /dev/zero") << "/dev/zero" << pdf << "この問題は読み込めません。";
    QTest::addRow("set a link to /dev/zero") << "zero.ka4" << pdf << "この問題は読み込めません。";
    QTest::addRow("set a FIFO") << "fifo.ka4" << pdf << "この問題は読み込めません。";
    QTest::addRow("set a link to a set") << "link.ka4" << pdf << "この問題は読み込めません。";
    QTest::addRow("out a FIFO") << good << "fifo.pdf" << "PDFではない";
    QTest::addRow("out /dev/null") << good << "/dev/null" << "PDFではない";
    QTest::addRow("out a link to a PDF outside") << good << "link.pdf" << "PDFではない";
    QTest::addRow("out a dangling link") << good << "dangling.pdf" << "PDFではない";
}

void tst_sheets::what_is_no_file_is_refused()
{
    QFETCH(QString, set);
    QFETCH(QString, out);
    QFETCH(QString, message);
    QTemporaryDir elsewhere;
    test_program t;
    t.add_fixture("samples/よみかき２.ka4");
    const QByteArray earlier("%PDF-1.4 an earlier file outside\n");
    QFile e(elsewhere.path() + "/outside.pdf");
    QVERIFY(e.open(QIODevice::WriteOnly));
    e.write(earlier);
    e.close();
    QVERIFY(QFile::copy(t.path("よみかき２.ka4"), elsewhere.path() + "/set.ka4"));
    QVERIFY(QFile::link("/dev/zero", t.path("zero.ka4")));
    QVERIFY(QFile::link(elsewhere.path() + "/set.ka4", t.path("link.ka4")));
    QVERIFY(QFile::link(elsewhere.path() + "/outside.pdf", t.path("link.pdf")));
    QVERIFY(QFile::link(elsewhere.path() + "/later.pdf", t.path("dangling.pdf")));
    for (const char* fifo : {"fifo.ka4", "fifo.pdf"}) QCOMPARE(::mkfifo(QFile::encodeName(t.path(fifo)).constData(), 0666), 0);
    const QStringList before = QDir(t.folder()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);

    int got = -2;
    QString err;
    QElapsedTimer clock;
    clock.start();
    run(fudemaru4(), {"--sheets", set.startsWith('/') ? set : t.path(set), out.startsWith('/') ? out : t.path(out)},
        &got, &err);
    QVERIFY2(clock.elapsed() < 30000, "the command waited on what it was given");
    QCOMPARE(got, 1);
    QCOMPARE(err.count(u'\n'), 1);
    QVERIFY2(err.contains(message), qPrintable(err));
    QCOMPARE(bytes_of(elsewhere.path() + "/outside.pdf"), earlier);
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files), (QStringList{"outside.pdf", "set.ka4"}));
    QCOMPARE(QDir(t.folder()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), before);
    QVERIFY(!QFileInfo(t.path("fifo.pdf")).isFile());
    QCOMPARE(QFileInfo(t.path("link.pdf")).symLinkTarget(), elsewhere.path() + "/outside.pdf");

    // the 先生 menu's writer refuses them too, with its own box
    if (set == "よみかき２.ka4" && out != "/dev/null") {
        sheet_set s;
        QCOMPARE(read_sheet_set(t.path(set), s), file_error::none);
        QCOMPARE(write_sheets_pdf(s, t.path(out), sheet_faces{}), sheets_result::output_unwritable);
        QCOMPARE(bytes_of(elsewhere.path() + "/outside.pdf"), earlier);
        QVERIFY(!QFileInfo::exists(elsewhere.path() + "/later.pdf"));
    }
}

// A disk with room for the earlier PDF but not for the new one: the write
// stops half-way, the command says so in one line, the earlier file stays.
void tst_sheets::a_disk_too_small_keeps_the_earlier_pdf()
{
    if (!private_mounts) QSKIP("a small tmpfs needs root and a mount namespace of the test's own");
    test_program t;
    t.add_fixture("samples/よみかき１.ka4");
    QCOMPARE(make_sheets_pdf(t.path("よみかき１.ka4"), t.path("whole.pdf"), sheet_faces{}), sheets_result::done);
    const qint64 whole = QFileInfo(t.path("whole.pdf")).size();
    const QString folder = t.path("small");
    QVERIFY(QDir().mkpath(folder));
    // half the PDF's size, whole pages: the earlier file fits, the new one does not
    const qint64 room = std::max<qint64>(8192, whole / 2 / 4096 * 4096);
    QVERIFY(room < whole);
    const QByteArray opts = "size=" + QByteArray::number(room) + ",mode=0755";
    QCOMPARE(::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, opts.constData()), 0);
    const QString out = folder + "/out.pdf";
    const QByteArray earlier = "%PDF-1.4 an earlier file\n" + QByteArray(2000, '%') + "\n%%EOF\n";
    {
        QFile f(out);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(earlier), qint64(earlier.size()));
    }
    int got = -2;
    QString err;
    run(fudemaru4(), {"--sheets", t.path("よみかき１.ka4"), out}, &got, &err);
    const QByteArray after = bytes_of(out);
    const QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
    QCOMPARE(got, 1);
    QCOMPARE(err.count(u'\n'), 1);
    QVERIFY2(err.contains("PDFを書き出せませんでした。"), qPrintable(err));
    QCOMPARE(after, earlier);
    QCOMPARE(left, QStringList{"out.pdf"});  // no temporary left filling the disk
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
