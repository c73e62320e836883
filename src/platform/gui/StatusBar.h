#pragma once
#include <QLabel>
#include <QList>
#include <QStatusBar>

// A status bar of fixed-width text panels (widths in pixels), numbered from 1.
class PanelStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit PanelStatusBar(QWidget* parent = nullptr) : QStatusBar(parent) { setSizeGripEnabled(false); }
    // Each panel is at least its width; the first takes any room left, so
    // its messages are not cut (the second is never written).
    void setPanels(const QList<int>& widths);
    void setPanelText(int panel, const QString& text);
    QString panelText(int panel) const;

private:
    QList<QLabel*> panels_;
};
