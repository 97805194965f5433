// The class at a glance and the CSV files: figures from a folder of score
// files (one of them damaged and left exactly as it was), sorting, the graph
// reached by a double click, and the CSV bytes.
#include "core/class_summary.h"
#include "core/pending_rows.h"
#include "recording_tools.h"
#include "support/fakes.h"
#include "support/test_main.h"
#include "teacher/class_window.h"
#include "teacher/graph_window.h"
#include "teacher/missed_table.h"
#include "teacher/teacher_tools.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {

QByteArray score_bytes(const QList<QStringList>& rows)
{
    QByteArray b = QByteArray::number(rows.size()) + "\r\n";
    for (const QStringList& r : rows)
        for (const QString& f : r) b += '"' + sjis(f) + "\"\r\n";
    return b;
}

QStringList result(const QString& date, const QString& points, const QString& content = "よむ,よみかき１")
{
    return {"", date, "４年", content, points};
}


// みんなで and three learners; けんた's file breaks off in its second result.
void class_fixture(test_program& t)
{
    t.write_bytes("k4siyou.dat", sjis(" 3 \r\nたろう\r\nはなこ\r\nけんた\r\n"));
    t.write_bytes("minnade.dat", score_bytes({result("26/11/30", "100点"), result("26/12/01", "70点")}));
    t.write_bytes("k4たろう.dat", score_bytes({result("26/12/02", "80点", "かく,よみかき２"), result("26/12/03", "90点"),
                                                result("26/12/04", "60点")}));
    t.write_bytes("k4はなこ.dat", sjis(" 0 \r\n"));
    t.write_bytes("k4けんた.dat", score_bytes({result("26/12/05", "50点")}).replace("1\r\n", "2\r\n") + "\"けんた\"\r\n\"26/1");
    // the copy an earlier save kept of it
    t.write_bytes("k4けんた.dat.damaged", "kept");
}

QStringList folder_state(const test_program& t)
{
    QStringList out;
    QDir d(t.folder());
    for (const QString& n : d.entryList(QDir::Files, QDir::Name))
        out << n + " " + QString::fromLatin1(QCryptographicHash::hash(t.read_bytes(n), QCryptographicHash::Sha1).toHex());
    return out;
}

}

class tst_class : public QObject {
    Q_OBJECT
private slots:
    void points_data();
    void points();
    void progress_averages_the_last_ten();
    void summary_of_the_class();
    void window_shows_and_sorts();
    void window_opens_graph_and_exports();
    void window_flags_what_it_cannot_read();
    void csv_fields_data();
    void csv_fields();
    void csv_dates_and_file_names_data();
    void csv_dates_and_file_names();
    void csv_bytes();
    void names_and_links_reaching_outside_read_nothing();
    void pending_rows_show_once();
    void missed_kanji_table_shows_and_sorts();
    void missed_kanji_csv();
    void missed_kanji_from_the_answer_records();
};

void tst_class::points_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("points");  // -1: none
    QTest::addRow("80") << "80点" << 80;
    QTest::addRow("0") << "0点" << 0;
    QTest::addRow("100") << "100点" << 100;
    QTest::addRow("no unit") << "80" << -1;
    QTest::addRow("full-width digits") << "８０点" << -1;
    QTest::addRow("above 100") << "110点" << -1;
    QTest::addRow("empty") << "" << -1;
    QTest::addRow("unit only") << "点" << -1;
    QTest::addRow("sign") << "-10点" << -1;
}

void tst_class::points()
{
    QFETCH(QString, text);
    QFETCH(int, points);
    QCOMPARE(parse_points(text).value_or(-1), points);
}

void tst_class::progress_averages_the_last_ten()
{
    std::vector<score_row> rows;
    for (int i = 0; i < 12; ++i)
        rows.push_back({"", QString("26/12/%1").arg(i + 1, 2, 10, QChar('0')), "４年",
                        i % 2 ? "かく,a" : "よむ,a", QString::number(i * 10 % 110) + "点"});
    rows.insert(rows.begin() + 3, score_row{"", "26/12/03", "４年", "よむ,a", "たくさん"});  // not a result to plot
    const std::vector<progress_point> pts = progress_points(rows);
    QCOMPARE(int(pts.size()), 12);
    QCOMPARE(pts[0].recent_average, 0.0);
    QCOMPARE(pts[1].recent_average, 5.0);
    QCOMPARE(pts[9].recent_average, 45.0);                       // 0..90
    QCOMPARE(pts[11].recent_average, (20 + 30 + 40 + 50 + 60 + 70 + 80 + 90 + 100 + 0) / 10.0);  // the last ten
    QCOMPARE(pts[1].kind, drill_kind::writing);
    QCOMPARE(pts[2].kind, drill_kind::reading);
    QCOMPARE(pts[3].date, QDate(2026, 12, 4));
    QCOMPARE(pts[11].index, 11);
}

