#include "qt_platform.h"

#include "fonts.h"
#include "modules.h"
#include "sound_plugin.h"
#include "core/record_file.h"
#include "window_frame.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLayout>
#include <QApplication>
#include <QColorDialog>
#include <QDateTime>
#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>

#include <algorithm>
#include <cstdlib>
#include <limits>

QString qt_filter(const QString& pipe_filter)
{
    const QStringList parts = pipe_filter.split(u'|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(u';', u' ') + u')';
    return out.join(QStringLiteral(";;"));
}

answer qt_prompts::message(QWidget* parent, const QString& text, const QString& title, buttons kind)
{
    QMessageBox box(parent);
    box.setIcon(QMessageBox::NoIcon);
    box.setWindowTitle(title);
    box.setText(QString(text).replace(u'\r', u'\n'));
    if (kind == buttons::yes_no) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    // plain buttons: some styles put a tick or a cross on them
    for (QAbstractButton* b : box.buttons()) b->setIcon(QIcon());
    keep_in_view(&box);
    // A window manager draws the title bold, beside an icon and a box or more;
    // the box's own allowance for it is smaller, and a title came out cut.
    QFont bold = box.font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().width() - 40 : 760;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(std::min(fm.horizontalAdvance(title) + 8 * fm.height(), room), 0,
                                      QSizePolicy::Fixed, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    const int r = box.exec();
    if (kind == buttons::ok) return answer::ok;
    return r == QMessageBox::Yes ? answer::yes : answer::no;
}

namespace {

// The style of a family nearest to bold and italic, by the name the family
// gives it: the dialog matches styles by name, and the names it makes up
// itself are translated ("太字"), so they match none of the list.
QString style_named(const QString& family, bool bold, bool italic)
{
    QString best;
    int best_cost = std::numeric_limits<int>::max();
    for (const QString& s : QFontDatabase::styles(family)) {
        const QFont f = QFontDatabase::font(family, s, 12);
        const int cost = std::abs(QFontDatabase::weight(family, s) - (bold ? QFont::Bold : QFont::Normal)) +
                         (QFontDatabase::italic(family, s) != italic ? 1000 : 0) +
                         (f.stretch() != QFont::Unstretched && f.stretch() != 0 ? 500 : 0);
        if (cost < best_cost) {
            best = s;
            best_cost = cost;
        }
    }
    return best;
}

}

namespace {

// Whether the family has a style of that weight (bold: 600 and more) and slant.
bool has_style(const QString& family, bool bold, bool italic)
{
    for (const QString& st : QFontDatabase::styles(family))
        if ((QFontDatabase::weight(family, st) >= QFont::DemiBold) == bold && QFontDatabase::italic(family, st) == italic)
            return true;
    return false;
}

}

font_choice qt_dialogs::choose_font(QWidget* parent, const font_choice& preset)
{
    // The dialog lists this machine's faces, not the design names (it applies
    // no substitutes): it opens on the face the drills really draw.
    const QString family = drawn_family(preset.name, preset.bold, preset.italic);
    QFont initial(family);
    initial.setBold(preset.bold);
    initial.setItalic(preset.italic);
    initial.setStyleName(style_named(family, preset.bold, preset.italic));
    QFontDialog d(parent);
    d.setOption(QFontDialog::DontUseNativeDialog);
    d.setCurrentFont(initial);
    const QFont shown = d.currentFont();
    // No Japanese face here has an italic style to choose, yet the drills slant
    // any face: a box of its own offers the slant beside the dialog's effects.
    auto* slant = new QCheckBox(QStringLiteral("斜体"), &d);
    slant->setObjectName(QStringLiteral("slant"));
    // Bold, for every face: the IPA faces have no Bold style to pick, and the
    // drills draw them bold in a face that has one.
    auto* heavy = new QCheckBox(QStringLiteral("太字"), &d);
    heavy->setObjectName(QStringLiteral("heavy"));
    for (QGroupBox* g : d.findChildren<QGroupBox*>())
        if (!g->findChildren<QCheckBox*>().isEmpty() && g->layout()) {
            slant->setParent(g);
            heavy->setParent(g);
            g->layout()->addWidget(slant);
            g->layout()->addWidget(heavy);
            break;
        }
    slant->setChecked(preset.italic && !shown.italic());
    const bool slant_shown = slant->isChecked();
    heavy->setChecked(preset.bold);
    // the box follows the style picked in the list; ticking it shows the face
    // in the bold the drills will draw (its Bold style, or the face that stands
    // in for it), and clearing it goes back to the face it came from
    QString before_bold;
    if (preset.bold && shown.bold()) {
        const QString upright = drawn_family(preset.name, false, preset.italic);
        if (upright != shown.family()) before_bold = upright;  // opened on the face standing in for its bold
    }
    bool moving = false;
    QFont last = shown;  // the dialog also reports a font unchanged: only a new weight moves the box
    QObject::connect(&d, &QFontDialog::currentFontChanged, heavy, [&](const QFont& f) {
        if (moving) return;
        if (f.family() != last.family()) before_bold.clear();
        if (f.bold() != last.bold()) heavy->setChecked(f.bold());
        last = f;
    });
    QObject::connect(heavy, &QCheckBox::clicked, &d, [&](bool on) {
        const QFont now = d.currentFont();
        const bool italic = now.italic() || slant->isChecked();
        QString family = now.family();
        if (on && !has_style(family, true, now.italic())) {
            const QString stands_in = drawn_family(family, true, italic);
            if (stands_in != family && has_style(stands_in, true, false)) {
                before_bold = family;
                family = stands_in;
            }
        } else if (!on && !before_bold.isEmpty() && family == drawn_family(before_bold, true, italic)) {
            family = before_bold;
            before_bold.clear();
        }
        if (family == now.family() && !has_style(family, on, now.italic())) return;
        QFont next(family);
        next.setBold(on);
        next.setItalic(now.italic());
        next.setStyleName(style_named(family, on, now.italic()));
        const QString keep = before_bold;
        moving = true;
        d.setCurrentFont(next);
        moving = false;
        before_bold = keep;
        last = d.currentFont();
    });
    if (d.exec() != QDialog::Accepted) return preset;
    const QFont f = d.selectedFont();
    const bool italic = f.italic() || slant->isChecked();
    const bool bold = heavy->isChecked();
    // nothing chosen: the setting stays as it was, design name and all
    if (f.family() == shown.family() && f.bold() == shown.bold() && f.italic() == shown.italic() &&
        slant->isChecked() == slant_shown && bold == preset.bold)
        return preset;
    // the face the design name draws in the chosen style keeps the design name
    if (drawn_family(preset.name, bold, italic) == f.family()) return {preset.name, bold, italic};
    // a face ticked bold, shown in the face that draws its bold, keeps its name
    if (!before_bold.isEmpty() && drawn_family(before_bold, bold, italic) == f.family()) return {before_bold, bold, italic};
    return {f.family(), bold, italic};
}

std::optional<QColor> qt_dialogs::choose_color(QWidget* parent, const QColor& initial)
{
    const QColor c = QColorDialog::getColor(initial, parent);
    if (!c.isValid()) return std::nullopt;
    return c;
}

QString qt_dialogs::open_file(QWidget* parent, const QString& start_folder, const QString& filter)
{
    QFileDialog d(parent, QString(), start_folder, qt_filter(filter));
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(QFileDialog::ExistingFile);
    d.setOption(QFileDialog::DontUseNativeDialog);
    keep_in_view(&d);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
    return d.selectedFiles().first();
}

QString qt_dialogs::save_file(QWidget* parent, const QString& start_folder, const QString& filter,
                              const QString& default_ext)
{
    QFileDialog d(parent, QString(), start_folder, qt_filter(filter));
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    d.setDefaultSuffix(default_ext);
    d.setOption(QFileDialog::DontUseNativeDialog);
    keep_in_view(&d);
    // Qt's own dialog asks before it replaces an existing file
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
    return d.selectedFiles().first();
}

qt_sound::qt_sound() = default;
qt_sound::~qt_sound() = default;

void qt_sound::play(const QString& path)
{
    if (!effects && !tried) {
        tried = true;
        const QString path = module_path(sound_module_kind, module_folder);
        const opened_module module = open_module(sound_module_kind, path);
        refusal = module.other_version;
        if (auto* maker = qobject_cast<sound_module*>(module.instance))
            effects.reset(maker->make_sound());
        else if (!refusal.isEmpty())
            qWarning("no sound: %s", qPrintable(QString(refusal).replace(u'\r', u'\n')));
        else
            qWarning("no sound: %s", qPrintable(module.error));
    }
    if (!effects) return;
    // a link, a FIFO or a device in the program folder is not played from (nor waited on)
    if (!sound_fallback.isEmpty() && entry_at(path) != entry_kind::regular) {
        const QString other = QDir(sound_fallback).filePath(QFileInfo(path).fileName());
        if (QFileInfo::exists(other)) {
            effects->play(other);
            return;
        }
    }
    // never a FIFO or a device, which the player would wait on
    if (QFileInfo(path).isFile()) effects->play(path);
}

QRect qt_display::geometry() const
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 800, 600);
}

QMargins qt_display::frame(QWidget* window) const
{
    return window_manager_frame(window);
}

clock_chance::clock_chance()
    : engine(static_cast<std::mt19937::result_type>(QDateTime::currentMSecsSinceEpoch()))
{
}

float clock_chance::next()
{
    // 24 random bits give a float strictly below 1
    return static_cast<float>(engine() >> 8) / 16777216.0f;
}

QDate qt_calendar::today() const
{
    return QDate::currentDate();
}
