/*
 * Runs a writing drill in which the pupil writes the kanji for a marked kana part of a sentence,
 * looks at the answer and marks the work. The control tables are read twice: the constructor
 * builds widgets and menus from them, and Form_Load, through set_form, places and sizes them for
 * the display. Checking copies the pad into the saved answers and opens marking; a mark goes to
 * the drill object, and the next question resets the pad. The flags may_check and may_mark gate
 * those steps for buttons and menus alike, while rensyu_sita keeps a practised question from
 * counting as right. Form_Load must run after construction, because the scale and the question
 * order are set there.
 */
#include "frmshosha.h"


#include "core/scaling.h"
#include "drawing_pad.h"
#include "platform/builders.h"
#include "platform/fonts.h"
#include "platform/handwriting.h"
#include "platform/layout.h"
#include "platform/look.h"
#include "shosha_rules.h"
#include "kakijun_view.h"
#include "yomitori.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

// The smile is a quadratic curve whose control point is not on the line: with ends at y 18 and
// control at 27.5, its lowest point is at (18 + 27.5) / 2 = 22.75, inside the face that ends at
// 30.
QPixmap maru_picture()
{
    QPixmap pm(32, 32);
    // A new pixmap has undefined contents, so the corners outside the circle need this before
    // anything is painted.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(160, 96, 0), 2));
    p.setBrush(QColor(255, 220, 0));
    p.drawEllipse(QRectF(2, 2, 28, 28));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(9.5, 9.5, 4, 5));
    p.drawEllipse(QRectF(18.5, 9.5, 4, 5));
    QPainterPath smile;
    smile.moveTo(8.5, 18);
    smile.quadTo(16, 27.5, 23.5, 18);
    // The black brush of the eyes is still set here; without this the mouth would be filled
    // between the curve and the line joining its ends.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(smile);
    return pm;
}

// The round caps of the 5 wide pen reach 2.5 beyond the end points, so the cross covers 3.5 to
// 28.5 and is not cut at the picture's edge.
QPixmap batu_picture()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6, 6), QPointF(26, 26));
    p.drawLine(QPointF(26, 6), QPointF(6, 26));
    return pm;
}

// A row ties a control to its place and face size in design units. The same rows build the
// controls and later scale them, so a control added to a table here needs no separate layout code.
struct frmshosha::tables : rows_of<frmshosha, design_rect, float> {
    static inline const QColor yellow{255, 255, 0}, cyan{0, 255, 255}, red{255, 0, 0};
    static constexpr Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignTop;
    static constexpr Qt::Alignment top_left = Qt::AlignLeft | Qt::AlignTop;
    static constexpr face_choice bold{&design_face::mincho, 0, true};

    // The undo picture has a white ground of its own, so its row uses this maker, which also
    // stores the pointer that the constructor hands to the pad.
    static QWidget* undo_picture(frmshosha& f, QWidget* parent)
    {
        return f.picback = new picture_box(QColor(255, 255, 255), parent);
    }

    // The tools' box comes before the buttons below the pad, and its own
    // buttons after them: that is the order Tab takes. Places in the
    // 1016-wide drawing's units (the tools' in their box), face sizes in points.
    static inline const row controls[] = {
        {label{&self::lblkai, "lblkai", nullptr, bold, centred, QColor(0, 0, 255)}, {100, 20, 300, 60}, 30},
        {label{&self::lblten, "lblten", nullptr, bold, centred, QColor(255, 0, 255)}, {600, 20, 300, 60}, 30},
        {label{&self::lblmondai, "lblmondai", nullptr, {}, top_left}, {50, 80, 900, 100}, 64},
        {label{&self::lblkotae, "lblkotae", nullptr, {}, centred, red}, {0, 180, 400, 300}, 120},
        // placed under the kana it covers, question by question
        {label{&self::lblkana, "lblkana", nullptr, {}, top_left, red, cyan}, {}, 64},
        {widget{undo_picture, "picback", u"やりなおし用の絵"}, {0, 180, 500, 380}},
        // its face is also the practice text's, until the answer sets its size
        {widget{make<&self::pickotae>, "pickotae", u"かんじをかくところ"}, {400, 180, 500, 380}, 120},
        {widget{make<&self::pichozon>, "pichozon", u"今までの答え"}, {0, 0, 1000, 400}},
        {widget{make<&self::pictool>, "pictool", u"どうぐ", {}, QColor(0, 255, 0)}, {900, 180, 100, 380}},
        {button{&self::cmdtasikame, "cmdtasikame", u"たしかめ", yellow, u"答えをたしかめます。",
                &self::cmdtasikame_Click},
         {100, 580, 200, 70}, 24},
        {button{&self::cmdmaru, "cmdmaru", nullptr, yellow, u"答えが合っていたらおす。", &self::cmdmaru_Click},
         {330, 580, 70, 70}},
        {button{&self::cmdbatu, "cmdbatu", nullptr, yellow, u"まちがえたときにおす。", &self::cmdbatu_Click},
         {430, 580, 70, 70}},
        {button{&self::cmdrensyu, "cmdrensyu", u"れんしゅう", yellow, u"かんじのれんしゅうをするときにおす。",
                &self::cmdrensyu_Click},
         {530, 580, 150, 70}, 20},
        {button{&self::cmdtugi, "cmdtugi", u"つぎ", yellow, u"つぎのもんだいを出すときにおす。", &self::cmdtugi_Click},
         {700, 580, 150, 70}, 24},
    };

