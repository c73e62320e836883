/*
 * Defines the single program-wide colour set, starting at the struct's defaults.
 */
#include "ColorScheme.h"

ColorSchemeValues ColorScheme;
