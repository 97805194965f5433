#include "frmtokuten.h"

#include "core/records.h"
#include "platform/builders.h"
#include "platform/look.h"

#include "platform/fonts.h"
#include "core/drill_model.h"
#include "platform/fault_notice.h"
#include "platform/layout.h"
#include "saving_notice.h"
#include "score_picture.h"

#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QtMath>
#include <QPushButton>
#include <QTimer>

// Each control's place and face size are fields of the layout computed from
// the screen's size.
struct frmtokuten::tables : rows_of<frmtokuten, QRectF score_layout::*, int score_layout::*> {
    static constexpr face_choice regular{&design_face::gothic}, bold{&design_face::gothic, 0, true};
    using l = score_layout;
    // the captions have no ground of their own: the picture shows through
    static inline const row controls[] = {
        {label{&self::Label1, "Label1", nullptr, regular, Qt::AlignCenter, QColor(0, 0, 255)}, &l::label1,
         &l::label1_points},
        // its bold face draws "100" within the label's two units, with a plain zero
        {label{&self::Label2, "Label2", nullptr, bold, Qt::AlignCenter, QColor(255, 0, 0)}, &l::label2,
         &l::label2_points},
        {label{&self::Label3, "Label3", nullptr, regular, Qt::AlignCenter, QColor(0, 255, 0)}, &l::label3,
         &l::label3_points},
        // its size is its own, set once
        {button{&self::cmdkekka, "cmdkekka", u"せいせきを見る", QColor(0, 255, 255), nullptr, &self::cmdkekka_Click,
                {&design_face::gothic, score_layout::cmdkekka_points, true}},
         &l::cmdkekka},
        {button{&self::Command1, "Command1", u"もういちどする", QColor(255, 255, 0), nullptr, &self::Command1_Click,
                regular},
         &l::command1, &l::command_points},
        {button{&self::Command2, "Command2", u"ちがうもんだいをする", QColor(0, 255, 0), nullptr,
                &self::Command2_Click, regular},
         &l::command2, &l::command_points},
        {button{&self::Command3, "Command3", u"おわりにする", QColor(255, 0, 255), nullptr, &self::Command3_Click,
                regular},
         &l::command3, &l::command_points},
        // the problems just missed, below the column (frmtokuten_matigai.cpp); its
        // size is fitted to its caption
        {button{&self::cmdmatigai, "cmdmatigai", u"まちがえた もんだいを もういちど", QColor(255, 192, 128), nullptr,
                &self::cmdmatigai_Click, regular},
         &l::cmdmatigai},
    };
};

frmtokuten::frmtokuten(program& app_) : QWidget(), app(app_)
{
    // fixed single border, close box only
    set_up_window(this, {nullptr, u"ふでまる。　４年　得点",
                         Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint});
    fill_controls(this, this, tables::controls);
    for (QLabel* l : {Label1, Label2, Label3}) keep_design_line(l);
    cmdmatigai->hide();
}

frmtokuten::~frmtokuten() = default;

QSize frmtokuten::place_on_display()
{
    return fill_display(static_cast<QWidget*>(this), app.plat.screen, border::fixed);
}

void frmtokuten::Form_Load()
{
    const QSize inner = place_on_display();
    const score_layout layout = layout_score(inner.width(), inner.height());
    set_form(layout);
    fit_matigai(layout);

    Label1->setText(QStringLiteral("あなたのとくてんは"));
    Label2->setText(QString::number(drill_points(app.st)));
    Label3->setText(QStringLiteral("てん"));

    app.st.kiroku_mati = true;
    cmdkekka->hide();
    if (app.st.seiseki_siyou) {
        // the grade table's record takes this drill's result while the flag is up;
        // the table itself is built only when the pupil asks to see it
        const saving_notice saving(this);
        kiroku = app.rec().scores().open(app.st);
        if (app.st.kiroku_mati) {
            const save_outcome o = record_finished_drill(*kiroku, app.st, app.plat.clock.today());
            if (o == save_outcome::failed || o == save_outcome::busy) tell_not_saved();
            // every answer of the drill besides its points; a failure here has no box of its
            // own (what the pupil is told is the score's), the drill goes on
            app.rec().answers().record(app.st, app.st.last_drill,
                                       QDateTime(app.plat.clock.today(), QTime::currentTime()));
        }
        cmdkekka->show();
    }
    app.st.kiroku_mati = false;
    if (cmdkekka->isVisibleTo(this)) cmdkekka->setFocus();
}

void frmtokuten::set_form(const score_layout& l)
{
    for (const tables::row& row : tables::controls) {
        QWidget* control = row.made_on(this);
        const QRect px = whole_pixels(l.*row.at);
        set_cont(control, static_cast<int16_t>(px.width()), static_cast<int16_t>(px.height()),
                 static_cast<int16_t>(px.x()), static_cast<int16_t>(px.y()));
        if (row.points) set_font_size(control, l.*row.points);
    }
}

void frmtokuten::cmdkekka_Click()
{
    // already loaded and recorded; this only shows it
    if (!kiroku) return;
    if (!kekka) kekka = app.nav.load_score_table(this, *kiroku);
    if (kekka) kekka->exec();
}

void frmtokuten::tell_not_saved()
{
    // the screen is still being built: say it once it is up
    QTimer::singleShot(0, this, [this] {
        tell_fault(app.plat.ask, isVisible() ? this : nullptr, fault_notice::score_not_saved);
    });
}

void frmtokuten::Command1_Click()
{
    app.nav.open_drill(kind_of(app.st));
    leave();
}

void frmtokuten::Command2_Click()
{
    app.nav.open_cover();
    leave();
}

void frmtokuten::Command3_Click()
{
    app.nav.end_run();
}

void frmtokuten::leave()
{
    leaving = true;
    // the result was saved when this screen opened: the table goes without its OK steps
    kekka.reset();
    kiroku.reset();
    close();
}

void frmtokuten::paintEvent(QPaintEvent* e)
{
    // Drawn once per run, then copied: every press or hover of a button
    // repaints the window beneath it, and the flower's paths cost milliseconds.
    static QImage picture;
    const qreal dpr = devicePixelRatioF();
    if (picture.isNull() || picture.devicePixelRatio() != dpr) {
        const int side = qCeil(score_picture_side * dpr);
        picture = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(dpr);
        picture.fill(Qt::transparent);
        QPainter q(&picture);
        paint_score_picture(q);
    }
    QPainter p(this);
    const QRect area = e->rect() & QRect(0, 0, score_picture_side, score_picture_side);
    if (!area.isEmpty()) p.drawImage(area, picture, QRectF(QPointF(area.topLeft()) * dpr, QSizeF(area.size()) * dpr));
}

void frmtokuten::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // a focused button takes Enter itself; otherwise the grade table button while it is shown
        if (auto* b = qobject_cast<QPushButton*>(focusWidget()); b && b->isVisible())
            b->click();
        else if (cmdkekka->isVisible())
            cmdkekka->click();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void frmtokuten::closeEvent(QCloseEvent* e)
{
    // the close box: end the run, as "おわりにする" does, so no hidden grade
    // table keeps the program running without a window
    if (!leaving) app.nav.end_run();
    QWidget::closeEvent(e);
}