    // These places count from the corner of pictool, so the tables must stay apart: the box is the
    // parent here, while the other rows are placed in the client area.
    static inline const row tools[] = {
        {button{&self::cmdsen, "cmdsen", u"せん", cyan, u"せんをかく。", &self::cmdsen_Click}, {10, 10, 80, 30}, 12},
        {button{&self::cmdkesu, "cmdkesu", u"けしごむ", cyan, u"せんをけす。", &self::cmdkesu_Click},
         {10, 50, 80, 30}, 12},
        {button{&self::cmdyarinaosi, "cmdyarinaosi", u"やりなおす", cyan, u"今かいたものをけす。",
                &self::cmdyarinaosi_Click},
         {10, 90, 80, 30}, 10},
        {button{&self::cmdclear, "cmdclear", u"けす", cyan, u"ぜんぶけす。", &self::cmdclear_Click},
         {10, 130, 80, 30}, 12},
        {button{&self::cmdfutosa, "cmdfutosa", u"線の太さ", cyan, u"せんの太さをかえる。", &self::cmdfutosa_Click},
         {10, 170, 80, 30}, 12},
        {button{&self::cmdcolor, "cmdcolor", u"線の色", cyan, u"せんの色をかえる。", &self::cmdcolor_Click},
         {10, 210, 80, 30}, 12},
    };

    // the stroke order, when its data is installed: after the drill's own
    static inline const row kakijun[] = {
        {button{&self::cmdkakijun, "cmdkakijun", u"かきじゅん", QColor(255, 200, 120),
                u"かきじゅんを見る。もういちどおすと とまる。", &self::cmdkakijun_Click, {}, Qt::black, tinted},
         {870, 580, 130, 70}, 16},
    };
    // Kept apart from the main bar because it is added only when stroke order data is installed.
    // Its first entry shares the button's handler.
    static inline const menu kakijun_bar[] = {
        {&self::mnukakijun, "mnukakijun", u"かきじゅん", {
            {&self::mnukakijunmiru, "mnukakijunmiru", u"かきじゅんを見る", &self::cmdkakijun_Click},
            {&self::mnukakijuntomeru, "mnukakijuntomeru", u"とめる", &self::mnukakijuntomeru_Click},
        }},
    };

    // Entries with a matching button call the same handler, so a check made inside the handler
    // holds for both ways in. The check and mark entries are stored because update_commands
    // enables and disables them.
    static inline const menu bar[] = {
        {&self::mnufile, "mnufile", u"えらぶ", {
            {&self::mnutasikame, "mnutasikame", u"たしかめる", &self::cmdtasikame_Click},
            {},
            {&self::mnumaru, "mnumaru", u"○", &self::cmdmaru_Click},
            {&self::mnubatu, "mnubatu", u"×", &self::cmdbatu_Click},
            {},
            {&self::mnurensyu, "mnurensyu", u"れんしゅうする", &self::cmdrensyu_Click},
            {},
            {&self::mnutugi, "mnutugi", u"つぎの問題", &self::cmdtugi_Click},
            {},
            {&self::mnumodoru, "mnumodoru", u"もどる", &self::mnumodoru_Click},
            {&self::mnuend, "mnuend", u"おわり", &self::mnuend_Click},
        }},
        {&self::mnukinou, "mnukinou", u"きのう", {
            {&self::mnusen, "mnusen", u"せんをかく", &self::cmdsen_Click},
            {&self::mnukesigomu, "mnukesigomu", u"けしごむ", &self::cmdkesu_Click},
            {&self::mnuyarinaosu, "mnuyarinaosu", u"やりなおす", &self::cmdyarinaosi_Click},
            {&self::mnuclear, "mnuclear", u"きれいにする", &self::cmdclear_Click},
            {&self::mnufutosa, "mnufutosa", u"太さをかえる", &self::cmdfutosa_Click},
            {&self::mnucolor, "mnucolor", u"色をかえる", &self::cmdcolor_Click},
        }},
        {&self::mnuh, "mnuh", u"保存した答え", {
            {&self::mnudasu, "mnudasu", u"今までの答えを出す", &self::mnudasu_Click},
            {&self::mnukakusu, "mnukakusu", u"答えをかくす", &self::mnukakusu_Click},
        }},
        {nullptr, "mnuhelp", u"使い方", {}, &self::mnuhelp, &self::mnuhelp_Click},
    };
};

