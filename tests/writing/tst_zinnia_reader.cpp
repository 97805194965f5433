// The real recognizer (reader module, installed model and stroke data) on a
// few strokes drawn by hand here.
#include "platform/zinnia_handwriting.h"
#include "support/fakes.h"
#include "support/test_main.h"
#include "writing/drawing_pad.h"
#include "writing/frmshosha.h"
#include "writing/yomitori.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <sys/stat.h>

using namespace kakijun;

namespace {

// Our own handwriting in a 256 box, each stroke through the points a hand passes.
const ink ju_hand{{{30, 120}, {128, 124}, {226, 118}}, {{126, 20}, {130, 128}, {128, 236}}};
// The strokes stand in the order and direction the drill expects: middle, left with the bottom,
// right. The fixtures below pick them by index to make mistakes on purpose, so reordering them
// here changes what those rows test.
const ink yama_hand{{{128, 30}, {127, 120}, {128, 200}},
                    {{50, 90}, {50, 150}, {50, 210}, {130, 210}, {208, 208}},
                    {{206, 80}, {207, 150}, {208, 215}}};
// Left, middle, right, each downwards; index 2 is the right line that some rows turn round.
const ink kawa_hand{{{70, 40}, {68, 140}, {40, 220}}, {{128, 70}, {128, 125}, {128, 180}},
                    {{190, 30}, {191, 135}, {192, 240}}};

// Scales first and then moves, so at is where the corner of the 256 box lands: (30, 120) with
// {120, 40} and 2.0 becomes (180, 280).
ink placed(const ink& hand, QPointF at, double scale)
{
    ink out;
    for (const stroke_points& s : hand) {
        stroke_points p;
        for (QPointF q : s) p.push_back(at + q * scale);
        out.push_back(p);
    }
    return out;
}

// Exchanges the places of two strokes in the writing order, each keeping its direction. The ink is
// taken by value, so the fixture passed in stays as it was; both indices count from 0 and must be
// below its size.
ink swapped(ink i, size_t a, size_t b)
{
    std::swap(i[a], i[b]);
    return i;
}

// Turns one stroke end to start and leaves its place in the order alone, so that only the
// direction is wrong.
ink reversed(ink i, size_t k)
{
    std::reverse(i[k].begin(), i[k].end());
    return i;
}

// Ink is a flat list of strokes, so nothing marks where a ends and b begins; the border has to be
// found from where the strokes lie.
ink joined(ink a, const ink& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

QString names(const std::vector<candidate>& g)
{
    QStringList out;
    for (const candidate& c : g) out << c.text;
    return out.join(u' ');
}

}  // namespace

// Has to stand outside the unnamed namespace, since the macro specializes a template of Qt.
Q_DECLARE_METATYPE(kakijun::ink)

class tst_zinnia_reader : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fixtures_data();
    void fixtures();
    void side_by_side_reads_as_one_by_one();
    void missing_or_broken_model();
    void damaged_stroke_data_gives_the_plain_drill_data();
    void damaged_stroke_data_gives_the_plain_drill();

private:
    // Made once in initTestCase, which Qt Test runs before the other slots, and shared by the
    // tests that need a working recognizer. The tests of missing or damaged files build their own.
    std::unique_ptr<zinnia_handwriting> reader;
};

void tst_zinnia_reader::initTestCase()
{
    // The arguments are the model file, the stroke data file and the folder of the reader module.
    reader = std::make_unique<zinnia_handwriting>(QString(), QString(), QStringLiteral(FUDEMARU_PROGRAM_DIR));
    // A skip in initTestCase skips all the tests of this class, those with damaged files too.
    if (!reader->installed())
        QSKIP("recognizer module, tegaki-zinnia-japanese or python3-kanjidraw not installed");
    QVERIFY(reader->ready());
}

void tst_zinnia_reader::fixtures_data()
{
    // read says whether the answer should be recognized; order is the remark expected on order or
    // direction, empty for none.
    QTest::addColumn<ink>("strokes");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("order");
    const ink ju = placed(ju_hand, {120, 40}, 2.0), yama = placed(yama_hand, {100, 30}, 2.2);
    const ink kawa = placed(kawa_hand, {100, 30}, 2.2);
    QTest::addRow("十 right") << ju << "十" << true << QString();
    QTest::addRow("山 right") << yama << "山" << true << QString();
    QTest::addRow("川 right") << kawa << "川" << true << QString();
    QTest::addRow("川 for 山: not read") << kawa << "山" << false << QString();
    QTest::addRow("山 for 川: not read") << yama << "川" << false << QString();
    QTest::addRow("十 down first") << swapped(ju, 0, 1) << "十" << true << "1かくめの かきじゅんを みてね";
    // The first model stroke is written last, and the one remark names that stroke, counted from
    // 1.
    QTest::addRow("山 middle last") << ink{yama[1], yama[2], yama[0]} << "山" << true
                                    << "1かくめの かきじゅんを みてね";
    QTest::addRow("川 right line upwards") << reversed(kawa, 2) << "川" << true << "3かくめの むきを みてね";
    // two characters side by side, the second a little lower and smaller
    const ink left = placed(yama_hand, {30, 40}, 1.5), right = placed(kawa_hand, {450, 60}, 1.35);
    // The strokes of 山 reach from x = 105 to 342 and those of 川 start at 504, which leaves a clear
    // gap between the characters.
    QTest::addRow("山川") << joined(left, right) << "山川" << true << QString();
    // The stroke number starts again with each character: the sixth stroke of the ink is stroke 3
    // of character 2.
    QTest::addRow("山川, 川 upwards") << joined(left, reversed(right, 2)) << "山川" << true
                                      << "2もじめの 3かくめの むきを みてね";
    // Both characters are well written but stand in each other's place, so the answer must not
    // count as read.
    QTest::addRow("川山 for 山川") << joined(placed(kawa_hand, {30, 40}, 1.5), placed(yama_hand, {450, 60}, 1.35))
                                  << "山川" << false << QString();
}

