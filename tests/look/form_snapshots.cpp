// Not a test: a picture and a list of the controls of every screen at two
// display sizes, written to a folder. Two runs, before and after a change that
// must not show, are compared file by file:
//
//     form_snapshots OUT_FOLDER            (offscreen unless QT_QPA_PLATFORM says otherwise)
//     diff -r BEFORE AFTER
#include "cover/frmfile.h"
#include "cover/frmhyosi.h"
#include "editor/frmmondai.h"
#include "reading/frmkanjiy1.h"
#include "results/frmkekka.h"
#include "results/frmsiyousya.h"
#include "results/frmtokuten.h"
#include "support/fakes.h"
#include "support/test_main.h"
#include "writing/frmfutosa.h"
#include "writing/frmshosha.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextStream>
#include <functional>
#include <memory>

namespace {

// Paired with the array below by position: one() copies entry i of both into problem i, so both
// must keep ten entries in the same order.
const char16_t* const questions[10] = {u"かわであそぶ", u"はたをふる", u"せきにすわる", u"まつのきがある",
                                       u"とりのすをみる", u"きぼうをもつ", u"はなたばをもらう",
                                       u"りくにあがる", u"ゆうきをだす", u"ねったいのしま"};
const char16_t* const kanji[10] = {u"川", u"旗", u"席", u"松", u"巣", u"希望", u"花束", u"陸", u"勇気", u"熱帯"};

// Tries the widget classes in turn and returns at the first cast that succeeds; a class not listed
// gives an empty string. List rows are joined with a bar: rows a.ka4 and b.ka4 come out as
// a.ka4|b.ka4.
QString text_of(QWidget* w)
{
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* l = qobject_cast<QListWidget*>(w)) {
        QStringList items;
        for (int i = 0; i < l->count(); ++i) items << l->item(i)->text();
        return items.join(u'|');
    }
    return QString();
}

// Writes one line for w, then calls itself on the child widgets, two spaces further in per level.
// Position is relative to the parent, so moving a panel changes the panel's line and not those of
// its children. Line breaks in the text become \n to keep it on one line for the diff.
void dump_widget(QTextStream& out, QWidget* w, QWidget* top, int depth)
{
    const QFont f = w->font();
    const QRect g = w->geometry();
    out << QString(depth * 2, u' ') << w->metaObject()->className() << " '" << w->objectName() << "' "
        << g.x() << ',' << g.y() << ' ' << g.width() << 'x' << g.height() << " font '" << f.family() << "' "
        << f.pointSizeF() << (f.bold() ? " bold" : "") << (f.italic() ? " italic" : "")
        << (w->isVisibleTo(top) ? " visible" : " hidden") << (w->isEnabled() ? "" : " disabled") << " text '"
        << text_of(w).replace(QStringLiteral("\n"), QStringLiteral("\\n")) << "' tip '" << w->toolTip()
        << "' said '" << w->accessibleName() << "'\n";
    // Child windows are left out, as they are not placed inside the form. A menu is such a window;
    // the entries of a menu bar reach the file through dump_actions.
    for (QObject* o : w->children())
        if (auto* c = qobject_cast<QWidget*>(o); c && !c->isWindow()) dump_widget(out, c, top, depth + 1);
}

// A menu's heading stands one level below its action and its entries two: an action at depth 1 is
// indented by 2 spaces, its menu by 4, and the entries, written with depth 3, by 6.
void dump_actions(QTextStream& out, const QList<QAction*>& actions, int depth)
{
    for (QAction* a : actions) {
        out << QString(depth * 2, u' ') << "action '" << a->objectName() << "' '" << a->text() << "' "
            << (a->isSeparator() ? "separator " : "") << (a->isVisible() ? "visible" : "hidden")
            << (a->isEnabled() ? "" : " disabled")
            << (a->isCheckable() ? (a->isChecked() ? " checked" : " unchecked") : "")
            << " keys '" << a->shortcut().toString() << "'\n";
        if (QMenu* m = a->menu()) {
            out << QString(depth * 2 + 2, u' ') << "menu '" << m->objectName() << "'\n";
            dump_actions(out, m->actions(), depth + 2);
        }
    }
}

void snapshot(QWidget* window, const QString& folder, const QString& name)
{
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) qFatal("screen %s not shown", qPrintable(name));
    // Runs the event loop a little longer, so that layout and paint work still queued after the
    // window is exposed can happen before the picture and the list are taken.
    QTest::qWait(50);
    window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    QFile file(QDir(folder).filePath(name + QStringLiteral(".txt")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write %s", qPrintable(file.fileName()));
    // Declared after the file, so it is destroyed first and flushes its buffer while the file is
    // still open.
    QTextStream out(&file);
    // The default of 6 significant digits would print font sizes 11.25001 and 11.25002 both as
    // 11.25 and hide the change; 17 digits tell any two doubles apart.
    out.setRealNumberPrecision(17);
    out << "window " << window->metaObject()->className() << " '" << window->objectName() << "' title '"
        << window->windowTitle() << "' " << window->geometry().width() << 'x' << window->geometry().height() << '\n';
    dump_widget(out, window, window, 0);
    for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        out << "bar '" << bar->objectName() << "'\n";
        dump_actions(out, bar->actions(), 1);
    }
    out << "tab order:";
    QWidget* w = window;
    // The focus chain is a ring that leads back to the window, where the walk ends; 400 steps is a
    // ceiling on it. Hidden and disabled controls are named too, if their policy takes the Tab
    // key.
    for (int i = 0; i < 400; ++i) {
        w = w->nextInFocusChain();
        if (w == window) break;
        if (w->focusPolicy() & Qt::TabFocus) out << ' ' << w->objectName();
    }
    out << '\n';
    window->close();
}

