#pragma once
#include <QString>

class QComboBox;
class QLineEdit;
class ListBox;
class QPixmap;

// Services the main window shares with the other windows.
void BuildLetterIndex();
void DisableMainMenus();
void EnableMainMenus();
qint32 CopyListToCombo(ListBox* SourceList, QComboBox* TargetCombo);
bool CheckIngredientEntered(QComboBox* IngredientCombo, QLineEdit* AmountBox);
void Pause(qint32 Seconds);
bool CheckInternet();
// A picture read from a regular file only: a missing file, a folder, a pipe
// or a device (which could block the read for ever) gives an empty picture,
// as does a file that is no picture.
QPixmap LoadPictureFile(const QString& path);
