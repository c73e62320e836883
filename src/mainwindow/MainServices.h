#pragma once
#include <QString>

class QComboBox;
class QLineEdit;
class ListBox;

// Services the main window shares with the other windows.
void BuildLetterIndex();
void DisableMainMenus();
void EnableMainMenus();
qint32 CopyListToCombo(ListBox* SourceList, QComboBox* TargetCombo);
bool CheckIngredientEntered(QComboBox* IngredientCombo, QLineEdit* AmountBox);
void Pause(qint32 Seconds);
bool CheckInternet();
