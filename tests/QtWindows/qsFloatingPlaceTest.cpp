// Where floating windows opened one after another go over a view, from each
// side: free places across the rows first, then a cascade that leaves
// every window's title bar and some of its content in sight, without a
// window system.
#include "qsFloatingPlace.h"

#include <QRegion>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kTitleHeight = 27;

std::string describe(const QRect& r)
{
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + " at " + std::to_string(r.x()) + ","
        + std::to_string(r.y());
}

const struct {
    const char* what;
    OpenWindowsChoice choice;
} kSides[] = { { "left", OpenWindowsChoice::FloatingLeft }, { "centre", OpenWindowsChoice::FloatingCenter },
    { "right", OpenWindowsChoice::FloatingRight } };

// Many tall windows over a low view: the rows hold a few, the rest cascade,
// down to the screen's bottom where the view is too low, and each later one
// leaves every earlier one's title bar whole and some of its content in
// sight.
TEST(FloatingPlace, WindowsBeyondTheRowsCascadeFromEachSideWithEveryTitleBarInSight)
{
    const QPoint mainCorner(100, 100);
    const QSize mainSize(1100, 640);
    const QRect view(110, 160, 1080, 560);
    const QRect screen(0, 0, 1280, 1024);
    const QSize sizes[]
        = { { 200, 391 }, { 212, 391 }, { 200, 391 }, { 200, 271 }, { 200, 271 }, { 200, 271 }, { 265, 501 },
              { 238, 391 }, { 238, 391 }, { 278, 297 }, { 250, 420 }, { 200, 391 }, { 212, 391 }, { 200, 271 } };
    for (const auto& side : kSides) {
        QVector<FloatingFrame> floating;
        for (const QSize& size : sizes) {
            const QRect usual(usualFloatingPlace(side.choice, mainCorner, mainSize, size), size);
            floating.append({ QRect(freeFloatingPlace(side.choice, usual, view, screen, {}, floating), size), kTitleHeight });
            const QRect& placed = floating.back().frame;
            EXPECT_TRUE(screen.contains(placed) && placed.left() >= view.left() && placed.right() <= view.right())
                << side.what << ": " << describe(placed) << " leaves the view's columns or the screen";
        }
        for (int i = 0; i < floating.size(); ++i) {
            QRegion titleShown(floating[i].titleBar());
            QRegion contentShown(floating[i].content());
            for (int later = i + 1; later < floating.size(); ++later) {
                titleShown -= floating[later].frame;
                contentShown -= floating[later].frame;
            }
            EXPECT_GE(2 * areaOf(titleShown), areaOf(QRegion(floating[i].titleBar())))
                << side.what << ": less than half the title bar of " << describe(floating[i].frame) << " in sight";
            EXPECT_FALSE(contentShown.isEmpty()) << side.what << ": " << describe(floating[i].frame) << " is buried";
        }
    }
}

// A view as wide as two windows, already holding one window on each
// side: the cascade starts at the chosen side just below the title bars
// and steps towards the other, or out from the centre to both sides in
// turn, until a window's content stays in sight.
TEST(FloatingPlace, TheCascadeStepsAwayFromTheChosenSide)
{
    const QRect view(0, 0, 500, 400);
    const QSize size(200, 300);
    const QVector<FloatingFrame> floating = { { QRect(20, 20, 200, 300), 20 }, { QRect(280, 20, 200, 300), 20 } };
    const struct {
        OpenWindowsChoice choice;
        QPoint corner;
    } cases[] = { { OpenWindowsChoice::FloatingLeft, QPoint(40, 40) },
        { OpenWindowsChoice::FloatingRight, QPoint(260, 40) }, { OpenWindowsChoice::FloatingCenter, QPoint(149, 40) } };
    for (const auto& c : cases) {
        const QRect usual(QPoint(20, 20), size);
        EXPECT_EQ(freeFloatingPlace(c.choice, usual, view, view, {}, floating), c.corner) << int(c.choice);
    }
}

// Where every place covers another window's title bar, the window goes
// where it covers the fewest, not back to the first place tried.
TEST(FloatingPlace, WithNoFreePlaceTheWindowCoversTheFewest)
{
    const QRect view(0, 0, 240, 320);
    const QSize size(200, 300);
    // A title bar across the whole view, and two below it: the places 20
    // down cover the left one, and those further right the narrow right
    // one as well.
    const QVector<FloatingFrame> floating
        = { { QRect(0, 0, 240, 320), 20 }, { QRect(0, 20, 120, 300), 10 }, { QRect(225, 20, 15, 300), 10 } };
    const QRect usual(QPoint(20, 0), size);
    EXPECT_EQ(freeFloatingPlace(OpenWindowsChoice::FloatingLeft, usual, view, view, {}, floating), QPoint(20, 20));
}

} // namespace