void tst_class::summary_of_the_class()
{
    test_program t;
    class_fixture(t);
    const QStringList before = folder_state(t);
    const class_summary c = read_class(t.folder());
    QCOMPARE(folder_state(t), before);  // nothing written, nothing kept anew

    QCOMPARE(int(c.rows.size()), 4);
    struct want { const char* name; int drills; const char* last; double avg; int last_points; bool damaged; };
    const want wants[] = {
        {"みんなで", 2, "26/12/01", 85.0, 70, false},
        {"たろう", 3, "26/12/04", 230.0 / 3, 60, false},
        {"はなこ", 0, "", -1, -1, false},
        {"けんた", 1, "26/12/05", 50.0, 50, true},
    };
    for (size_t i = 0; i < std::size(wants); ++i) {
        const learner_summary& s = c.rows[i];
        QCOMPARE(s.name, QString::fromUtf8(wants[i].name));
        QCOMPARE(s.drills, wants[i].drills);
        QCOMPARE(s.last_date, QString::fromUtf8(wants[i].last));
        QCOMPARE(s.average.value_or(-1), wants[i].avg);
        QCOMPARE(s.last_points.value_or(-1), wants[i].last_points);
        QCOMPARE(s.damaged, wants[i].damaged);
    }
    QVERIFY(!c.list_damaged);
    QCOMPARE(average_text(230.0 / 3), QString("76.7"));
}

void tst_class::window_shows_and_sorts()
{
    test_program t;
    class_fixture(t);
    const QStringList before = folder_state(t);
    recording_tools tools;
    class_window w(t.app, tools);
    w.Form_Load();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(folder_state(t), before);

    QTableWidget* tbl = w.tblclass;
    QCOMPARE(tbl->rowCount(), 4);
    auto column = [tbl](int c) {
        QStringList out;
        for (int r = 0; r < tbl->rowCount(); ++r) out << tbl->item(r, c)->text();
        return out;
    };
    // the list's order until a heading is pressed
    QCOMPARE(column(class_window::col_name), (QStringList{"みんなで", "たろう", "はなこ", "けんた"}));
    QCOMPARE(column(class_window::col_average), (QStringList{"85.0", "76.7", "", "50.0"}));
    QCOMPARE(column(class_window::col_last_points), (QStringList{"70点", "60点", "", "50点"}));
    QCOMPARE(column(class_window::col_state), (QStringList{"", "", "", "読めないところがあります"}));

    // the damaged record's line is marked in colour, as drawn
    const QImage shot = tbl->viewport()->grab().toImage();
    const QRect damaged = tbl->visualItemRect(tbl->item(3, class_window::col_drills));
    const QRect fine = tbl->visualItemRect(tbl->item(2, class_window::col_drills));
    QCOMPARE(QColor(shot.pixel(damaged.left() + 3, damaged.center().y())), QColor(255, 215, 215));
    QCOMPARE(QColor(shot.pixel(fine.left() + 3, fine.center().y())), QColor(Qt::white));

    // numbers sort as numbers (100 above 85, none lowest), dates as days
    QTest::mouseClick(tbl->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(tbl->horizontalHeader()->sectionViewportPosition(class_window::col_drills) + 5, 5));
    const Qt::SortOrder first = tbl->horizontalHeader()->sortIndicatorOrder();
    QStringList drills = column(class_window::col_drills);
    if (first == Qt::DescendingOrder) std::reverse(drills.begin(), drills.end());
    QCOMPARE(drills, (QStringList{"0", "1", "2", "3"}));
    tbl->sortItems(class_window::col_average, Qt::DescendingOrder);
    QCOMPARE(column(class_window::col_name), (QStringList{"みんなで", "たろう", "けんた", "はなこ"}));
    tbl->sortItems(class_window::col_last_date, Qt::AscendingOrder);
    QCOMPARE(column(class_window::col_name), (QStringList{"はなこ", "みんなで", "たろう", "けんた"}));
}

// dark pixels, as text is drawn, inside a cell of the table as shown
int text_pixels(const QImage& shot, const QRect& cell)
{
    int n = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (shot.rect().contains(x, y) && qGray(shot.pixel(x, y)) < 100) ++n;
    return n;
}

void tst_class::window_flags_what_it_cannot_read()
{
    test_program t;
    const QString long_name(1000, QChar(u'あ'));
    // the list says four, holds three; the third name has bytes that are not code page 932
    t.write_bytes("k4siyou.dat", sjis(" 4 \r\nたろう\r\n" + long_name + "\r\n") + sjis("は") + "\xff\xfe\r\n");
    t.write_bytes("k4たろう.dat", score_bytes({result("26/12/02", "80点"), result("26/12/03", "90点"),
                                                result("26/12/04", "60点")}));
    recording_tools tools;
    class_window w(t.app, tools);
    w.Form_Load();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTableWidget* tbl = w.tblclass;
    QCOMPARE(tbl->rowCount(), 4);

    // the damaged list is said above the table, drawn on the damaged ground
    QVERIFY(w.summary().list_damaged);
    QVERIFY(w.lbllist->isVisible());
    const QImage whole = w.grab().toImage();
    const QRect said(w.lbllist->mapTo(&w, QPoint(0, 0)), w.lbllist->size());
    QCOMPARE(QColor(whole.pixel(said.left() + 2, said.top() + 2)), QColor(255, 215, 215));
    QVERIFY(text_pixels(whole, said) > 50);

    // the long name is cut short, whole in its tool tip; every number stays in view
    QCOMPARE(tbl->item(2, class_window::col_name)->toolTip(), long_name);
    const QImage shot = tbl->viewport()->grab().toImage();
    for (int c : {class_window::col_drills, class_window::col_last_points, class_window::col_state}) {
        const QRect cell = tbl->visualItemRect(tbl->item(1, c));
        QVERIFY2(cell.right() < tbl->viewport()->width(), qPrintable(QString::number(c)));
    }
    QVERIFY(text_pixels(shot, tbl->visualItemRect(tbl->item(1, class_window::col_drills))) > 5);   // 3
    QVERIFY(text_pixels(shot, tbl->visualItemRect(tbl->item(1, class_window::col_last_points))) > 5);  // 60点
    QVERIFY(tbl->visualItemRect(tbl->item(2, class_window::col_name)).width() < tbl->viewport()->width() / 2);

    // the name that cannot be read: flagged like a damaged record, with no count
    const learner_summary& bad = w.summary().rows[3];
    QVERIFY(bad.name_unreadable && bad.damaged);
    QCOMPARE(tbl->item(3, class_window::col_state)->text(), QStringLiteral("名前が読めません"));
    QCOMPARE(tbl->item(3, class_window::col_drills)->text(), QString());
    const QRect cell = tbl->visualItemRect(tbl->item(3, class_window::col_drills));
    QCOMPARE(QColor(shot.pixel(cell.left() + 3, cell.center().y())), QColor(255, 215, 215));
    QVERIFY(text_pixels(shot, tbl->visualItemRect(tbl->item(3, class_window::col_state))) > 20);
    // the readable ones are as before
    QVERIFY(!w.summary().rows[1].damaged);
    QCOMPARE(tbl->item(1, class_window::col_state)->text(), QString());
}

