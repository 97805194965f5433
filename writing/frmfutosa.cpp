#include "frmfutosa.h"

#include "platform/builders.h"
#include "platform/fonts.h"
#include "platform/layout.h"
#include "platform/look.h"

#include <QButtonGroup>
#include <QPushButton>

namespace {
constexpr QColor yellow(255, 255, 0);
const char16_t* const captions[5] = {u"もっとほそい", u"ほそい", u"ふつう", u"ふとい", u"もっとふとい"};
}

struct frmfutosa::tables : rows_of<frmfutosa> {
    // in the window's yellow, as the choices
    static inline const row ok[] = {
        {button{&self::Command1, "Command1", u"OK", yellow, u"太さをえらんだらおしてね", &self::Command1_Click,
                {&design_face::pgothic, 15.75, true}},
         {32, 192, 97, 33}},
    };
};

frmfutosa::frmfutosa(program& app_, QWidget* parent) : QDialog(parent), app(app_)
{
    // no minimise or maximise box, no help button; a dialog has no task-bar entry
    set_up_window(this, {"frmfutosa", u"線の太さ",
                         Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint,
                         yellow});
    setModal(true);
    setAutoFillBackground(true);

    group = exclusive_group(this, {});
    for (int i = 0; i < 5; ++i) {
        const QByteArray name = "Option" + QByteArray::number(i + 1);
        Option[i] = option_button(this, name.constData(), QString::fromUtf16(captions[i]), yellow);
        set_face(Option[i], design_face::pgothic, 14.25, true);
        Option[i]->setAutoDefault(false);
        group->addButton(Option[i], i);
        set_cont(Option[i], 129, 33, 16, static_cast<int16_t>(16 + 32 * i));
        connect(Option[i], &QPushButton::clicked, this, [this, i] { Option_Click(i); });
    }
    fill_controls(this, this, tables::ok);
    Command1->setDefault(true);
    place_at_design_size(this, tables::ok);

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
