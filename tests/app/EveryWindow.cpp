/*
 * Lists each program window with the way a test opens it and the default and cancel buttons
 * expected of it, and walks through these windows for tests. EveryWindow builds the list once and
 * returns the same list on every call. ForEachShownWindow goes through the list in order. For each
 * window it opens the window, stops its timers, shows it without processing events, passes it to
 * the check, and hides it again if it still exists. Any failure is tagged with the window's name.
 */
#include "EveryWindow.h"

#include "Form1.h"
#include "ReferenceList.h"
#include "frmAbout.h"
#include "frmAddDrink.h"
#include "frmBAL.h"
#include "frmColor.h"
#include "frmConversionCalc.h"
#include "frmCurrentStock.h"
#include "frmFind.h"
#include "frmMeasurement.h"
#include "frmModifyDrink.h"
#include "frmModifyIngredients.h"
#include "frmModifySlideshow.h"
#include "frmPrintList.h"
#include "frmShoppingList.h"
#include "frmSubmit.h"
#include "frmUpdate.h"

#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Gives an opener that ignores the main window it receives and returns whatever Forms::get yields
// for T.
template <class T>
std::function<QWidget*(QWidget&)> form() {
    return [](QWidget&) -> QWidget* { return &Forms::get<T>(); };
}
}  // namespace

const QList<ProgramWindow>& EveryWindow() {
    // The main window's entry returns the very widget it is handed. frmUpdate and frmAbout name
    // the same button as both default and cancel.
    static const QList<ProgramWindow> list = {
        {"frmMain", [](QWidget& m) -> QWidget* { return &m; }, "", ""},
        {"frmFind", form<frmFind>(), "cmdFind", ""},
        {"frmModifySlideshow", form<frmModifySlideshow>(), "cmdExit", "cmdCancel"},
        {"frmAddDrink", form<frmAddDrink>(), "cmdSave", "cmdExit"},
        {"frmModifyDrink", form<frmModifyDrink>(), "cmdUpdate", "cmdExit"},
        {"frmModifyIngredients", form<frmModifyIngredients>(), "", ""},
        {"frmCurrentStock", form<frmCurrentStock>(), "cmdSave", "cmdCancel"},
        {"frmShoppingList", form<frmShoppingList>(), "cmdSave", "cmdCancel"},
        {"frmPrintList", form<frmPrintList>(), "", "Command3"},
        {"frmUpdate", form<frmUpdate>(), "cmdOK", "cmdOK"},
        {"frmSubmit", form<frmSubmit>(), "", ""},
        {"frmBAL", form<frmBAL>(), "", ""},
        {"frmConversionCalc", form<frmConversionCalc>(), "", ""},
        {"frmMeasurement", form<frmMeasurement>(), "", ""},
        {"frmSubs", form<frmSubs>(), "", ""},
        {"frmTips", form<frmTips>(), "", ""},
        {"frmColor", form<frmColor>(), "cmdOK", "cmdCancel"},
        {"frmAbout", form<frmAbout>(), "cmdOK", "cmdOK"},
        {"Form1", form<Form1>(), "", ""},
    };
    return list;
}

void ForEachShownWindow(QWidget& main, const std::function<void(QWidget&, const ProgramWindow&)>& check) {
    for (const ProgramWindow& spec : EveryWindow()) {
        SCOPED_TRACE(spec.window);
        QWidget* w = spec.open(main);
        // A failed ASSERT returns from ForEachShownWindow itself, so a window that cannot be
        // opened ends the walk.
        ASSERT_NE(w, nullptr);
        // The timers are stopped before the window is shown, so none of them can fire between
        // showing and checking.
        for (QTimer* t : w->findChildren<QTimer*>()) t->stop();
        // Shown without running events: a window's first activation may
        // start its work (the update run), and some take the scheme when shown.
        w->show();
        // The pointer becomes null if the check destroys the window; the hide is then skipped.
        QPointer<QWidget> alive(w);
        check(*w, spec);
        if (alive) w->hide();
    }
}