void tst_class::window_opens_graph_and_exports()
{
    test_program t;
    class_fixture(t);
    recording_tools tools;
    class_window w(t.app, tools);
    w.Form_Load();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTableWidget* tbl = w.tblclass;
    tbl->sortItems(class_window::col_name, Qt::DescendingOrder);  // rows no longer in the list's order

    int taro = -1;
    for (int r = 0; r < tbl->rowCount(); ++r)
        if (tbl->item(r, 0)->text() == "たろう") taro = r;
    const QRect cell = tbl->visualItemRect(tbl->item(taro, 0));
    QTest::mouseClick(tbl->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(tbl->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(tools.calls, QStringList{"graph たろう"});
    QCOMPARE(int(tools.rows.size()), 3);
    QCOMPARE(tools.rows[0][4], QString("80点"));

    QTest::mouseClick(w.cmdrecordcsv, Qt::LeftButton);
    QCOMPARE(tools.calls.last(), QString("record たろう"));
    QCOMPARE(tools.rows[2][1], QString("26/12/04"));

    // the class table goes straight to a file
    t.dlg.save_answer = t.path("class.csv");
    QTest::mouseClick(w.cmdcsv, Qt::LeftButton);
    QCOMPARE(t.read_bytes("class.csv"), class_csv(read_class(t.folder())));
    QVERIFY(t.ask.shown.empty());
}

void tst_class::csv_fields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("field");
    QTest::addRow("plain") << "たろう" << QByteArray("\"\xE3\x81\x9F\xE3\x82\x8D\xE3\x81\x86\"");
    QTest::addRow("comma") << "よむ,a" << QByteArray("\"\xE3\x82\x88\xE3\x82\x80,a\"");
    QTest::addRow("quote") << "a\"b" << QByteArray("\"a\"\"b\"");
    QTest::addRow("formula") << "=1+1" << QByteArray("\"'=1+1\"");
    QTest::addRow("at sign") << "@x" << QByteArray("\"'@x\"");
    QTest::addRow("empty") << "" << QByteArray("\"\"");
}

void tst_class::csv_fields()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, field);
    QCOMPARE(csv_field(text), field);
}

void tst_class::csv_dates_and_file_names_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("file");
    QTest::addRow("a recorded date") << "26/12/21" << "2026-12-21" << "26_12_21.csv";
    QTest::addRow("new year") << "27/01/05" << "2027-01-05" << "27_01_05.csv";
    QTest::addRow("no date: kept") << "きのう" << "きのう" << "きのう.csv";
    QTest::addRow("a learner's name") << "たろう" << "たろう" << "たろう.csv";
    QTest::addRow("no name") << "" << "" << "きろく.csv";
    QTest::addRow("dots only") << ".." << ".." << "きろく.csv";
    QTest::addRow("characters no file name holds") << "a:b*c?\"d<e>f|g\\h" << "a:b*c?\"d<e>f|g\\h"
                                                    << "a_b_c__d_e_f_g_h.csv";
}

void tst_class::csv_dates_and_file_names()
{
    QFETCH(QString, given);
    QFETCH(QString, date);
    QFETCH(QString, file);
    QCOMPARE(csv_date(given), date);
    QCOMPARE(csv_file_name(given), file);
}

