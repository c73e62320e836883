/*
 * Defines the shared drink ID the submission dialog offers; it starts at zero.
 */
#include "CurrentDrink.h"

qint32 CurrentDrinkID = 0;
