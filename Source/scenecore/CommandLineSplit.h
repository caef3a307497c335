// Splitting a typed command line into the arguments of a program, so that
// a program can be started with them without any shell reading the text.
#pragma once

#include "core/StringArray.h"

// Blanks (spaces, tabs, line ends) separate arguments outside double
// quotes; a pair of quotes groups the text between them into the argument
// around it, and three quotes in a row stand for one quote character.
// Empty arguments ("") are dropped; an unclosed quote runs to the end.
StringArray splitCommandLine(const String& text);
