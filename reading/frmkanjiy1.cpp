#include "frmkanjiy1.h"

#include "click_label.h"
#include "core/scaling.h"
#include "platform/builders.h"
#include "platform/fonts.h"
#include "platform/layout.h"
#include "platform/look.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFontMetricsF>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>

#include <algorithm>
#include <cmath>

namespace {
// A key of the board keeps its colour when disabled, as a blank does; the
// board's flat style draws the palette's colour as it is.
void button_colour(QPushButton* b, const QColor& c)
{
    QPalette pal = b->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(g, QPalette::Button, c);
    b->setPalette(pal);
}

QFont gothic(bool bold)
{
    return design_font(design_face::gothic, 0, bold);
}

}

struct frmkanjiy1::tables : rows_of<frmkanjiy1> {
    static constexpr Qt::Alignment top_left = Qt::AlignLeft | Qt::AlignTop;
    static constexpr face_choice regular{&design_face::gothic}, bold{&design_face::gothic, 0, true};

    // the hint, at the top, as the buttons below overlap the label's lower part
    static QWidget* hint(frmkanjiy1& f, QWidget* parent)
    {
        f.lblhinto = new click_label(QStringLiteral("？"), parent);
        f.lblhinto->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        set_text_colour(f.lblhinto, QColor(255, 0, 255));
        return f.lblhinto;
    }

    // the first of the score column's labels, in the column
    static QWidget* first_score(frmkanjiy1& f, QWidget* parent)
    {
        return f.lblten[0] = new QLabel(QStringLiteral("10"), parent);
    }

    // The board with its first key. Its 90 keys are in the classic flat bevel:
    // the default style strokes an antialiased rounded frame per key, and as
    // every key has a palette of its own its cache never hits; that was most
    // of the drill's first paint.
    static QWidget* board(frmkanjiy1& f, QWidget* parent)
    {
        QFrame* b = f.picboard = new QFrame(parent);
        b->setFrameStyle(QFrame::Box | QFrame::Plain);
        b->setLineWidth(1);
        f.board_style = QStyleFactory::create(QStringLiteral("Windows"));
        if (f.board_style) f.board_style->setParent(b);
        f.lbl1[0] = new QPushButton(b);
        f.lbl1[0]->setObjectName(QStringLiteral("lbl1(0)"));
        f.lbl1[0]->setFocusPolicy(Qt::NoFocus);
        if (f.board_style) f.lbl1[0]->setStyle(f.board_style);
        return b;
    }

    // The mark lies beneath the buttons it overlaps, as labels lie beneath
    // windowed controls; so it is made first. Places in the 800 x 573
    // drawing's units, face sizes in points.
    static inline const row controls[] = {
        {label{&self::lblmaru, "lblmaru", u"○", regular, Qt::AlignCenter, QColor(255, 0, 0)}, {300, 60, 250, 250}, 160},
        {label{&self::lblkai, "lblkai", u"だい１もん", regular, Qt::Alignment(), QColor(0, 0, 255)}, {30, 10, 150, 30}, 20},
        {label{&self::lblmondai, "lblmondai", nullptr, regular, top_left, QColor(0, 0, 0), QColor(255, 255, 255)},
         {100, 60, 600, 80}, 50},
        {label{&self::Label1, "Label1", nullptr, regular, top_left, QColor(255, 0, 0), QColor(128, 255, 255)},
         {50, 50, 50, 50}, 50},
        {box{&self::txtkana, "txtkana", u"こたえ", {}, nullptr, Qt::ImhNone, frameless}, {200, 170, 400, 80}, 60},
        {widget{hint, "lblhinto", u"ヒント", bold}, {100, 200, 100, 80}, 46},
        {button{&self::cmdmodoru, "cmdmodoru", u"もどる", QColor(128, 128, 255), nullptr, &self::cmdmodoru_Click, bold},
         {50, 260, 100, 50}, 16},
        {button{&self::cmdtasikame, "cmdtasikame", u"たしかめる", QColor(0, 192, 192), nullptr,
                &self::cmdtasikame_Click, bold},
         {150, 260, 250, 50}, 16},
        {button{&self::cmdkesu, "cmdkesu", u"けす", QColor(255, 128, 128), nullptr, &self::cmdkesu_Click, bold},
         {400, 260, 100, 50}, 16},
        {widget{make<&self::picten>, "picten", u"とくてん"}, {710, 60, 80, 250}},
        {widget{board, "picboard", u"かなのボタン", {}, QColor(255, 255, 255)}, {40, 320, 720, 203}},
    };

