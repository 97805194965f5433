/*
 * Lets the user pick the folder for problem sets by drive, by list or by typing a path. Form_Load
 * fills the drive box and opens the present folder; after that, a change of drive or folder goes
 * through open_dir, which refills the list, updates dir1_path and last_seen and writes the path
 * into the text box. Browsing touches only the dialog's own state: app.st and the settings file
 * change when one of the two deciding buttons is pressed.
 */
#include "frmfile.h"

#include "core/records.h"
#include "pictures.h"
#include "platform/builders.h"
#include "platform/fault_notice.h"
#include "platform/layout.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <algorithm>

namespace {

const QString up_item = QStringLiteral("..");

// The slash is added so that /media/usb2 does not count as lying under /media/usb. The root "/"
// needs its own case, since adding a slash would give "//", which no clean path starts with.
bool under(const QString& path, const QString& root)
{
    if (root == u"/") return path.startsWith(u'/');
    return path == root || path.startsWith(root + u'/');
}

}

QStringList frmfile::drives()
{
    // file systems of the kernel and the system's own, not places for files of a pupil
    static const QStringList pseudo{
        "proc", "sysfs", "devtmpfs", "devpts", "tmpfs", "cgroup", "cgroup2", "securityfs", "pstore",
        "debugfs", "tracefs", "mqueue", "hugetlbfs", "configfs", "fusectl", "bpf", "binfmt_misc",
        "autofs", "efivarfs", "ramfs", "rpc_pipefs", "nsfs", "squashfs", "overlay", "fuse.portal",
        "fuse.gvfsd-fuse"};
    static const QStringList system_places{"/proc", "/sys", "/dev", "/run", "/boot", "/snap", "/var", "/etc",
                                           "/usr"};
    QStringList others;
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
        const QString root = s.rootPath();
        if (root == u"/" || !s.isValid()) continue;
        if (pseudo.contains(QString::fromLatin1(s.fileSystemType()))) continue;
        bool system = false;
        // Removable media are often mounted below /run/media, so that branch stays although /run
        // itself is ruled out.
        for (const QString& p : system_places)
            if (under(root, p) && !under(root, QStringLiteral("/run/media"))) system = true;
        if (system) continue;
        // a single file bound into place (as containers do) is no folder
        if (!QFileInfo(root).isDir()) continue;
        // Several file systems can be mounted on one folder; it is listed once.
        if (!others.contains(root)) others << root;
    }
    std::sort(others.begin(), others.end());
    return QStringList{QStringLiteral("/")} + others;
}

// A row's numbers are x, y, width and height: Dir1 ends at 152 + 113 = 265 across and 40 + 174 =
// 214 down. A control placed further out needs a larger fixed size in the constructor.
struct frmfile::tables : rows_of<frmfile> {
    static inline const row controls[] = {
        {box{&self::txthenko, "txthenko", u"問題の保存場所"}, {0, 8, 257, 25}},
        {widget{make<&self::Drive1>, "Drive1", u"ドライブ"}, {4, 40, 137, 20}},
        {list{&self::Dir1, "Dir1", u"フォルダ"}, {152, 40, 113, 174}},
        {button{&self::cmdhenko, "cmdhenko", u"決定", QColor(), u"問題の保存場所を決定します。", &self::cmdhenko_Click},
         {24, 80, 89, 25}},
        {button{&self::CMDCANCEL, "CMDCANCEL", u"やめる", QColor(), u"やめて元にもどります。", &self::CMDCANCEL_Click},
         {24, 120, 85, 25}},
        {button{&self::cmdmodoru, "cmdmodoru", u"元に戻す", QColor(), u"元の保存場所に戻します。", &self::cmdmodoru_Click},
         {24, 160, 89, 25}},
    };
};

frmfile::frmfile(program& app_, QWidget* parent) : QDialog(parent), app(app_)
{
    set_up_window(this, {"frmfile", u"ふでまる",
                         Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                             Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint});
    setWindowIcon(fudemaru_icon());

    // Sets the control pointers that the lines below use, so it has to come first.
    fill_controls(this, this, tables::controls);
    // Enter opens a folder in the list; it must not also press a button
    for (QPushButton* b : {cmdhenko, CMDCANCEL, cmdmodoru}) b->setAutoDefault(false);
    place_at_design_size(this, tables::controls);
    // the controls reach down to 214 and right to 265: the client area holds them whole
    setFixedSize(270, 220);

    connect(Drive1, &QComboBox::currentIndexChanged, this, [this] { Drive1_Change(); });
    connect(Dir1, &QListWidget::itemActivated, this, &frmfile::Dir1_Activated);
}

