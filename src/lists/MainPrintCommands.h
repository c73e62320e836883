#pragma once
class MainWindow;

// The main window's hidden print items.
// "&Add Drink to Print List": appends the shown drink to print.que, which
// stays open between additions; the first addition empties it.
void mnuAddPrint_Click(MainWindow& main);
// "&Clear Drinks from List": closes print.que; the next addition starts afresh.
void mnuClearQueue_Click(MainWindow& main);
// Closes the main window's queue, as "&Clear Drinks from List" does, before
// another command replaces print.que.
void CloseMainPrintQueue(MainWindow& main);
// "Print Drink to Index Card": the shown drink on a left-side card.
void mnuPrintIndex_Click(MainWindow& main);