    // in the score column: "10" at its foot, the copies above it
    static inline const row score_column[] = {
        {widget{first_score, "lblten(0)"}, {0, 225, 80, 25}, 16},
    };

    static inline const menu bar[] = {
        {&self::mnufile, "mnufile", u"えらぶ", {
            {&self::mnuback, "mnuback", u"もどる", &self::mnuback_Click},
            {&self::mnuend, "mnuend", u"おわり", &self::mnuend_Click},
        }},
    };
};

frmkanjiy1::frmkanjiy1(program& app_) : QMainWindow(), app(app_)
{
    set_up_window(this, {nullptr, u"ことりノート　4ねん"});
    fill_bar(this, menuBar(), tables::bar);
    client = client_area(this);
    fill_controls(this, client, tables::controls);
    fill_controls(this, picten, tables::score_column);
    lblmaru->hide();
    Label1->hide();
    update_commands();
    // the sentence, its overlay and the bold labels keep the design face's
    // line when a taller bold face draws them
    for (QLabel* l : {lblkai, lblmondai, static_cast<QLabel*>(lblhinto)}) keep_design_line(l);
    keep_design_line(Label1, true);

    pause_timer.setSingleShot(true);
    connect(&pause_timer, &QTimer::timeout, this, &frmkanjiy1::tugi);
    connect(lblhinto, &click_label::clicked, this, &frmkanjiy1::lblhinto_Click);
    connect(lbl1[0], &QPushButton::clicked, this, [this] { lbl1_Click(0); });
}

QSize frmkanjiy1::place_on_display()
{
    return fill_display(this, app.plat.screen);
}

void frmkanjiy1::Form_Load()
{
    const QSize inner = place_on_display();
    // By height, as drawn; on a display narrower than 800:573 the width decides
    // instead, so the score column on the right stays on the screen.
    bairitu = std::min(static_cast<float>(inner.height()) / 573.0f, static_cast<float>(inner.width()) / 800.0f);
    set_form();
    set_font();

    tasikame_chu = false;
    ransu();
    set_mondai();

    app.st.kiroku_mati = true;

    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(lblmondai),
                       static_cast<QWidget*>(txtkana)}) {
        QFont f = w->font();
        f.setFamily(app.st.font_name);
        f.setBold(app.st.font_bold);
        f.setItalic(app.st.font_italic);
        w->setFont(with_real_bold(f));
    }
    // the overlay sizes itself to its text in the face it now has
    if (Label1->isVisibleTo(this)) fit_overlay();
    txtkana->setFocus();
}

