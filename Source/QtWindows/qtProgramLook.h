// How the program's windows look before the stored settings are read: the
// start-up colour scheme and palette, the application style, and menus that
// open without animation.
#pragma once

class QApplication;

void applyProgramLook(QApplication& application);