namespace {
// A marking button shows its mark as a picture and waits for a check.
void mark_face(QPushButton* b, const QPixmap& face, const QString& said)
{
    b->setIcon(QIcon(face));
    b->setIconSize(QSize(32, 32));
    // These buttons have a picture and no caption, so a screen reader needs the mark given as
    // text.
    b->setAccessibleName(said);
    b->setEnabled(false);
}
}

// The order matters: the first table creates pictool, which is the parent for the tools, and also
// picback, pickotae and the labels that the lines below use.
frmshosha::frmshosha(program& app_) : QMainWindow(), app(app_)
{
    // fixed border: a close box and nothing else
    set_up_window(this, {"frmshosha", u"ペンギンノート　４年",
                         Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint});
    client = client_area(this, QColor(192, 255, 192));
    set_face(client, design_face::mincho, 12);
    fill_controls(this, client, tables::controls);
    fill_controls(this, pictool, tables::tools);
    // texts placed by hand, without an indent of the label's own; they keep the
    // design face's line when a taller bold face draws them
    for (QLabel* l : {lblkai, lblten, lblmondai, lblkotae, lblkana}) {
        l->setIndent(0);
        keep_design_line(l, l == lblkana);
    }
    // picback works while hidden, since picture() fits the image to the widget's size on request.
    // Its row has the pad's size, 500 by 380, so a copy drawn at the corner covers the whole pad.
    for (QWidget* w : std::initializer_list<QWidget*>{lblkana, picback, pichozon}) w->hide();
    pickotae->set_undo_image(picback);
    mark_face(cmdmaru, maru_picture(), QStringLiteral("○"));
    mark_face(cmdbatu, batu_picture(), QStringLiteral("×"));

    fill_bar(this, menuBar(), tables::bar);
    // The answer is looked up when the panel calls the function, not here, where Form_Load has not
    // yet started the drill.
    if (yomitori::wanted(app)) yomitori = new yomitori_panel(app, client, cmdmaru, lblkotae, pickotae,
                                                                [this] { return app.st.problems[p()].kotae; });
    // Without a reader or its data these controls are not made, so code elsewhere tests cmdkakijun
    // and pickakijun before using them.
    if (app.reader && app.reader->installed()) {
        fill_controls(this, client, tables::kakijun);
        pickakijun = new kakijun_view(pickotae);
        fill_bar(this, menuBar(), tables::kakijun_bar);
    }
    // the saved answers lie over everything in their area
    pichozon->raise();
}

// The returned size is the room inside the window, from which Form_Load works out the scale.
QSize frmshosha::place_on_display()
{
    return fill_display(this, app.plat.screen, border::fixed);
}

// The steps depend on each other: the scale comes before set_form, the drill starts before a
// question is read, and the answer's size is set before apply_display_font, which keeps sizes and
// changes the face.
void frmshosha::Form_Load()
{
    const QSize inside = place_on_display();
    bairitu = shosha::scale_factor(inside);
    set_form();

    // Index 2 is the middle of the chooser's five widths, 0 to 4. This stores the choice; set_form
    // has already set the pen itself.
    app.st.futosa = 2;
    may_check = true;
    may_mark = false;
    update_commands();
    rensyu_sita = false;
    kotae_mita = false;
    owatta = false;

    // a set's ten are drawn; a plan keeps its own order
    drill.start(app.st, [this] { return shosha::ransu(app.plat.rnd); });
    jyunbi();
    set_kotae_font();
    lblmondai->setText(app.st.problems[p()].mondai);
    lblten->setText(QString());
    apply_display_font();
}

