// Where floating windows opened one after another go over a view, from each
// side: free places across the rows first, then a cascade that leaves
// every window's title bar and some of its content in sight, without a
// window system.
#include "RectDescription.h"
#include "qsFloatingPlace.h"

#include <QRegion>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kTitleHeight = 27;

const struct {
    const char* what;
    OpenWindowsChoice choice;
} kSides[] = { { "left", OpenWindowsChoice::FloatingLeft }, { "centre", OpenWindowsChoice::FloatingCenter },
    { "right", OpenWindowsChoice::FloatingRight } };

// The windows of the sizes opened in turn from the side over the main
// window, none docked.
QVector<FloatingFrame> openedInTurn(OpenWindowsChoice choice, const QPoint& mainCorner, const QSize& mainSize,
    const QRect& view, const QRect& screen, const QVector<QSize>& sizes)
{
    QVector<FloatingFrame> floating;
    for (const QSize& size : sizes) {
        const QRect usual(usualFloatingPlace(choice, mainCorner, mainSize, size), size);
        floating.append({ QRect(freeFloatingPlace(choice, usual, view, screen, {}, floating), size), kTitleHeight });
    }
    return floating;
}

// However the later windows lie over the earlier, each keeps at least half
// its title bar and some of its content in sight, on the screen.
void expectEachInSight(const QVector<FloatingFrame>& floating, const QRect& screen, const char* what)
{
    for (int i = 0; i < floating.size(); ++i) {
        EXPECT_TRUE(screen.contains(floating[i].frame)) << what << ": " << describe(floating[i].frame) << " leaves the screen";
        QRegion titleShown(floating[i].titleBar());
        QRegion contentShown(floating[i].content());
        for (int later = i + 1; later < floating.size(); ++later) {
            titleShown -= floating[later].frame;
            contentShown -= floating[later].frame;
        }
        EXPECT_GE(2 * areaOf(titleShown), areaOf(QRegion(floating[i].titleBar())))
            << what << ": less than half the title bar of " << describe(floating[i].frame) << " in sight";
        EXPECT_FALSE(contentShown.isEmpty()) << what << ": " << describe(floating[i].frame) << " is buried";
    }
}

// Many tall windows over a low view: the rows hold a few, the rest cascade,
// down to the screen's bottom where the view is too low, over the view's
// columns alone.
TEST(FloatingPlace, WindowsBeyondTheRowsCascadeFromEachSideWithEveryTitleBarInSight)
{
    const QRect view(110, 160, 1080, 560);
    const QRect screen(0, 0, 1280, 1024);
    const QVector<QSize> sizes
        = { { 200, 391 }, { 212, 391 }, { 200, 391 }, { 200, 271 }, { 200, 271 }, { 200, 271 }, { 265, 501 },
              { 238, 391 }, { 238, 391 }, { 278, 297 }, { 250, 420 }, { 200, 391 }, { 212, 391 }, { 200, 271 } };
    for (const auto& side : kSides) {
        const QVector<FloatingFrame> floating
            = openedInTurn(side.choice, QPoint(100, 100), QSize(1100, 640), view, screen, sizes);
        for (const FloatingFrame& placed : floating)
            EXPECT_TRUE(placed.frame.left() >= view.left() && placed.frame.right() <= view.right())
                << side.what << ": " << describe(placed.frame) << " leaves the view's columns";
        expectEachInSight(floating, screen, side.what);
    }
}

// On a small screen the view under the main window, as it first opens,
// holds too few of them: once every place over it would hide more than
// half a title bar, the windows go elsewhere on the screen.
TEST(FloatingPlace, OnASmallScreenWindowsLeaveTheViewBeforeHidingHalfATitleBar)
{
    // The Editors/Options menu's windows in the order it lists them.
    const QVector<QSize> sizes = { { 200, 271 }, { 200, 271 }, { 200, 271 }, { 238, 271 }, { 238, 271 }, { 200, 391 },
        { 212, 391 }, { 200, 391 }, { 305, 271 }, { 343, 469 }, { 265, 501 }, { 238, 391 }, { 238, 391 },
        { 278, 297 } };
    const struct {
        const char* what;
        QPoint mainCorner;
        QSize mainSize;
        QRect view;
        QRect screen;
    } screens[] = { { "1024x768", { 127, 83 }, { 766, 575 }, { 129, 134, 766, 520 }, { 0, 0, 1024, 768 } },
        { "800x1280", { 41, 147 }, { 714, 959 }, { 43, 198, 714, 904 }, { 0, 0, 800, 1280 } } };
    for (const auto& small : screens)
        for (const auto& side : kSides) {
            const std::string what = std::string(small.what) + " " + side.what;
            expectEachInSight(
                openedInTurn(side.choice, small.mainCorner, small.mainSize, small.view, small.screen, sizes),
                small.screen, what.c_str());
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
