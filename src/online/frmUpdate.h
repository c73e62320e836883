#pragma once
#include "DrinkDocument.h"
#include "Forms.h"

#include <QDate>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <memory>

namespace Ui {
class frmUpdate;
}
class QTableWidget;
class PanelStatusBar;
class QPushButton;
struct XmlNode;

// The box shown when the exchange server cannot be reached (the update
// window and the submission dialog).
void ShowConnectionFailure();

// The update window (modal): checks the connection when it opens, then runs
// the whole update once, a second after it has loaded: listing, version
// offer, downloads of every newer drink update, their import, and the date
// of the completed update.
class frmUpdate : public QDialog {
    Q_OBJECT
public:
    frmUpdate();
    ~frmUpdate() override;

    QTimer UpdateTimer;
    bool UpdatesFound = false;
    XmlDocument UpdateDocument;

    void Form_Load();
    void Form_Activate();
    void UpdateTimer_Timer();
    void cmdOK_Click();

    void AddNewRecordsToDatabase(const QString& strLocalFileName);
    static bool CheckForDuplicateDrink(const QString& DrinkName);
    static double GetNextDrinkID();
    static qint32 GetIngredientID(const XmlNode& ingredientNode);
    static void DestroyFile(const QString& sFile);
    static void RunShellExecute(const QString& sTopic, const QString& sFile, const QString& sParams,
                                const QString& sDirectory, qint32 nShowCmd);
    // What the shell does with a file or address; tests replace it.
    static std::function<void(const QString& file)>& ShellOpen();
    // The day a completed run records; tests replace it.
    static std::function<QDate()>& Today();

    QTableWidget* MSFlexGrid1() const;
    QPushButton* cmdOK() const;
    PanelStatusBar* StatusBar1() const;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void runUpdate();
    // A request of the run; the window keeps working while it waits.
    QByteArray request(const QString& path);
    void checkStop() const;
    void showFailure(const QString& status);
    void setCell(int row, int column, const QString& text);
    void setStatus(const QString& text);

    std::unique_ptr<Ui::frmUpdate> ui;
    FormRegistration registration_{this};
    bool activated_ = false;
    bool running_ = false;
    bool stopRequested_ = false;  // the window was closed while the run worked
    int rowInWork_ = -1;
    QString rowFailure_;  // what the row in work says when the run fails there
};
