#include "qt_platform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDateTime>
#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QFontDialog>
#include <QGuiApplication>
#include <QLibrary>
#include <QMessageBox>
#include <QScreen>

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
    const int r = box.exec();
    if (kind == buttons::ok) return answer::ok;
    return r == QMessageBox::Yes ? answer::yes : answer::no;
}

font_choice qt_dialogs::choose_font(QWidget* parent, const font_choice& preset)
{
    QFont initial(preset.name);
    initial.setBold(preset.bold);
    initial.setItalic(preset.italic);
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial, parent);
    if (!ok) return preset;
    return {f.family(), f.bold(), f.italic()};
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
        const QString folder = module_folder.isEmpty() ? QCoreApplication::applicationDirPath() : module_folder;
        QLibrary module(QDir(folder).filePath(QStringLiteral("libfudemaru_sound")));
        using maker = sound* (*)();
        if (auto make = reinterpret_cast<maker>(module.resolve("fudemaru_make_sound")))
            effects.reset(make());
        else
            qWarning("no sound: %s", qPrintable(module.errorString()));
        // the module stays loaded for the rest of the run (QLibrary does not unload it here)
    }
    if (!effects) return;
    if (!sound_fallback.isEmpty() && !QFileInfo::exists(path)) {
        const QString other = QDir(sound_fallback).filePath(QFileInfo(path).fileName());
        if (QFileInfo::exists(other)) {
            effects->play(other);
            return;
        }
    }
    effects->play(path);
}

QRect qt_display::geometry() const
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 800, 600);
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