void tst_class::csv_bytes()
{
    test_program t;
    class_fixture(t);
    const QByteArray expected_class =
        "\xEF\xBB\xBF"
        "\"名前\",\"回数\",\"最後の日\",\"平均\",\"最後の点\",\"記録\"\r\n"
        "\"みんなで\",2,\"2026-12-01\",85.0,70,\"\"\r\n"
        "\"たろう\",3,\"2026-12-04\",76.7,60,\"\"\r\n"
        "\"はなこ\",0,\"\",,,\"\"\r\n"
        "\"けんた\",1,\"2026-12-05\",50.0,50,\"読めないところがあります\"\r\n";
    QCOMPARE(class_csv(read_class(t.folder())), expected_class);

    const std::vector<score_row> rows = read_record_file(t.folder(), "k4たろう.dat").rows;
    const QByteArray expected_record =
        "\xEF\xBB\xBF"
        "\"回\",\"名前\",\"学習した日\",\"学年\",\"学習した内容\",\"得点\"\r\n"
        "1,\"\",\"2026-12-02\",\"４年\",\"かく,よみかき２\",80\r\n"
        "2,\"\",\"2026-12-03\",\"４年\",\"よむ,よみかき１\",90\r\n"
        "3,\"\",\"2026-12-04\",\"４年\",\"よむ,よみかき１\",60\r\n";
    QCOMPARE(record_csv(rows), expected_record);

    // written through the save dialog, read back byte for byte; an earlier
    // file is replaced whole
    qt_teacher_tools tools;
    t.write_bytes("taro.csv", QByteArray(5000, 'x'));
    t.dlg.save_answer = t.path("taro.csv");
    tools.export_record(t.app, nullptr, QStringLiteral("たろう"), rows);
    // offered under the learner's name, in the program folder
    QCOMPARE(QFileInfo(t.dlg.last_start_folder).fileName(), QString("たろう.csv"));
    QCOMPARE(QFileInfo(t.dlg.last_start_folder).absolutePath(), QFileInfo(t.folder()).absoluteFilePath());
    QCOMPARE(t.dlg.last_filter, QString("CSV|*.csv"));
    QCOMPARE(t.dlg.last_default_ext, QString("csv"));
    QCOMPARE(t.read_bytes("taro.csv"), expected_record);
    QVERIFY(QDir(t.folder()).entryList({"taro.csv?*"}).isEmpty());
}

// A hand-edited list with a name that climbs out of the folder (through a k4
// folder a pupil made), and a learner's file that is a link to a file outside:
// the window, the graph and the CSV read neither; each line shows as damaged.
void tst_class::names_and_links_reaching_outside_read_nothing()
{
    QTemporaryDir outer;
    const QString folder = outer.path() + "/a/program";
    QVERIFY(QDir().mkpath(folder + "/k4"));
    QVERIFY(QDir().mkpath(outer.path() + "/elsewhere"));
    const QByteArray secret = score_bytes({result("26/12/09", "100点", "よむ,ひみつ")});
    for (const QString& p : {outer.path() + "/elsewhere/k4x.dat", outer.path() + "/elsewhere/secret.dat"}) {
        QFile f(p);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(secret);
    }
    test_program t;
    t.app.program_folder = folder;
    {
        QFile list(folder + "/k4siyou.dat");
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write(sjis(" 2 \r\n/../../../elsewhere/k4x\r\nたろう\r\n"));
    }
    QVERIFY(QFile::link(outer.path() + "/elsewhere/secret.dat", folder + "/k4たろう.dat"));
    // what the climbing name reaches, had it been read as a path
    QCOMPARE(bytes_of(folder + "/k4/../../../elsewhere/k4x.dat"), secret);

    const class_summary c = read_class(folder);
    QCOMPARE(int(c.rows.size()), 3);
    for (int r = 1; r < 3; ++r) {
        QCOMPARE(c.rows[size_t(r)].drills, 0);
        QVERIFY(c.rows[size_t(r)].damaged);
        QVERIFY(read_record_file(folder, c.rows[size_t(r)].file).rows.empty());
    }
    QVERIFY(!class_csv(c).contains("ひみつ"));

    recording_tools tools;
    class_window w(t.app, tools);
    w.Form_Load();
    for (int r = 1; r < 3; ++r) {
        w.tblclass->selectRow(r);
        w.cmdgraph_Click();
        QVERIFY(tools.rows.empty());
        w.cmdrecordcsv_Click();
        QVERIFY(tools.rows.empty());
    }
    QCOMPARE(tools.calls.size(), 4);
}