void frmkanjiy1::set_form()
{
    const float b = bairitu;
    place_rows(client, tables::controls, b);
    place_rows(picten, tables::score_column, b);

    // the score column: "10" at the bottom, each copy a segment higher
    QLabel* ten0 = lblten[0];
    ten0->setFrameStyle(QFrame::Box | QFrame::Plain);
    ten0->setLineWidth(1);
    ten0->setAlignment(Qt::AlignCenter);
    // the bold gothic's zero is not slashed: "10" does not read as "1Ø"
    ten0->setFont(gothic(true));
    ten0->hide();
    for (int i = 0; i < 10; ++i) {
        QLabel* t = lblten[i];
        if (i > 0) {
            t = new QLabel(picten);
            t->setObjectName(QStringLiteral("lblten(%1)").arg(i));
            t->setFrameStyle(ten0->frameStyle());
            t->setLineWidth(ten0->lineWidth());
            t->setAlignment(ten0->alignment());
            t->setFont(ten0->font());
            const int top = static_cast<int>(b * static_cast<float>(225 - 25 * i));
            const int height = std::max(ten0->height(), lblten[i - 1]->y() - top);
            t->setGeometry(0, top, ten0->width(), height);
            t->hide();
            lblten[i] = t;
        }
        set_ground(t, palette16(5 + i));
    }

    // the kana board: copies of lbl1(0) on a 40-unit pitch, touching
    const int edge = picboard->frameWidth();
    set_cont(lbl1[0], scaled(40, b), scaled(40, b), static_cast<int16_t>(edge), static_cast<int16_t>(edge));
    const int size_w = lbl1[0]->width(), size_h = lbl1[0]->height();
    for (int i = 0; i < board_buttons; ++i) {
        QPushButton* k = lbl1[i];
        if (i > 0) {
            k = new QPushButton(picboard);
            k->setObjectName(QStringLiteral("lbl1(%1)").arg(i));
            k->setFocusPolicy(lbl1[0]->focusPolicy());
            if (board_style) k->setStyle(board_style);
            lbl1[i] = k;
            const cell_span x = board_cell(i % board_columns, 40, b, size_w);
            const cell_span y = board_cell(i / board_columns, 40, b, size_h);
            k->setGeometry(edge + x.pos, edge + y.pos, x.len, y.len);
            connect(k, &QPushButton::clicked, this, [this, i] { lbl1_Click(static_cast<int16_t>(i)); });
            k->show();
        }
        if (board_caption(i).isEmpty()) k->setEnabled(false);
    }
    set_board();
}

void frmkanjiy1::set_board()
{
    for (int i = 0; i < board_buttons; ++i) {
        lbl1[i]->setText(board_caption(i));
        button_colour(lbl1[i], palette16(board_palette_number(i)));
        if (board_caption(i).isEmpty()) lbl1[i]->setAccessibleName(QStringLiteral("あき"));
    }
}

void frmkanjiy1::set_font()
{
    const double b = bairitu;
    size_rows(client, tables::controls, bairitu);
    size_rows(picten, tables::score_column, bairitu);
    // the copies of the score column's first label, at its size
    for (int i = 0; i < 10; ++i) {
        if (i > 0) set_font_size(lblten[i], lblten[0]->font().pointSizeF());
        lblten[i]->setText(QString::number(10 * i + 10));
    }
    for (int i = 0; i < board_buttons; ++i) set_font_size(lbl1[i], (board_small_kana(i) ? 20 : 28) * b);
}

void frmkanjiy1::ransu()
{
    // a set's ten are drawn; a plan keeps its own order
    drill.start(app.st, [this] { return ::ransu(app.plat.rnd); });
}

void frmkanjiy1::set_mondai()
{
    mkanji2& st = app.st;
    const int q = p();
    if (!derive_problem(st.problems[q].mondai, st.problems[q].kanji, st.problems[q].iti, st.problems[q].mojisu, st.problems[q].kotae, st.problems[q].hyoji)) {
        app.plat.ask.message(this, QStringLiteral("この問題は使えません。"), QStringLiteral("問題の変更"),
                             buttons::ok);
        return;
    }
    lblmondai->setText(st.problems[q].hyoji);
    jyunbi();
}

void frmkanjiy1::jyunbi()
{
    const mkanji2& st = app.st;
    const int q = p();
    if (st.problems[q].mojisu == 0) {
        Label1->hide();
        return;
    }
    const double left = lblmondai->x() + overlay_offset(lblmondai->font().pointSizeF(), st.problems[q].iti);
    Label1->setText(st.problems[q].kanji);
    Label1->move(round_half_even(left), lblmondai->y());
    fit_overlay();
    Label1->show();
    Label1->raise();
}

void frmkanjiy1::fit_overlay()
{
    // The faces here are a little wider than 1.32 pixels per point, so the
    // overlay starts a few pixels short of the kanji; its background reaches
    // on to the kanji's right edge so that nothing of the black one shows.
    const mkanji2& st = app.st;
    const int q = p();
    const QString before = first_characters(st.problems[q].hyoji, st.problems[q].iti - 1);
    const double offset = overlay_offset(lblmondai->font().pointSizeF(), st.problems[q].iti);
    const double shortfall = QFontMetricsF(lblmondai->font()).horizontalAdvance(before) - offset;
    QMargins m = Label1->contentsMargins();
    m.setRight(shortfall > 0 ? static_cast<int>(std::ceil(shortfall)) : 0);
    Label1->setContentsMargins(m);
    Label1->adjustSize();
}

