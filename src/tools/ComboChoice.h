#pragma once
class QComboBox;

// The list item chosen in an editable combo box, -1 for none. Typing an
// item's exact text counts as choosing it; any other typed text chooses
// nothing.
int ChosenItem(const QComboBox* combo);
