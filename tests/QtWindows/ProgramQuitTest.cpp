// The program as built (with the sanitizers, when they are on) starts and
// quits with exit code 0 when its window is closed, leak check included.
#include "WindowCloseRun.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(Program, QuitsWithExitCodeZeroWhenItsWindowIsClosed)
{
    QTemporaryDir home;
    EXPECT_TRUE(quitsWithCodeZeroOnWindowClose(QStringLiteral(VANTO_PROGRAM_PATH), home.path()));
}
