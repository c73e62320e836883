#pragma once
#include <QtGlobal>

// The drink the submission dialog offers: set by the main window when it
// shows a drink not yet submitted, and by Add Drink for the drink it stored.
extern qint32 CurrentDrinkID;
