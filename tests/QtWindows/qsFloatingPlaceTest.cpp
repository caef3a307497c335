// Where floating windows opened one after another go over a view, from each
// side: free places across the rows first, then a cascade that leaves every
// window's corner in sight, without a window system.
#include "qsFloatingPlace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

std::string describe(const QRect& r)
{
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + " at " + std::to_string(r.x()) + ","
        + std::to_string(r.y());
}

bool opensOn(const QRect& later, const QRect& earlier)
{
    return std::abs(later.x() - earlier.x()) < 20 && std::abs(later.y() - earlier.y()) < 20;
}

const struct {
    const char* what;
    OpenWindowsChoice choice;
} kSides[] = { { "left", OpenWindowsChoice::FloatingLeft }, { "centre", OpenWindowsChoice::FloatingCenter },
    { "right", OpenWindowsChoice::FloatingRight } };

// Many tall windows over a low view: the rows hold a few, the rest cascade,
// and none hides an earlier one or opens on its corner.
TEST(FloatingPlace, WindowsBeyondTheRowsCascadeFromEachSideWithEveryCornerInSight)
{
    const QPoint mainCorner(100, 100);
    const QSize mainSize(1100, 640);
    const QRect view(110, 160, 1080, 560);
    const QSize sizes[]
        = { { 200, 391 }, { 212, 391 }, { 200, 391 }, { 200, 271 }, { 200, 271 }, { 200, 271 }, { 265, 501 },
              { 238, 391 }, { 238, 391 }, { 278, 297 }, { 250, 420 }, { 200, 391 }, { 212, 391 }, { 200, 271 } };
    for (const auto& side : kSides) {
        QVector<QRect> floating;
        for (const QSize& size : sizes) {
            const QRect usual(usualFloatingPlace(side.choice, mainCorner, mainSize, size), size);
            const QRect placed(freeFloatingPlace(side.choice, usual, view, {}, floating), size);
            EXPECT_TRUE(view.contains(placed)) << side.what << ": " << describe(placed) << " leaves the view";
            for (const QRect& earlier : floating) {
                EXPECT_FALSE(placed.contains(earlier))
                    << side.what << ": " << describe(placed) << " hides " << describe(earlier);
                EXPECT_FALSE(opensOn(placed, earlier))
                    << side.what << ": " << describe(placed) << " opens on " << describe(earlier);
            }
            floating.append(placed);
        }
    }
}

// A view as wide as two windows, already holding one window on each
// side: the cascade starts at the chosen side and steps towards the other,
// or out from the centre to both sides in turn.
TEST(FloatingPlace, TheCascadeStepsAwayFromTheChosenSide)
{
    const QRect view(0, 0, 500, 400);
    const QSize size(200, 300);
    const QVector<QRect> floating = { QRect(20, 20, 200, 300), QRect(280, 20, 200, 300) };
    const struct {
        OpenWindowsChoice choice;
        QPoint corner;
    } cases[] = { { OpenWindowsChoice::FloatingLeft, QPoint(40, 40) },
        { OpenWindowsChoice::FloatingRight, QPoint(260, 40) }, { OpenWindowsChoice::FloatingCenter, QPoint(149, 20) } };
    for (const auto& c : cases) {
        const QRect usual(QPoint(20, 20), size);
        EXPECT_EQ(freeFloatingPlace(c.choice, usual, view, {}, floating), c.corner) << int(c.choice);
    }
}

// Where every place of the cascade covers another window, the window goes
// where it covers the fewest, not back to the first place over another.
TEST(FloatingPlace, WithNoFreePlaceTheWindowCoversTheFewest)
{
    const QRect view(0, 0, 260, 400);
    const QSize size(200, 300);
    // Each of the three places the view holds has windows at its corner,
    // the middle one the fewest.
    const QVector<QRect> floating = { QRect(20, 20, 200, 300), QRect(20, 20, 200, 300), QRect(40, 40, 200, 300),
        QRect(60, 60, 200, 300), QRect(60, 60, 200, 300) };
    const QRect usual(QPoint(20, 20), size);
    EXPECT_EQ(freeFloatingPlace(OpenWindowsChoice::FloatingLeft, usual, view, {}, floating), QPoint(40, 40));
}

} // namespace