// One screen opened as the program opens it, on the fakes.
void one(const QString& folder, const QString& name, QSize display, bool with_reader,
         const std::function<std::unique_ptr<QWidget>(test_program&)>& open)
{
    // Locals are destroyed in reverse order, so the form w, declared last, goes while the reader
    // and the application it was opened on still exist. Keep that order.
    test_program t;
    fake_handwriting reader;
    if (with_reader) t.app.reader = &reader;
    t.screen.rect = QRect(QPoint(0, 0), display);
    for (int i = 0; i < 10; ++i) {
        problem& p = t.st.problems[i];
        p.mondai = QString::fromUtf16(questions[i]);
        p.kanji = p.kotae = QString::fromUtf16(kanji[i]);
        p.iti = 1;
        p.mojisu = 2;
    }
    std::unique_ptr<QWidget> w = open(t);
    // Reader and display go into the file name to keep the cases apart: cover with a reader at 800
    // by 600 becomes cover_reader_800x600, without one cover_800x600.
    snapshot(w.get(), folder,
             name + (with_reader ? QStringLiteral("_reader_") : QStringLiteral("_")) +
                 QStringLiteral("%1x%2").arg(display.width()).arg(display.height()));
}

// For screens that need no step after Form_Load. An instance such as loaded<frmshosha> can be
// passed to one() as it is; lambdas that have data to prepare do so first and then call it.
template <typename Form>
std::unique_ptr<QWidget> loaded(test_program& t)
{
    auto f = std::make_unique<Form>(t.app);
    f->Form_Load();
    return f;
}

}

// The environment is set before QApplication is constructed, because the constructor reads
// QT_QPA_PLATFORM. It also takes Qt's own options out of argc and argv, so the folder is looked
// for after it. Fonts and translation are installed before the first form is built.
int main(int argc, char** argv)
{
    QTemporaryDir home;
    use_test_environment(home);
    QApplication qt(argc, argv);
    install_font_substitutes();
    install_japanese_translation();
    if (argc < 2) qFatal("usage: form_snapshots OUT_FOLDER");
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);

    for (QSize display : {QSize(800, 600), QSize(1920, 1080)}) {
        for (bool with_reader : {false, true}) {
            one(folder, "cover", display, with_reader, [](test_program& t) {
                t.st.seiseki_siyou = true;
                t.write_bytes("a.ka4", QByteArray());
                return loaded<frmhyosi>(t);
            });
            one(folder, "writing", display, with_reader, loaded<frmshosha>);
            // checked: the marks are the commands now
            one(folder, "writing_checked", display, with_reader, [](test_program& t) {
                auto f = std::make_unique<frmshosha>(t.app);
                f->Form_Load();
                f->cmdtasikame_Click();
                return f;
            });
        }
        one(folder, "reading", display, false, [](test_program& t) {
            t.st.seikai_su = 7;
            return loaded<frmkanjiy1>(t);
        });
        // the second question, after a right answer and its pause
        one(folder, "reading_second", display, false, [](test_program& t) {
            t.app.pause = std::chrono::milliseconds(0);
            auto f = std::make_unique<frmkanjiy1>(t.app);
            f->Form_Load();
            // The first entry of order() is the index of the problem asked first, so the typed
            // answer fits that question. With the pause at 0, the 20 ms wait below is enough to
            // reach the second question.
            f->findChild<QLineEdit*>(QStringLiteral("txtkana"))->setText(t.st.problems[f->order()[0]].kotae);
            f->cmdtasikame_Click();
            QTest::qWait(20);
            return f;
        });
        one(folder, "widths", display, false, loaded<frmfutosa>);
        one(folder, "editor", display, false, [](test_program& t) {
            QDir(t.folder()).mkdir("sets");
            t.st.hozon_basyo = t.path("sets");
            return loaded<frmmondai>(t);
        });
        for (int seikai : {0, 7, 10})
            one(folder, QStringLiteral("score%1").arg(seikai), display, false, [seikai](test_program& t) {
                t.st.seikai_su = int16_t(seikai);
                t.st.seiseki_siyou = seikai != 0;
                t.st.naiyou = QStringLiteral("よむ,よみかき１");
                return loaded<frmtokuten>(t);
            });
        // after a drill with a miss: the way to the missed problems is shown
        one(folder, "score_missed", display, false, [](test_program& t) {
            // Nine right answers agree with the list below, where ten entries are pushed and the
            // one with i = 3 is marked as missed. Change the two together.
            t.st.seikai_su = 9;
            for (int i = 0; i < 10; ++i) t.st.last_drill.push_back({QStringLiteral("a.ka4"), t.st.problems[i], i != 3});
            return loaded<frmtokuten>(t);
        });
        one(folder, "grades", display, false, loaded<frmkekka>);
        one(folder, "learners", display, false, [](test_program& t) {
            t.write_bytes("k4siyou.dat", " 1 \r\n" + sjis(QStringLiteral("たろう")) + "\r\n");
            t.write_bytes("k4たろう.dat", " 0 \r\n");
            return loaded<frmsiyousya>(t);
        });
        one(folder, "folder", display, false, [](test_program& t) {
            t.st.hozon_basyo = QStringLiteral("/");  // the same whichever temporary folder the run has
            return loaded<frmfile>(t);
        });
    }
    return 0;
}