void frmfile::Form_Load()
{
    centre(this, app.plat.screen);
    QString folder = app.problem_folder();
    // a folder typed as a relative path has no place on any drive
    if (!QDir::isAbsolutePath(folder)) folder = app.program_folder;
    folder = QDir::cleanPath(folder);

    {
        // Filling the box and choosing an entry both change its index, which would run
        // Drive1_Change on a half-filled list. It is called once by hand afterwards, when
        // last_seen already holds the folder to open.
        const QSignalBlocker quiet(Drive1);
        Drive1->clear();
        for (const QString& root : drives()) Drive1->addItem(QDir::toNativeSeparators(root), root);
        const int i = drive_index_of(folder);
        last_seen.insert(drive_root(i), folder);
        Drive1->setCurrentIndex(i);
    }
    Drive1_Change();
    txthenko->setText(QDir::toNativeSeparators(dir1_path));
}

// The longest matching root wins: /media/usb/sets lies under both "/" and /media/usb, and belongs
// to the second. Without a match the first entry is taken.
int frmfile::drive_index_of(const QString& folder) const
{
    int best = 0, best_len = -1;
    for (int i = 0; i < Drive1->count(); ++i) {
        const QString root = drive_root(i);
        if (under(folder, root) && root.size() > best_len) {
            best = i;
            best_len = int(root.size());
        }
    }
    return best;
}

QString frmfile::drive_root(int index) const
{
    return Drive1->itemData(index).toString();
}

// Repeats until a drive opens or the user gives up. Yes tries the same drive again; any other
// answer moves to the drive of the program folder and tries that one. The signals are blocked for
// that move, as the loop itself does the opening.
void frmfile::Drive1_Change()
{
    for (;;) {
        const QString root = drive_root(Drive1->currentIndex());
        if (open_dir(last_seen.value(root, root))) return;
        const answer a = app.plat.ask.message(this, QStringLiteral("フロッピーディスクを入れてね。"),
                                              QStringLiteral("フロッピーがないよ"), buttons::yes_no);
        if (a == answer::yes) continue;
        const int home = drive_index_of(QDir::cleanPath(app.program_folder));
        // the program's own drive unreadable too: nowhere left to go back to
        if (home == Drive1->currentIndex()) return;
        const QSignalBlocker quiet(Drive1);
        Drive1->setCurrentIndex(home);
    }
}

bool frmfile::open_dir(const QString& folder)
{
    const QString root = drive_root(Drive1->currentIndex());
    const QFileInfo root_info(root);
    // Nothing has been changed up to here, so after a failure the list, dir1_path and last_seen
    // still describe the folder opened before.
    if (root.isEmpty() || !root_info.isDir() || !root_info.isReadable()) return false;
    // a folder that has gone since: its nearest parent that is still there
    QString path = QDir::cleanPath(folder);
    // If /media/usb/a/b is gone but a is readable, a is opened. The climb ends at the drive's root
    // at the latest, which was checked above.
    while (path != root && !(QFileInfo(path).isDir() && QFileInfo(path).isReadable()) && under(path, root))
        path = QFileInfo(path).path();
    if (!under(path, root)) path = root;

    const QStringList names = QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot,
                                                   QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    Dir1->clear();
    // The root gets no upward entry, so the list cannot lead off the chosen drive.
    if (path != root) {
        auto* up = new QListWidgetItem(up_item, Dir1);
        up->setToolTip(QStringLiteral("ひとつ上のフォルダ"));
    }
    for (const QString& n : names) {
        auto* item = new QListWidgetItem(n, Dir1);
        item->setToolTip(n);
    }
    dir1_path = path;
    last_seen.insert(root, path);
    // Copies dir1_path into the text box, so it must follow the assignment above; a path typed
    // there before is replaced.
    Dir1_Change();
    return true;
}

void frmfile::Dir1_Activated(QListWidgetItem* item)
{
    if (!item) return;
    // No real folder can bear the name "..", so the text alone tells the upward entry apart.
    const QString target = item->text() == up_item ? QFileInfo(dir1_path).path()
                                                   : QDir(dir1_path).filePath(item->text());
    const QFileInfo info(target);
    // a folder that cannot be opened stays closed; the list shows where we are
    if (!info.isDir() || !info.isReadable() || !QDir(target).isReadable()) return;
    open_dir(target);
}

void frmfile::Dir1_Change()
{
    txthenko->setText(QDir::toNativeSeparators(dir1_path));
}

void frmfile::cmdhenko_Click()
{
    // The text box counts here, not dir1_path, so that a path typed by hand is taken over.
    app.st.hozon_basyo = txthenko->text();
    // the choice holds for this run all the same; the next start finds the old file whole
    if (app.rec().settings().write(app.st, app.st.hozon_basyo) != file_error::none)
        tell_fault(app.plat.ask, this, fault_notice::settings_not_saved);
    accept();
}

void frmfile::cmdmodoru_Click()
{
    // Passes app_path_word in place of a folder, and app.st takes the same word even if writing
    // fails.
    if (app.rec().settings().write(app.st, app_path_word) != file_error::none)
        tell_fault(app.plat.ask, this, fault_notice::settings_not_saved);
    app.st.hozon_basyo = app_path_word;
    accept();
}

void frmfile::CMDCANCEL_Click()
{
    reject();
}
