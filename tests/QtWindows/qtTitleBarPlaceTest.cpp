// Where the main window's frame goes so that its title bar lies on a screen,
// over layouts of one and two screens.
#include "qtVantoApplicationWindow.h"

#include <gtest/gtest.h>

namespace {

// Runs frameCornerShowingTitleBar over a table of frames and screens, with a title bar 20 rows
// high, and compares the corner it returns. A bar starting at row 1010 would end at 1030 on a
// screen of 1024 rows, so the frame moves up to 1024 - 20 = 1004.
TEST(TitleBarPlace, AFrameMovesOnlyWhenNoScreenShowsItsWholeTitleBar)
{
    const QRect left(0, 0, 1280, 1024);
    // Its top lies at 200, so a frame at (1400, 100) is within its columns but above it, and moves
    // down to row 200.
    const QRect right(1280, 200, 1920, 1080);
    const QRect above(0, -1024, 1280, 1024);
    const struct {
        const char* what;
        QRect frame;
        QVector<QRect> screens;
        QPoint corner;
    } cases[] = {
        { "on the screen", QRect(100, 50, 800, 600), { left }, QPoint(100, 50) },
        { "title bar above the top", QRect(100, -10, 800, 600), { left }, QPoint(100, 0) },
        { "half above the top", QRect(-50, -300, 800, 600), { left }, QPoint(-50, 0) },
        { "title bar below the bottom", QRect(100, 1010, 800, 600), { left }, QPoint(100, 1004) },
        { "onto the screen it covers most", QRect(1400, 100, 800, 600), { left, right }, QPoint(1400, 200) },
        { "title bar on the screen above", QRect(100, -300, 800, 600), { above, left }, QPoint(100, -300) },
        { "title bar split across screens", QRect(100, -10, 800, 600), { left, right }, QPoint(100, 0) },
        { "beside every screen", QRect(-2000, -900, 800, 600), { left }, QPoint(0, 0) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(frameCornerShowingTitleBar(c.frame, 20, c.screens), c.corner) << c.what;
    // The same frame moves to row 0 when the bar has 20 rows.
    EXPECT_EQ(frameCornerShowingTitleBar(QRect(100, -10, 800, 600), 0, { left }), QPoint(100, -10))
        << "no rows to keep";
}

} // namespace
