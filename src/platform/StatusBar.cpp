/*
 * A status bar made of sunken label panels. setPanels throws away every existing panel and builds
 * one per width given, and the text calls then address those panels by numbers that start at 1.
 */
#include "StatusBar.h"

void PanelStatusBar::setPanels(const QList<int>& widths) {
    for (QLabel* l : panels_) delete l;
    panels_.clear();
    for (int i = 0; i < widths.size(); ++i) {
        auto* l = new QLabel(this);
        if (i == 0) {
            l->setMinimumWidth(widths[i]);
        } else if (i == widths.size() - 1) {
            l->setFixedWidth(widths[i]);
        } else {
            l->setMinimumWidth(0);
        }
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Spare room is shared by stretch factor. With widths {200, 80, 80, 60}, panel 1 takes
        // three shares, panels 2 and 3 take one each, and panel 4 stays fixed at 60. A list of a
        // single width takes the first-panel branch.
        addWidget(l, i == 0 ? 3 : i == widths.size() - 1 ? 0 : 1);
        panels_.append(l);
    }
}

void PanelStatusBar::setPanelText(int panel, const QString& text) {
    // A panel number outside 1..count is ignored here, and panelText returns an empty text for it.
    if (panel >= 1 && panel <= panels_.size()) panels_[panel - 1]->setText(text);
}

QString PanelStatusBar::panelText(int panel) const {
    return panel >= 1 && panel <= panels_.size() ? panels_[panel - 1]->text() : QString();
}