void frmkanjiy1::hantei()
{
    mkanji2& st = app.st;
    const int q = p();
    lblmaru->setText(QString());
    lblmaru->show();
    txtkana->hide();
    lblmondai->hide();
    Label1->setText(st.problems[q].kotae);
    Label1->adjustSize();
    const QDir folder(app.program_folder);
    const bool right = reading_matches(txtkana->text(), st.problems[q].kotae);
    drill.mark(right);
    if (right) {
        lblmaru->setText(QStringLiteral("○"));
        for (int i = 0; i < drill.column_steps() && i < 10; ++i) lblten[i]->show();
        app.plat.snd.play(folder.filePath(QStringLiteral("seikai.wav")));
    } else {
        lblmaru->setText(QStringLiteral("×"));
        app.plat.snd.play(folder.filePath(QStringLiteral("matigai.wav")));
    }
}

void frmkanjiy1::naosi_hantei()
{
    const mkanji2& st = app.st;
    const int q = p();
    lblmaru->show();
    txtkana->hide();
    lblmondai->hide();
    const bool right = reading_matches(txtkana->text(), st.problems[q].kotae);
    drill.mark(right);  // a redo's mark counts nothing
    lblmaru->setText(right ? QStringLiteral("○") : QStringLiteral("×"));
    Label1->setText(st.problems[q].kotae);
    Label1->adjustSize();
}

void frmkanjiy1::cmdtasikame_Click()
{
    if (tasikame_chu) return;
    tasikame_chu = true;
    if (drill.redoing())
        naosi_hantei();
    else
        hantei();
    // the screen stays alive during the pause; the guard turns input away
    pause_timer.start(app.pause);
}

void frmkanjiy1::tugi()
{
    if (!drill.advance()) {
        owari();
        return;
    }
    lblkai->setText(question_caption(drill.bangou()));
    lblmaru->hide();
    txtkana->show();
    lblmondai->show();
    txtkana->clear();
    txtkana->setFocus();
    set_mondai();
    lblhinto->setText(QStringLiteral("？"));
    tasikame_chu = false;
    update_commands();
}

void frmkanjiy1::cmdmodoru_Click()
{
    if (tasikame_chu) return;
    // only the question before the current one, and never before the first
    if (!drill.may_redo()) return;
    drill.begin_redo();
    update_commands();
    set_mondai();
    txtkana->clear();
    lblhinto->setText(QStringLiteral("？"));
    lblkai->setText(QStringLiteral("なおし"));
    txtkana->setFocus();
}

void frmkanjiy1::update_commands()
{
    cmdmodoru->setEnabled(drill.may_redo());
}

void frmkanjiy1::cmdkesu_Click()
{
    if (tasikame_chu) return;
    txtkana->clear();
    txtkana->setFocus();
}

void frmkanjiy1::lblhinto_Click()
{
    lblhinto->setText(first_character(app.st.problems[p()].kotae));
}

void frmkanjiy1::lbl1_Click(int16_t Index)
{
    if (tasikame_chu) return;
    if (Index < 0 || Index >= board_buttons) return;
    txtkana->setText(txtkana->text() + lbl1[Index]->text());
    txtkana->setFocus();
}

void frmkanjiy1::owari()
{
    drill.finish();
    app.nav.open_score();
    close();
}

void frmkanjiy1::mnuback_Click()
{
    app.nav.open_cover();
    close();
}

void frmkanjiy1::mnuend_Click()
{
    pause_timer.stop();
    app.nav.end_run();
}

void frmkanjiy1::keyPressEvent(QKeyEvent* e)
{
    // "たしかめる" is the screen's default button
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        cmdtasikame_Click();
        e->accept();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

void frmkanjiy1::closeEvent(QCloseEvent* e)
{
    // a marking left half done must not come back after the screen is gone
    pause_timer.stop();
    tasikame_chu = true;
    QMainWindow::closeEvent(e);
}
