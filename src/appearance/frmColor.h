#pragma once
#include "Forms.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmColor;
}
class QWidget;

// The colour-scheme dialog (modal): five swatches edited through the common
// colour dialog; OK recolours the main window, stores the colours and makes
// them the program's scheme; Cancel changes nothing.
class frmColor : public QDialog {
    Q_OBJECT
public:
    frmColor();
    ~frmColor() override;

    void Form_Load();
    void cmdBackGround_Click();
    void cmdListTextBox_Click();
    void cmdTitles_Click();
    void cmdText_Click();
    void cmdButton_Click();
    void CommandResetToDefault_Click();
    void ComboColorSchemes_Change();
    void ComboColorSchemes_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    // The colour a swatch shows.
    quint32 swatchColor(const QWidget* swatch) const;
    void setSwatchColor(QWidget* swatch, quint32 rgb);

private:
    void chooseColor(QWidget* swatch);
    void ApplySelectedColorScheme();

    std::unique_ptr<Ui::frmColor> ui;
    FormRegistration registration_{this};

    friend void LoadColorScheme(const QString& scheme);
};

// Puts the default scheme (the system's colours and a dark blue for titles)
// into the colour dialog's swatches; the scheme's name is not consulted.
// Nothing is stored until OK.
void LoadColorScheme(const QString& scheme);