void frmshosha::set_form()
{
    place_rows(client, tables::controls, bairitu);
    size_rows(client, tables::controls, bairitu);
    place_rows(pictool, tables::tools, bairitu);
    size_rows(pictool, tables::tools, bairitu);
    if (cmdkakijun) {
        place_rows(client, tables::kakijun, bairitu);
        size_rows(client, tables::kakijun, bairitu);
    }

    lblkai->setText(shosha::question_label(0));
    // Must follow size_rows, so that practice text starts from the scaled face of the pad and not
    // from the unscaled one.
    pickotae->set_text_font(pickotae->font());

    pickotae->set_pen_width(scaled(10, bairitu));
    if (yomitori) yomitori->place(bairitu);
}

void frmshosha::apply_display_font()
{
    // a settings file without a face keeps the window's own
    const QString name = app.st.font_name.isEmpty() ? design_face::mincho : app.st.font_name;
    // The font is taken by value and only family, bold and italic are changed, so the point size
    // given by the table or by set_kotae_font survives.
    const auto apply = [&](QFont f) {
        f.setFamily(name);
        f.setBold(app.st.font_bold);
        f.setItalic(app.st.font_italic);
        return with_real_bold(f);
    };
    lblkotae->setFont(apply(lblkotae->font()));
    pickotae->set_text_font(apply(pickotae->pad_text_font()));
    lblmondai->setFont(apply(lblmondai->font()));
    lblkana->setFont(apply(lblkana->font()));
    // The label's width depends on its face. isHidden tests the label's own state; isVisible would
    // also be false while the window itself is not yet shown.
    if (!lblkana->isHidden()) lblkana->adjustSize();
    pickotae->setFont(pickotae->pad_text_font());
}

// Longer or shorter answers get their own sizes, one for the label and one for practice text. The
// pad's getter returns a copy, so the changed font has to be set back.
void frmshosha::set_kotae_font()
{
    const shosha::answer_fonts f = shosha::answer_font_sizes(app.st.problems[p()].kotae, bairitu);
    set_font_size(lblkotae, f.label_points);
    QFont pad = pickotae->pad_text_font();
    pad.setPointSizeF(f.pad_points);
    pickotae->set_text_font(pad);
}

// Lays a coloured label over the kana to be turned into kanji. It reads the current question, so
// it must run after the drill has started or advanced.
void frmshosha::jyunbi()
{
    const int q = p();
    const int iti = app.st.problems[q].iti;
    const int mojisu = app.st.problems[q].mojisu;
    // A question without a target must hide the label, or the kana of the question before would
    // stay on the sentence.
    if (!shosha::has_target(iti, mojisu)) {
        lblkana->hide();
        return;
    }
    lblkana->setText(shosha::kana_part(app.st.problems[q].mondai, iti, mojisu));
    lblkana->adjustSize();
    lblkana->move(shosha::kana_left(lblmondai->x(), lblmondai->font().pointSizeF(), iti),
                  lblmondai->y());
    lblkana->show();
    lblkana->raise();
    // Raising the kana label put it above the saved answers too; this restores their place on top.
    pichozon->raise();
}

void frmshosha::play(const char* file)
{
    app.plat.snd.play(QDir(app.program_folder).filePath(QString::fromLatin1(file)));
}

// Call this after changing may_check or may_mark: the flags alone stop the handlers, but the
// buttons and menu entries would still look as before.
void frmshosha::update_commands()
{
    cmdtasikame->setEnabled(may_check);
    mnutasikame->setEnabled(may_check);
    for (QPushButton* b : {cmdmaru, cmdbatu}) b->setEnabled(may_mark);
    for (QAction* a : {mnumaru, mnubatu}) a->setEnabled(may_mark);
}

void frmshosha::cmdtasikame_Click()
{
    if (!may_check) return;
    if (pickakijun) pickakijun->stop();
    lblkotae->setText(app.st.problems[p()].kotae);
    may_check = false;
    may_mark = true;
    update_commands();
    // The copy is taken at the check, so later drawing does not alter it. For index 7 at scale 0.5
    // the cell is column 2, row 1: x 200, y 100, 100 pixels square.
    pichozon->save_thumbnail(drill.bangou(), pickotae->picture(), bairitu);
    if (yomitori) {
        yomitori->check(app.st.problems[p()].kotae);
        if (pichozon->isVisible()) pichozon->raise();
    }
}

