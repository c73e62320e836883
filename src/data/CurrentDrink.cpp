#include "CurrentDrink.h"

double CurrentDrinkID = 0;
