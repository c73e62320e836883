#include "SchemeColors.h"

#include "ColorScheme.h"
#include "Colors.h"
#include "Skip.h"

#include <QAbstractButton>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QWidget>

void ApplyColorScheme(QWidget* form, const SchemeRoles& roles) {
    SkipOnFailure([&] { SetBackColor(form, ColorScheme.BackgroundColor); });
    if (roles.everyControl) {
        for (QWidget* w : form->findChildren<QWidget*>()) {
            // Only the window's own controls, not the parts they are built of.
            if (w->parentWidget() != form && !w->parentWidget()->inherits("QGroupBox") &&
                w->parentWidget()->objectName() != QLatin1String("centralwidget"))
                continue;
            if (qobject_cast<QMenuBar*>(w) || qobject_cast<QStatusBar*>(w)) continue;
            SkipOnFailure([&] { SetBackColor(w, ColorScheme.BackgroundColor); });
            SkipOnFailure([&] { SetForeColor(w, ColorScheme.TextColor); });
        }
    }
    for (QWidget* w : roles.titles) SkipOnFailure([&] { SetForeColor(w, ColorScheme.TitleColor); });
    for (QWidget* w : roles.boxes) {
        SkipOnFailure([&] { SetBackColor(w, ColorScheme.TextListBoxColor); });
        SkipOnFailure([&] { SetForeColor(w, ColorScheme.TextColor); });
    }
    for (QWidget* w : roles.buttons) {
        SkipOnFailure([&] { SetBackColor(w, ColorScheme.ButtonColor); });
        // A command button has no text colour of its own: on the button colour
        // its caption is the system's where that reads. Left on the window's
        // colour, it keeps the Text colour chosen to read on that.
        if (qobject_cast<QPushButton*>(w)) SkipOnFailure([&] { KeepSystemCaption(w); });
    }
    // Whatever the scheme, every caption reads on its face.
    for (QAbstractButton* b : form->findChildren<QAbstractButton*>()) {
        SkipOnFailure([&] { MakeCaptionReadable(b); });
        SkipOnFailure([&] { MakeIndicatorVisible(b); });
    }
    for (QMenuBar* bar : form->findChildren<QMenuBar*>()) SkipOnFailure([&] { KeepSystemColors(bar); });
    for (QStatusBar* bar : form->findChildren<QStatusBar*>()) SkipOnFailure([&] { KeepSystemColors(bar); });
}