void frmshosha::cmdmaru_Click()
{
    // The flag is dropped at once, so a second press cannot count the same answer twice.
    if (!may_mark) return;
    may_mark = false;
    update_commands();
    lblkotae->setText(QStringLiteral("○"));
    if (yomitori) yomitori->marked();
    if (app.st.oto && !rensyu_sita) play("seikai.wav");
    // a ○ after practice is no right answer
    drill.mark(!rensyu_sita);
    lblten->setText(drill.points_label());
}

void frmshosha::cmdbatu_Click()
{
    if (!may_mark) return;
    may_mark = false;
    update_commands();
    lblkotae->setText(QStringLiteral("×"));
    if (yomitori) yomitori->marked();
    drill.mark(false);
    if (app.st.oto) play("matigai.wav");
}

// Printing clears the pad and its strokes, then writes the answer in grey for tracing. The flag
// lasts until the next question; clearing the pad does not lift it.
void frmshosha::cmdrensyu_Click()
{
    pickotae->print_practice(app.st.problems[p()].kotae);
    rensyu_sita = true;
}

// Moves on, or after the last question offers the saved answers and then opens the score.
void frmshosha::cmdtugi_Click()
{
    if (owatta) return;
    if (!drill.last_question()) {
        lblkotae->setText(QString());
        pickotae->clear();
        rensyu_sita = false;
        if (yomitori) yomitori->forget();
        if (pickakijun) pickakijun->stop();
        // The lines below read the new question, so they must stay after this step.
        drill.advance();
        set_kotae_font();
        lblkai->setText(shosha::question_label(drill.bangou()));
        lblmondai->setText(app.st.problems[p()].mondai);
        jyunbi();
        lblten->setText(drill.points_label());
        may_check = true;
        update_commands();
        return;
    }
    if (!kotae_mita) {
        const answer a = app.plat.ask.message(this, QStringLiteral("今までの答えを見ますか"),
                                              QStringLiteral("おわりです"), buttons::yes_no);
        if (a == answer::yes) {
            // A yes leaves the window open for looking. The next press finds this flag set, skips
            // the question and goes on to the score.
            kotae_mita = true;
            mnudasu_Click();
            return;
        }
    }
    // Set before the score opens, so that another press cannot finish the drill a second time.
    owatta = true;
    drill.finish();
    app.nav.open_score();
    close();
}

void frmshosha::mnudasu_Click()
{
    pichozon->show();
    pichozon->raise();
}

void frmshosha::mnukakusu_Click()
{
    pichozon->hide();
}

void frmshosha::mnumodoru_Click()
{
    // The cover is asked for before this window closes, because Qt by default ends the application
    // when its last visible window closes.
    app.nav.open_cover();
    close();
}

void frmshosha::mnuend_Click()
{
    app.nav.end_run();
}

void frmshosha::mnuhelp_Click()
{
    app.plat.ask.message(this,
                         QStringLiteral("カタカナの部分を漢字になおします。") + QChar(u'\r') +
                             QStringLiteral("漢字をかいたら「たしかめる」をおします。") + QChar(u'\r') +
                             QStringLiteral("漢字が合っているかどうかは、自分でやります。"),
                         QStringLiteral("このソフトの使い方"), buttons::ok);
}

// Ends erasing and goes back to white, also when another colour had been chosen before.
void frmshosha::cmdsen_Click()
{
    pickotae->set_pen_color(pen_white);
}

// The eraser is a pen in the ground colour: the pad compares the two, and when they match it also
// takes the rubbed parts out of the kept strokes. Any other colour here would be recorded as
// writing.
void frmshosha::cmdkesu_Click()
{
    pickotae->set_pen_color(pickotae->ground());
}

// Goes back one step, to the pad as it was when the last stroke began; an eraser stroke counts as
// one. Clear and practice make no copy, so after them this brings back that same earlier picture.
void frmshosha::cmdyarinaosi_Click()
{
    pickotae->undo_stroke();
}

void frmshosha::cmdclear_Click()
{
    pickotae->clear();
}

void frmshosha::cmdfutosa_Click()
{
    app.nav.run_line_width(this);
    const int design = futosa_design_width(app.st.futosa);
    // Widths are design units and must be scaled like the layout. A result of zero or less leaves
    // the pen as it is.
    if (design > 0) pickotae->set_pen_width(scaled(static_cast<float>(design), bairitu));
}

void frmshosha::cmdcolor_Click()
{
    // cancel or a failed dialog: the pen keeps its colour
    const std::optional<QColor> c = app.plat.dlg.choose_color(this, pickotae->pen_color());
    if (c && c->isValid()) pickotae->set_pen_color(*c);
}
