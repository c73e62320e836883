#pragma once
#include "Forms.h"

#include <QDialog>
#include <memory>

namespace Ui {
class ReferenceList;
}
class ListBox;
class QPlainTextEdit;

// The build the substitutes and the tips share: a list on top and, below,
// the text that belongs to the clicked entry. Filled when first shown.
class ReferenceList : public QDialog {
    Q_OBJECT
public:
    ~ReferenceList() override;

    ListBox* List1() const;
    QPlainTextEdit* txtDescription() const;

    virtual void Form_Activate() = 0;
    virtual void List1_Click() = 0;

protected:
    ReferenceList(const QString& caption, int widthTwips, int heightTwips);
    void applyColors();
    void showEvent(QShowEvent* e) override;

private:
    std::unique_ptr<Ui::ReferenceList> ui;
    FormRegistration registration_{this};
    bool activated_ = false;
};

// Ingredients of a substitute group; a click lists the others of its group.
class frmSubs : public ReferenceList {
    Q_OBJECT
public:
    frmSubs();
    void Form_Activate() override;
    void List1_Click() override;
};

// Bartending tips by title; a click shows the tip.
class frmTips : public ReferenceList {
    Q_OBJECT
public:
    frmTips();
    void Form_Load();
    void Form_Activate() override;
    void List1_Click() override;
};