// Finished drills and a new learner other programs left pending beside the
// records (not merged yet, or merged with the pending file not yet gone): the
// window, the graph and both CSV files show each once, as the grade table and
// the learner screen do; a pending file that is a link, or under a name that
// reaches outside, is not read.
void tst_class::pending_rows_show_once()
{
    QTemporaryDir outer;
    QVERIFY(QDir().mkpath(outer.path() + "/program"));
    test_program t;
    t.app.program_folder = outer.path() + "/program";
    const QString folder = t.app.program_folder;
    auto put = [&](const QString& name, const QByteArray& bytes) {
        QFile f(folder + "/" + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    auto id = [](int n) { return QStringLiteral("pc-7-%1-%2").arg(1800000000000LL + n).arg(n, 16, 10, QLatin1Char('0')); };
    auto row = [](const QString& date, const QString& points, const QString& content = "よむ,よみかき１") {
        return score_row{"", date, "４年", content, points};
    };
    auto leave = [&](const QString& record, int n, const score_row& r) {
        QCOMPARE(write_pending(folder + "/" + record, id(n), pending_row_bytes({id(n), r})), file_error::none);
    };

    put("k4siyou.dat", sjis(" 1 \r\nたろう\r\n"));
    // みんなで: two rows in the file, one drill pending
    put("minnade.dat", score_bytes({result("26/11/30", "100点"), result("26/12/01", "70点")}));
    leave("minnade.dat", 5, row("26/12/06", "90点"));
    // たろう: the third row was merged from a pending file that is still there
    // (its program had not seen the record again yet); a fourth drill is pending
    put("k4たろう.dat", score_bytes({result("26/12/02", "80点"), result("26/12/03", "90点"), result("26/12/04", "60点")}));
    const score_row merged = row("26/12/04", "60点");
    leave("k4たろう.dat", 1, merged);
    merge_note note;
    for (const score_row& r : {row("26/12/02", "80点"), row("26/12/03", "90点")}) note.push_back({QString(), row_print(r)});
    note.push_back({id(1), row_print(merged)});
    QCOMPARE(write_merge_note(folder + "/k4たろう.dat", note), file_error::none);
    leave("k4たろう.dat", 2, row("26/12/07", "100点", "かく,よみかき２"));
    // a new learner whose list change is pending, with a drill pending too
    put("k4じろう.dat", sjis(" 0 \r\n"));
    QCOMPARE(write_pending(folder + "/k4siyou.dat", id(3), pending_learner_bytes({id(3), "じろう"})), file_error::none);
    leave("k4じろう.dat", 4, row("26/12/08", "40点"));
    // a pending learner whose name climbs out of the folder, where a record waits
    QCOMPARE(write_pending(folder + "/k4siyou.dat", id(6), pending_learner_bytes({id(6), "/../x"})), file_error::none);
    {
        QFile f(outer.path() + "/x.dat");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(score_bytes({result("26/12/09", "100点", "よむ,ひみつ")}));
    }
    // a pending file that is a link to one outside
    const QString outside = outer.path() + "/outside.pending";
    {
        QFile f(outside);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(pending_row_bytes({id(9), row("26/12/09", "0点", "よむ,ひみつ")}));
    }
    QVERIFY(QFile::link(outside, pending_path(folder + "/minnade.dat", id(9))));

    const QStringList before = QDir(folder).entryList(QDir::Files | QDir::System, QDir::Name);
    const class_summary c = read_class(folder);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::System, QDir::Name), before);  // nothing merged, nothing gone
    QCOMPARE(int(c.rows.size()), 4);
    struct want { const char* name; int drills; const char* last; int last_points; bool damaged; };
    const want wants[] = {
        {"みんなで", 3, "26/12/06", 90, false},
        {"たろう", 4, "26/12/07", 100, false},
        {"じろう", 1, "26/12/08", 40, false},
        {"/../x", 0, "", -1, true},
    };
    for (size_t i = 0; i < std::size(wants); ++i) {
        const learner_summary& s = c.rows[i];
        QCOMPARE(s.name, QString::fromUtf8(wants[i].name));
        QCOMPARE(s.drills, wants[i].drills);
        QCOMPARE(s.last_date, QString::fromUtf8(wants[i].last));
        QCOMPARE(s.last_points.value_or(-1), wants[i].last_points);
        QCOMPARE(s.damaged, wants[i].damaged);
    }
    QCOMPARE(c.rows[1].average.value_or(-1), (80 + 90 + 60 + 100) / 4.0);
    const QByteArray csv = class_csv(c);
    QVERIFY(csv.contains("\"たろう\",4,\"2026-12-07\",82.5,100,\"\"\r\n"));
    QVERIFY(!csv.contains("ひみつ"));

    // the graph and the record's CSV get the same rows, in order
    recording_tools tools;
    class_window w(t.app, tools);
    w.Form_Load();
    QCOMPARE(w.tblclass->rowCount(), 4);
    QCOMPARE(w.tblclass->item(1, class_window::col_drills)->text(), QString("4"));
    w.tblclass->selectRow(1);
    w.cmdgraph_Click();
    QCOMPARE(tools.calls.last(), QString("graph たろう"));
    QStringList dates;
    for (const score_row& r : tools.rows) dates << r[1];
    QCOMPARE(dates, (QStringList{"26/12/02", "26/12/03", "26/12/04", "26/12/07"}));
    w.cmdrecordcsv_Click();
    QCOMPARE(record_csv(tools.rows).count("\r\n"), 5);
    w.tblclass->selectRow(0);
    w.cmdgraph_Click();
    QCOMPARE(int(tools.rows.size()), 3);
    QCOMPARE(int(progress_points(tools.rows).size()), 3);
    QCOMPARE(tools.rows.back()[4], QString("90点"));
    w.tblclass->selectRow(3);
    w.cmdgraph_Click();
    QVERIFY(tools.rows.empty());
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::System, QDir::Name), before);
}

namespace {

missed_kanji missed(const QString& kanji, int n, int of, int learners, const QString& when)
{
    missed_kanji k;
    k.kanji = kanji;
    k.missed = n;
    k.asked = of;
    k.learners = learners;
    k.last_missed = QDateTime::fromString(when, Qt::ISODate);
    return k;
}

// the class, then one list per line of the class fixture's table
std::vector<missed_list> missed_fixture()
{
    return {
        {whole_class_label,
         {missed("旗", 10, 40, 3, "2026-12-04T10:00:00"), missed("熱帯", 9, 12, 2, "2027-01-05T09:30:00"),
          missed("勇気", 2, 2, 1, "2026-11-30T08:00:00"), missed("花束", 1, 20, 1, "2026-12-01T12:00:00")}},
        {shared_learner_label, {missed("旗", 4, 10, 1, "2026-12-01T11:00:00")}},
        {QStringLiteral("たろう"), {missed("熱帯", 9, 10, 1, "2027-01-05T09:30:00"), missed("旗", 6, 20, 1, "2026-12-04T10:00:00")}},
        {QStringLiteral("はなこ"), {}},
        {QStringLiteral("けんた"), {missed("勇気", 2, 2, 1, "2026-11-30T08:00:00")}},
    };
}

}

