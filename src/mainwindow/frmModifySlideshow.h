#pragma once
#include "Forms.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmModifySlideshow;
}
class ListBox;

// The slide show's picture-list editor (modal): edits custom.dat; Save/Exit
// writes it and rebuilds the main window's list.
class frmModifySlideshow : public QDialog {
    Q_OBJECT
public:
    frmModifySlideshow();
    ~frmModifySlideshow() override;

    ListBox* lstAddCustom() const;

    void Form_Load();
    void cmdAddCustom_Click();
    void lstAddCustom_KeyDown(int KeyCode, int Shift);
    void cmdExit_Click();
    void cmdCancel_Click();

private:
    std::unique_ptr<Ui::frmModifySlideshow> ui;
    FormRegistration registration_{this};
    // custom.dat exists but could not be read: it must not be overwritten
    // with the (empty) list shown.
    bool unreadable_ = false;
};
