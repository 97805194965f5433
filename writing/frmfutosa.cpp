#include "frmfutosa.h"

#include "platform/fonts.h"
#include "platform/layout.h"
#include "platform/look.h"

#include <QButtonGroup>
#include <QPushButton>

int futosa_design_width(int futosa)
{
    static const int table[5] = {3, 6, 10, 15, 20};
    return futosa >= 0 && futosa <= 4 ? table[futosa] : 0;
}

frmfutosa::frmfutosa(program& app_, QWidget* parent) : QDialog(parent), app(app_)
{
    setObjectName(QStringLiteral("frmfutosa"));
    setWindowTitle(QStringLiteral("線の太さ"));
    // no minimise or maximise box, no help button; a dialog has no task-bar entry
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 0));
    setPalette(pal);
    setAutoFillBackground(true);

    static const char16_t* captions[5] = {u"もっとほそい", u"ほそい", u"ふつう", u"ふとい", u"もっとふとい"};
    QFont option_font(QStringLiteral("ＭＳ Ｐゴシック"));
    option_font.setPointSizeF(14.25);
    option_font.setBold(true);
    option_font = with_real_bold(option_font);
    group = new QButtonGroup(this);
    group->setExclusive(true);
    for (int i = 0; i < 5; ++i) {
        auto* b = new QPushButton(QString::fromUtf16(captions[i]), this);
        b->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        b->setCheckable(true);
        b->setFont(option_font);
        b->setAutoDefault(false);
        paint_option(b, QColor(255, 255, 0));
        group->addButton(b, i);
        Option[i] = b;
        set_cont(b, 129, 33, 16, static_cast<int16_t>(16 + 32 * i));
        connect(b, &QPushButton::clicked, this, [this, i] { Option_Click(i); });
    }
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    QFont ok_font(QStringLiteral("ＭＳ Ｐゴシック"));
    ok_font.setPointSizeF(15.75);
    ok_font.setBold(true);
    Command1->setFont(with_real_bold(ok_font));
    paint_back(Command1, QColor(255, 255, 0));  // in the window's yellow, as the choices
    Command1->setToolTip(QStringLiteral("太さをえらんだらおしてね"));
    Command1->setDefault(true);
    set_cont(Command1, 97, 33, 32, 192);
    connect(Command1, &QPushButton::clicked, this, &frmfutosa::Command1_Click);

    // The design's outer size; here it is the inside, so that the frame the
    // window manager adds cannot cut off the OK button (bottom edge at 225).
    setFixedSize(164, 230);
}

void frmfutosa::Form_Load()
{
    Option[2]->setChecked(true);
    Option_Click(2);
    centre(this, app.plat.screen);
}

void frmfutosa::Option_Click(int index)
{
    Option[index]->setChecked(true);
    app.st.futosa = static_cast<int16_t>(index);
}

void frmfutosa::Command1_Click()
{
    accept();
}