// The kanji missed most below the class table: the whole class first, one list
// per learner from the chooser, sorted by a heading as numbers, every text whole
// and drawn; the class table and its buttons keep their places above it.
void tst_class::missed_kanji_table_shows_and_sorts()
{
    test_program t;
    class_fixture(t);
    recording_tools tools;
    class_window w(t.app, tools);
    w.Form_Load();
    w.show_missed(missed_fixture());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    // below everything that was there: the table and the buttons start where they did
    const int buttons_bottom = w.cmdclose->mapTo(&w, QPoint(0, w.cmdclose->height())).y();
    QVERIFY(w.tblclass->geometry().bottom() < w.cmdclose->mapTo(&w, QPoint(0, 0)).y());
    QVERIFY(w.lblmissed->mapTo(&w, QPoint(0, 0)).y() > buttons_bottom);
    QVERIFY(w.tblmissed->mapTo(&w, QPoint(0, 0)).y() > buttons_bottom);
    QVERIFY(w.height() > 520);
    QVERIFY(w.tblclass->height() > 3 * w.tblclass->verticalHeader()->defaultSectionSize());

    missed_table* tbl = w.tblmissed;
    auto column = [tbl](int c) {
        QStringList out;
        for (int r = 0; r < tbl->rowCount(); ++r) out << tbl->item(r, c)->text();
        return out;
    };
    QCOMPARE(w.cmbmissed->count(), 5);
    QCOMPARE(w.cmbmissed->itemText(0), QString("クラスぜんたい"));
    QCOMPARE(w.cmbmissed->itemText(2), QString("たろう"));
    QCOMPARE(column(missed_table::col_kanji), (QStringList{"旗", "熱帯", "勇気", "花束"}));
    QCOMPARE(column(missed_table::col_missed), (QStringList{"10回", "9回", "2回", "1回"}));
    QCOMPARE(column(missed_table::col_rate), (QStringList{"25%", "75%", "100%", "5%"}));
    QCOMPARE(column(missed_table::col_last_missed), (QStringList{"26/12/04", "27/01/05", "26/11/30", "26/12/01"}));
    QVERIFY(!tbl->isColumnHidden(missed_table::col_learners));
    QCOMPARE(column(missed_table::col_learners), (QStringList{"3人", "2人", "1人", "1人"}));

    // a heading sorts by the number, not the text ("9回" below "10回", "5%" lowest)
    tbl->sortItems(missed_table::col_missed, Qt::AscendingOrder);
    QCOMPARE(column(missed_table::col_kanji), (QStringList{"花束", "勇気", "熱帯", "旗"}));
    tbl->sortItems(missed_table::col_rate, Qt::DescendingOrder);
    QCOMPARE(column(missed_table::col_kanji), (QStringList{"勇気", "熱帯", "旗", "花束"}));
    QTest::mouseClick(tbl->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(tbl->horizontalHeader()->sectionViewportPosition(missed_table::col_last_missed) + 5, 5));
    QStringList by_day = column(missed_table::col_kanji);
    if (tbl->horizontalHeader()->sortIndicatorOrder() == Qt::DescendingOrder) std::reverse(by_day.begin(), by_day.end());
    QCOMPARE(by_day, (QStringList{"勇気", "花束", "旗", "熱帯"}));

    // every heading and every cell whole, the kanji large, each drawn
    const QImage shot = tbl->viewport()->grab().toImage();
    for (int c = 0; c < missed_table::columns - 1; ++c) {
        const QString head = tbl->horizontalHeaderItem(c)->text();
        QVERIFY2(tbl->horizontalHeader()->fontMetrics().horizontalAdvance(head) <= tbl->columnWidth(c), qPrintable(head));
        QVERIFY2(tbl->columnViewportPosition(c) + tbl->columnWidth(c) <= tbl->viewport()->width(), qPrintable(head));
        for (int r = 0; r < tbl->rowCount(); ++r) {
            const QTableWidgetItem* it = tbl->item(r, c);
            const QRect cell = tbl->visualItemRect(it);
            QVERIFY2(QFontMetrics(it->font()).horizontalAdvance(it->text()) + 6 <= cell.width(), qPrintable(it->text()));
            QVERIFY2(text_pixels(shot, cell) > 10, qPrintable(it->text()));
        }
    }
    QVERIFY(tbl->item(0, missed_table::col_kanji)->font().pointSizeF() >= 16);
    QVERIFY(QFontMetrics(tbl->item(0, missed_table::col_kanji)->font()).height() <= tbl->rowHeight(0));

    // one learner's list, without the learners column; an empty one says so
    w.cmbmissed->setCurrentIndex(2);
    QCOMPARE(column(missed_table::col_kanji), (QStringList{"熱帯", "旗"}));
    QVERIFY(tbl->isColumnHidden(missed_table::col_learners));
    w.cmbmissed->setCurrentIndex(3);
    QCOMPARE(tbl->rowCount(), 0);
    QVERIFY(text_pixels(tbl->viewport()->grab().toImage(), tbl->viewport()->rect()) > 50);
    w.cmbmissed->setCurrentIndex(0);
    QCOMPARE(tbl->rowCount(), 4);

    // the learner's graph shows the learner's list beneath it
    graph_window g("たろう", {}, nullptr, missed_fixture()[2].kanji);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QCOMPARE(g.tblmissed->rowCount(), 2);
    QCOMPARE(g.tblmissed->item(0, missed_table::col_kanji)->text(), QString("熱帯"));
    QVERIFY(g.tblmissed->y() >= g.graph->y() + g.graph->height());
    QVERIFY(g.graph->height() >= 300);
    const QImage gshot = g.tblmissed->viewport()->grab().toImage();
    QVERIFY(text_pixels(gshot, g.tblmissed->visualItemRect(g.tblmissed->item(0, missed_table::col_kanji))) > 30);

    // on each display, its frame included, the window stays on the screen and its table whole
    // beneath a graph still readable
    for (const QSize display : {QSize(800, 600), QSize(1024, 768), QSize(1920, 1080)}) {
        fake_display screen;
        screen.rect = QRect(QPoint(0, 0), display);
        screen.margins = QMargins(1, 24, 1, 4);
        graph_window small("たろう", {}, nullptr, missed_fixture()[2].kanji, &screen);
        small.show();
        QVERIFY(QTest::qWaitForWindowExposed(&small));
        const QString at = QString("%1 tall on %2x%3").arg(small.height()).arg(display.width()).arg(display.height());
        QVERIFY2(small.height() + 24 + 4 <= display.height(), qPrintable(at));
        QVERIFY2(small.tblmissed->geometry().bottom() < small.height(), qPrintable(at));
        QVERIFY2(small.graph->height() >= 300, qPrintable(at));
        QCOMPARE(small.tblmissed->height(), g.tblmissed->height());
    }
}

