#pragma once
#include <QString>
#include <functional>

class QComboBox;
class QLineEdit;
class ListBox;
class QPixmap;

// Services the main window shares with the other windows.
qint32 CopyListToCombo(ListBox* SourceList, QComboBox* TargetCombo);
bool CheckIngredientEntered(QComboBox* IngredientCombo, QLineEdit* AmountBox);
void Pause(qint32 Seconds);
// `waiting`, when given, is called every few tens of milliseconds while the
// reply is awaited (a window paints meanwhile); returning false ends the
// check with False at once.
bool CheckInternet(const std::function<bool()>& waiting = {});
// A picture read from a regular file only: a missing file, a folder, a pipe
// or a device (which could block the read for ever) gives an empty picture,
// as does a file that is no picture.
QPixmap LoadPictureFile(const QString& path);
