// The slide show at the top right of the main window.
#include "frmMain.h"

void frmMain::StartSlideShow() {}

void frmMain::SlideShowTimer_Timer() {}
