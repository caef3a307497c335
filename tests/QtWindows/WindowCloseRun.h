// Runs a program with a home folder of its own until its window is shown,
// then closes that window as the title bar's close button would.
#pragma once

#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

#include <functional>

// Starts the program with `home` as its home folder; the user's folder
// settings are left out so that the documents folder lies under it.
void startWithOwnHome(QProcess& process, const QString& program, const QString& home);

// The program's top-level window once it shows, waited for while the program
// runs; 0 when it showed none.
unsigned long shownWindowOf(QProcess& process);

// Success when the program, closed from its title bar, exits normally with
// code 0; `answerPrompt` runs after the close request, for a program that
// asks before quitting. The failure tells which step went wrong and what the
// program wrote to its error output.
::testing::AssertionResult quitsWithCodeZeroOnClose(
    QProcess& process, unsigned long window, const std::function<void()>& answerPrompt = {});

// The whole run: start, wait for the window, close it, and the exit code.
::testing::AssertionResult quitsWithCodeZeroOnWindowClose(const QString& program, const QString& home);