void tst_zinnia_reader::fixtures()
{
    QFETCH(ink, strokes);
    QFETCH(QString, answer);
    QFETCH(bool, read);
    QFETCH(QString, order);
    const yomitori::finding f = yomitori::judge(*reader, strokes, answer);
    // Serves only the failure message. It takes the whole ink as one character, so for the
    // two-character rows the guesses are not those judge worked with.
    const auto first = reader->read(in_square(split_characters(strokes, 1)[0], 256), QSizeF(256, 256), 5);
    QVERIFY2(f.read == read, qPrintable(QStringLiteral("guesses: ") + names(first)));
    // The verdict follows from read alone; a wrong order or direction is reported beside it and
    // does not make the answer unread.
    QCOMPARE(f.verdict, read ? yomitori::read_text : yomitori::unread_text);
    QCOMPARE(f.order, order);
}

void tst_zinnia_reader::side_by_side_reads_as_one_by_one()
{
    // the characters of an answer are read on threads of their own
    const std::vector<ink> chars{in_square(yama_hand, 256), in_square(kawa_hand, 256), in_square(ju_hand, 256)};
    // Read one after another before any threads run, as the standard for the rounds below.
    std::vector<std::vector<candidate>> alone;
    for (const ink& c : chars) alone.push_back(reader->read(c, QSizeF(256, 256), 10));
    // Repeated because threads disturbing each other would show only in some of the runs.
    for (int round = 0; round < 30; ++round) {
        // The results must come back in the order of chars, whichever thread is done first.
        const auto together = reader->read_each(chars, QSizeF(256, 256), 10);
        QCOMPARE(together.size(), alone.size());
        for (size_t i = 0; i < alone.size(); ++i) {
            QCOMPARE(together[i].size(), alone[i].size());
            for (size_t k = 0; k < alone[i].size(); ++k) {
                QCOMPARE(together[i][k].text, alone[i][k].text);
                QCOMPARE(together[i][k].score, alone[i][k].score);
            }
        }
    }
}

void tst_zinnia_reader::missing_or_broken_model()
{
    const QString folder = QStringLiteral(FUDEMARU_PROGRAM_DIR);
    zinnia_handwriting none(QStringLiteral("/nonexistent/handwriting-ja.model"), QString(), folder);
    QVERIFY(!none.installed());
    QVERIFY(!none.ready());
    QVERIFY(none.read(ju_hand, QSizeF(256, 256), 5).empty());
    // Only the model is missing here, yet no strokes are handed out either.
    QVERIFY(!none.strokes_of(QStringLiteral("十")));

    // Declared before the readers that use its files, so the folder is removed only after they are
    // destroyed.
    QTemporaryDir dir;
    QFile junk(dir.filePath(QStringLiteral("broken.model")));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a model at all");
    junk.close();
    zinnia_handwriting broken(junk.fileName(), QString(), folder);
    QVERIFY(broken.installed());  // the files are there ...
    broken.prepare();
    QVERIFY(!broken.ready());     // ... but it does not load: the drill stays plain
    QVERIFY(broken.read(ju_hand, QSizeF(256, 256), 5).empty());

    // none.json is never written: without stroke data the reader does not count as installed, even
    // where a model is found.
    zinnia_handwriting no_strokes(QString(), dir.filePath(QStringLiteral("none.json")), folder);
    QVERIFY(!no_strokes.installed());

    // a module that does not open (its library, libzinnia0, not installed):
    // not installed, so the drill is the plain one
    QFile module(dir.filePath(QStringLiteral("libfudemaru_reader.so")));
    QVERIFY(module.open(QIODevice::WriteOnly));
    // The literal is split because a hex escape takes every hex digit that follows, and the E and
    // F of ELF are hex digits.
    module.write("\x7f" "ELF but not a library");
    module.close();
    zinnia_handwriting unopened(QString(), QString(), dir.path());
    QVERIFY(!unopened.installed());
    QVERIFY(!unopened.ready());
    QVERIFY(!unopened.strokes_of(QStringLiteral("十")));
}