void tst_class::missed_kanji_csv()
{
    const std::vector<missed_list> lists = missed_fixture();
    const QByteArray expected =
        "\xEF\xBB\xBF"
        "\"名前\",\"漢字\",\"まちがえた回数\",\"こたえた回数\",\"まちがえた割合（％）\",\"最後にまちがえた日\",\"まちがえた人数\"\r\n"
        "\"クラスぜんたい\",\"旗\",10,40,25.0,\"2026-12-04 10:00\",3\r\n"
        "\"クラスぜんたい\",\"熱帯\",9,12,75.0,\"2027-01-05 09:30\",2\r\n"
        "\"クラスぜんたい\",\"勇気\",2,2,100.0,\"2026-11-30 08:00\",1\r\n"
        "\"クラスぜんたい\",\"花束\",1,20,5.0,\"2026-12-01 12:00\",1\r\n"
        "\"みんなで\",\"旗\",4,10,40.0,\"2026-12-01 11:00\",1\r\n"
        "\"たろう\",\"熱帯\",9,10,90.0,\"2027-01-05 09:30\",1\r\n"
        "\"たろう\",\"旗\",6,20,30.0,\"2026-12-04 10:00\",1\r\n"
        "\"けんた\",\"勇気\",2,2,100.0,\"2026-11-30 08:00\",1\r\n";
    QCOMPARE(missed_csv(lists), expected);
    QCOMPARE(missed_csv_path("/x/クラスの成績.csv"), QString("/x/クラスの成績_にがてな漢字.csv"));
    QCOMPARE(missed_csv_path("/x/class"), QString("/x/class_にがてな漢字.csv"));

    // the class window writes both files from one save dialog
    test_program t;
    class_fixture(t);
    recording_tools tools;
    class_window w(t.app, tools);
    w.Form_Load();
    w.show_missed(lists);
    t.dlg.save_answer = t.path("class.csv");
    w.cmdcsv_Click();
    QCOMPARE(t.read_bytes("class.csv"), class_csv(read_class(t.folder())));
    QCOMPARE(t.read_bytes("class_にがてな漢字.csv"), expected);
    QVERIFY(t.ask.shown.empty());
}

namespace {

// a finished drill of these kanji ("旗x 花束o": 旗 missed, 花束 right)
answer_drill drill_of(const QString& marks, const QDateTime& when)
{
    answer_drill d;
    d.id = new_drill_id();
    d.when = when;
    d.kind = drill_kind::reading;
    for (const QString& m : marks.split(u' ', Qt::SkipEmptyParts)) {
        drill_outcome o;
        o.set_file = QStringLiteral("よみかき１.ka4");
        o.p.kanji = m.chopped(1);
        o.p.mondai = QStringLiteral("ぶん") + o.p.kanji;
        o.p.kotae = o.p.kanji;
        o.p.iti = 1;
        o.p.mojisu = 2;
        o.right = m.endsWith(u'o');
        d.answers.push_back(o);
    }
    return d;
}

QStringList kanji_of(const std::vector<missed_kanji>& list)
{
    QStringList out;
    for (const missed_kanji& k : list) out << QStringLiteral("%1 %2/%3 %4").arg(k.kanji).arg(k.missed).arg(k.asked).arg(k.learners);
    return out;
}

}

