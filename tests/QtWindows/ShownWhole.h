// Whether a message box a script answered was seen whole: the box within
// the screen's free area, and each of its labels inside the box and as
// large as it asks to be for its text at the width it was given.
#pragma once

#include <gtest/gtest.h>

class ModalScript;

testing::AssertionResult shownWhole(const ModalScript& box);