void tst_zinnia_reader::damaged_stroke_data_gives_the_plain_drill_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("loads");  // the rest of the file is still taken
    // NaN is no JSON value, so the file as a whole fails to parse and nothing is taken from it.
    QTest::addRow("NaN") << QByteArray(R"({"2": {"十": [[NaN, 120, 216, 120], [128, 30, 128, 230]]}})") << false;
    // Each number is a valid double, but the distance from 1e308 to -1e308 overflows to infinity.
    // Only 十 is refused; 一 is still taken.
    QTest::addRow("1e308 across the box")
        << QByteArray(R"({"2": {"十": [[1e308, 0, -1e308, 10], [128, 30, 128, 230]]}, "1": {"一": [[25, 126, 226, 116]]}})")
        << true;
    // The key matches the number of strokes, so the entry agrees with itself and only its size is
    // out of the ordinary.
    QByteArray many = R"({"3000": {"十": [)";
    for (int i = 0; i < 3000; ++i) many += i ? ", [10, 10, 200, 200]" : "[10, 10, 200, 200]";
    QTest::addRow("十 of 3000 strokes") << many + R"(]}, "1": {"一": [[25, 126, 226, 116]]}})" << true;
    // The empty array stands for this row; the test makes a FIFO in place of a file when it finds
    // one.
    QTest::addRow("a FIFO") << QByteArray() << false;
}

// The drill with the real model and a damaged stroke data file: nothing hangs,
// and for 十, whose strokes are refused, the drill says nothing of its order.
void tst_zinnia_reader::damaged_stroke_data_gives_the_plain_drill()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, loads);
    test_program t;
    const QString data = t.path(QStringLiteral("data.json"));
    // Opening a FIFO for reading normally blocks until somebody opens it for writing, which nobody
    // does here.
    if (json.isEmpty()) QCOMPARE(mkfifo(QFile::encodeName(data).constData(), 0600), 0);
    else t.write_bytes(QStringLiteral("data.json"), json);
    zinnia_handwriting damaged(QString(), data, QStringLiteral(FUDEMARU_PROGRAM_DIR));
    // installed() looks for the files and not into them, so it holds for every damaged row;
    // ready() is what tells them apart.
    QVERIFY(damaged.installed());
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(damaged.ready(), loads);
    QVERIFY(clock.elapsed() < 2000);
    QVERIFY(!damaged.strokes_of(QStringLiteral("十")));
    if (loads) QVERIFY(damaged.strokes_of(QStringLiteral("一")));

    // All ten problems are alike, so the answer is 十 whichever question comes first.
    for (int i = 0; i < 10; ++i) {
        t.st.problems[i].mondai = QStringLiteral("じゅうをかく");
        t.st.problems[i].kotae = QStringLiteral("十");
        t.st.problems[i].iti = 1;
        t.st.problems[i].mojisu = 3;
    }
    t.screen.rect = QRect(0, 0, 1016, 700);
    t.app.reader = &damaged;
    // Declared after t and damaged, so the form is destroyed before the program state and the
    // reader it uses.
    frmshosha f(t.app);
    f.Form_Load();
    f.show();
    auto* pad = f.findChild<drawing_pad*>(QStringLiteral("pickotae"));
    // 十 down first: with its strokes it would be told to look at the order
    for (const stroke_points& s : swapped(placed(ju_hand, {120, 40}, 1.2), 0, 1)) {
        // Events take whole pixels here: the first stroke starts at (126, 20) x 1.2 + (120, 40) =
        // (271.2, 64), pressed at (271, 64).
        QTest::mousePress(pad, Qt::LeftButton, Qt::NoModifier, s.front().toPoint());
        for (const QPointF& p : s) {
            QMouseEvent e(QEvent::MouseMove, p, pad->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(pad, &e);
        }
        QTest::mouseRelease(pad, Qt::LeftButton, Qt::NoModifier, s.back().toPoint());
    }
    QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("cmdtasikame")), Qt::LeftButton);
    // The reading runs on a thread of its own, so the event loop has to turn until it is done. The
    // panel exists even where loading failed, because it was made for an installed reader.
    QTRY_VERIFY_WITH_TIMEOUT(!f.second_opinion()->busy(), 5000);
    const QString said = f.findChild<QLabel*>(QStringLiteral("lblyomitori"))->text();
    if (!loads) QVERIFY2(said.isEmpty(), qPrintable(said));  // no second opinion at all
    // The remarks on order, direction and number of strokes all contain かく, so this one test rules
    // them all out.
    QVERIFY2(!said.contains(QStringLiteral("かく")), qPrintable(said));
    // The mark over the model answer needs model strokes, and those of 十 were refused.
    QVERIFY(!f.findChild<QWidget*>(QStringLiteral("picyomitori"))->isVisible());
    QCOMPARE(f.findChild<QLabel*>(QStringLiteral("lblkotae"))->text(), QStringLiteral("十"));
    // かきじゅん has no strokes to show
    QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("cmdkakijun")), Qt::LeftButton);
    QVERIFY(!f.findChild<QWidget*>(QStringLiteral("pickakijun"))->isVisible());
}

FUDEMARU_TEST_MAIN(tst_zinnia_reader)
#include "tst_zinnia_reader.moc"
