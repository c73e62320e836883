#pragma once
#include <QString>

class QWidget;

// Shows an HTML help file in a window of ours, opened on its contents.
// Returns false when the file cannot be read.
bool ShowHelpContents(QWidget* owner, const QString& helpFile);
