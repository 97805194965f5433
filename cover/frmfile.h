#pragma once
// The problem folder chooser: a drive (mounted file system), a folder on it,
// or a path typed by hand.
#include "screens/program.h"

#include <QDialog>
#include <QHash>

class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class frmfile : public QDialog {
    Q_OBJECT
public:
    explicit frmfile(program& app_, QWidget* parent = nullptr);
    void Form_Load();

    void Drive1_Change();
    void Dir1_Change();
    void cmdhenko_Click();
    void cmdmodoru_Click();
    void CMDCANCEL_Click();

    // The mounted file systems a pupil could keep sets on, "/" first.
    static QStringList drives();

private:
    struct tables;  // the controls' rows
    // Opens a folder in Dir1; false when the drive's root cannot be read.
    bool open_dir(const QString& folder);
    void Dir1_Activated(QListWidgetItem* item);
    int drive_index_of(const QString& folder) const;
    QString drive_root(int index) const;

    program& app;
    QString dir1_path;                 // the folder open in Dir1
    QHash<QString, QString> last_seen; // per drive root, the folder last open on it

    QLineEdit* txthenko;
    QComboBox* Drive1;
    QListWidget* Dir1;
    QPushButton* cmdhenko;
    QPushButton* CMDCANCEL;
    QPushButton* cmdmodoru;
};
