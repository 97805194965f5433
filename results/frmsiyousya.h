/*
 * Declares a dialog that offers three options, a list, a text line and a menu bar over a
 * repository of learners. Form_Load is separate from the constructor, so a caller can build the
 * dialog first and load it later.
 */
#pragma once
// The learner screen: whose score record the next drills go to.
#include "screens/program.h"
#include "core/records.h"

#include <QDialog>

class QAction;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;

class frmsiyousya : public QDialog {
    Q_OBJECT
public:
    explicit frmsiyousya(program& app_, QWidget* parent = nullptr);
    void Form_Load();

    void Option1_Click();
    void Option2_Click();
    void Option3_Click();
    void List1_Click();
    void Text1_Change();
    void Command2_Click();
    void cmddel_Click();
    void mnuallclear_Click();
    void mnuend_Click();

    int16_t sentaku = 0;

    // closing by any way (event Unload)
    void done(int r) override;

private:
    struct tables;  // the controls' and menus' rows
    void set_form();
    void select_option(QPushButton* option);
    void select_name(int row);
    void show_names_if_changed(const QStringList& names);
    program& app;
    // These pointers have no initialiser here: reading one before it is assigned is undefined.
    QMenuBar* menu_bar;
    QMenu* mnufile;
    QAction* mnuallclear;
    QAction* mnugakusyu;
    QAction* mnuend;
    QWidget* client;
    QPushButton* Option1;
    QPushButton* Option2;
    QPushButton* Option3;
    QPushButton* cmddel;
    QLineEdit* Text1;
    QListWidget* List1;
    QPushButton* Command2;

    // Declared after app, so it is initialised after it; being a reference, its repository must
    // outlive the dialog.
    learner_repository& store;
};
