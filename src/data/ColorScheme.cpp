#include "ColorScheme.h"

ColorSchemeValues ColorScheme;
double CurrentDrinkID = 0;