// The answer records of a class folder: each learner's own, みんなで's, a drill
// still pending beside one, a name that climbs out of the folder and a record
// that is a link to a file outside (neither read); the window, the graph, the
// grade table's graph and both second CSV files show what the records hold.
void tst_class::missed_kanji_from_the_answer_records()
{
    QTemporaryDir outer;
    QVERIFY(QDir().mkpath(outer.path() + "/program"));
    test_program t;
    t.app.program_folder = outer.path() + "/program";
    const QString folder = t.app.program_folder;
    auto put = [&](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    const QDateTime day1(QDate(2026, 12, 1), QTime(10, 0)), day2(QDate(2026, 12, 2), QTime(11, 0));
    put(folder + "/k4siyou.dat", sjis(" 4 \r\nたろう\r\nはなこ\r\n/../x\r\nけんた\r\n"));
    put(folder + "/k4たろう.kot", answer_file_bytes({drill_of("熱帯x 旗x 花束o", day1), drill_of("熱帯x 旗o 花束o", day2)}));
    // たろう's third drill is still pending
    const answer_drill pending = drill_of("勇気x 熱帯o", day2.addSecs(600));
    QCOMPARE(write_pending(folder + "/k4たろう.kot", new_pending_id(), pending_drill_bytes(pending)), file_error::none);
    put(folder + "/k4はなこ.kot", answer_file_bytes({drill_of("旗x 花束o", day1)}));
    put(folder + "/minnade.kot", answer_file_bytes({drill_of("旗x", day2)}));
    // what the climbing name and the link would reach
    const QByteArray secret = answer_file_bytes({drill_of("秘密x", day1)});
    put(outer.path() + "/x.kot", secret);
    put(outer.path() + "/secret.kot", secret);
    QVERIFY(QFile::link(outer.path() + "/secret.kot", folder + "/k4けんた.kot"));

    const QStringList before = QDir(folder).entryList(QDir::Files | QDir::System, QDir::Name);
    recording_tools tools;
    class_window w(t.app, tools);
    w.Form_Load();
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::System, QDir::Name), before);  // nothing written
    const std::vector<missed_list>& lists = w.missed();
    QCOMPARE(int(lists.size()), 1 + w.tblclass->rowCount());
    QCOMPARE(lists[0].who, QString("クラスぜんたい"));
    // 旗: たろう once, はなこ once, みんなで once; 熱帯 twice of three, by one learner
    QCOMPARE(kanji_of(lists[0].kanji), (QStringList{"旗 3/4 3", "熱帯 2/3 1", "勇気 1/1 1"}));
    QCOMPARE(lists[1].who, QString("みんなで"));
    QCOMPARE(kanji_of(lists[1].kanji), (QStringList{"旗 1/1 1"}));
    // ties in code order: 勇気 before 旗
    QCOMPARE(kanji_of(lists[2].kanji), (QStringList{"熱帯 2/3 1", "勇気 1/1 1", "旗 1/2 1"}));
    QCOMPARE(lists[2].kanji[0].last_missed, day2);
    QCOMPARE(kanji_of(lists[3].kanji), (QStringList{"旗 1/1 1"}));
    QVERIFY(lists[4].kanji.empty());  // /../x
    QVERIFY(lists[5].kanji.empty());  // けんた's link
    for (const missed_list& l : lists) QVERIFY(!kanji_of(l.kanji).join(' ').contains("秘密"));
    QCOMPARE(w.tblmissed->rowCount(), 3);
    QCOMPARE(w.tblmissed->item(0, missed_table::col_kanji)->text(), QString("旗"));

    // the graph of たろう's line and its CSV carry たろう's list
    int taro = -1;
    for (int r = 0; r < w.tblclass->rowCount(); ++r)
        if (w.tblclass->item(r, 0)->text() == "たろう") taro = r;
    w.tblclass->selectRow(taro);
    w.cmdgraph_Click();
    QCOMPARE(tools.calls.last(), QString("graph たろう"));
    QCOMPARE(kanji_of(tools.missed), kanji_of(lists[2].kanji));
    w.cmdrecordcsv_Click();
    QCOMPARE(tools.calls.last(), QString("record たろう"));
    QCOMPARE(kanji_of(tools.missed), kanji_of(lists[2].kanji));

    // the class CSV's second file
    t.dlg.save_answer = outer.path() + "/class.csv";
    w.cmdcsv_Click();
    const QByteArray second = bytes_of(outer.path() + "/class_にがてな漢字.csv");
    QCOMPARE(second, missed_csv(lists));
    QVERIFY(second.contains("\"クラスぜんたい\",\"旗\",3,4,75.0,\"2026-12-02 11:00\",3\r\n"));
    QVERIFY(second.contains("\"たろう\",\"勇気\",1,1,100.0,"));

    // from the grade table: the current learner's record, beneath the real graph
    // and beside the real record CSV
    t.app.st.kojin = true;
    t.app.st.namae = QStringLiteral("はなこ");
    QCOMPARE(kanji_of(current_missed(t.app)), (QStringList{"旗 1/1 1"}));
    qt_teacher_tools real;
    t.dlg.save_answer = outer.path() + "/hanako.csv";
    real.export_record(t.app, nullptr, QStringLiteral("はなこ"), {});
    QCOMPARE(bytes_of(outer.path() + "/hanako_にがてな漢字.csv"), missed_csv({{"はなこ", lists[3].kanji}}));
    t.app.st.kojin = false;
    t.app.st.namae.clear();
    QCOMPARE(kanji_of(current_missed(t.app)), (QStringList{"旗 1/1 1"}));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::System, QDir::Name), before);
}

FUDEMARU_TEST_MAIN(tst_class)
#include "tst_class.moc"
