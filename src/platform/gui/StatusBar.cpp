#include "StatusBar.h"

#include "VisibleText.h"

void PanelStatusBar::setPanels(const QList<int>& widths) {
    // Room after the last panel, so that its right edge shows against the
    // window's edge (a size grip brings its own).
    setContentsMargins(0, 0, isSizeGripEnabled() ? 0 : 3, 0);
    for (QLabel* l : panels_) delete l;
    panels_.clear();
    for (int i = 0; i < widths.size(); ++i) {
        auto* l = new QLabel(this);
        // Panels show progress texts that can quote a server: never as markup.
        l->setTextFormat(Qt::PlainText);
        // A lone panel springs with the window; otherwise the last keeps its width.
        const bool last = i == widths.size() - 1 && widths.size() > 1;
        if (last) {
            // At least its width, wider when its text needs it.
            l->setMinimumWidth(widths[i] + 12);
        } else {
            // Text never widens the window; the first panel gets most of the room.
            l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            l->setMinimumWidth(i == 0 && widths.size() > 1 ? widths[i] : 0);
        }
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        addWidget(l, last ? 0 : i == 0 ? 3 : 1);
        panels_.append(l);
    }
}

void PanelStatusBar::setPanelText(int panel, const QString& text) {
    if (panel >= 1 && panel <= panels_.size()) panels_[panel - 1]->setText(VisibleText(text));
}

QString PanelStatusBar::panelText(int panel) const {
    return panel >= 1 && panel <= panels_.size() ? panels_[panel - 1]->text() : QString();
}
