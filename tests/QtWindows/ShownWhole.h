// Whether a message box a script answered was seen whole: the box within
// the screen's free area, and its text inside the box in as many lines as
// the text needs at the width it was given.
#pragma once

#include <gtest/gtest.h>

class ModalScript;

testing::AssertionResult shownWhole(const ModalScript& box);
