// Runs a program with a home folder of its own until its window is shown,
// then closes that window as the title bar's close button would.
#pragma once

#include <QString>

#include <gtest/gtest.h>

// Success when the program showed a window and, closed there, exited
// normally with code 0; the failure tells which step went wrong and what the
// program wrote to its error output. The user's folder settings are left out
// so that the documents folder lies under `home`.
::testing::AssertionResult quitsWithCodeZeroOnWindowClose(const QString& program, const QString& home);
