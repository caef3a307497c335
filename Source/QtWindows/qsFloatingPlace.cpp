// Chooses the place of a floating tool window among the windows already shown.
#include "qsFloatingPlace.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// Windows that overlap no other floating window keep this much apart.
constexpr int kFloatingGap = 20;

bool overlapsAny(const QRect& frame, const QVector<QRect>& others)
{
    for (const QRect& other : others)
        if (frame.intersects(other))
            return true;
    return false;
}

// How many of the others the frame would hide wholly, or open on top of the
// corner of, where the two read as one window.
int coveredCount(const QRect& frame, const QVector<QRect>& others)
{
    int covered = 0;
    for (const QRect& other : others) {
        const QPoint apart = other.topLeft() - frame.topLeft();
        if (frame.contains(other) || (std::abs(apart.x()) < kFloatingGap && std::abs(apart.y()) < kFloatingGap))
            ++covered;
    }
    return covered;
}

// The tops of the rows over the view a floating window may take: the usual
// row, then the row just below each floating window, top down.
QVector<int> rowTops(const QRect& usual, const QRect& view, const QVector<QRect>& floating)
{
    QVector<int> tops { usual.top() };
    for (const QRect& other : floating) {
        const int top = other.bottom() + 1 + kFloatingGap;
        if (top > usual.top() && top + usual.height() <= view.bottom() + 1)
            tops.append(top);
    }
    std::sort(tops.begin(), tops.end());
    tops.erase(std::unique(tops.begin(), tops.end()), tops.end());
    return tops;
}

// Where the search across the view starts: at the chosen side, or with the
// window centred over the view.
int firstLeft(OpenWindowsChoice choice, const QRect& view, int width)
{
    switch (choice) {
    case OpenWindowsChoice::FloatingLeft:
        return view.left() + kFloatingGap;
    case OpenWindowsChoice::FloatingRight:
        return view.right() + 1 - width - kFloatingGap;
    default:
        return view.center().x() - width / 2;
    }
}

// The signed numbers of steps from `first` in the order the places across
// are tried: towards the other side from the chosen one, or from the centre
// out to both sides in turn. Only steps whose place first + steps * stride
// lies within [lowest, highest] are listed.
QVector<int> stepsAcross(OpenWindowsChoice choice, int first, int stride, int lowest, int highest)
{
    const bool rightwards = choice != OpenWindowsChoice::FloatingRight;
    const bool leftwards = choice != OpenWindowsChoice::FloatingLeft;
    QVector<int> steps;
    for (int n = 0;; ++n) {
        const int right = first + n * stride;
        const int left = first - n * stride;
        const bool rightOpen = rightwards && right <= highest;
        const bool leftOpen = leftwards && left >= lowest;
        if (!rightOpen && !leftOpen)
            return steps;
        if (rightOpen && right >= lowest)
            steps.append(n);
        if (leftOpen && left <= highest && (n > 0 || !rightwards))
            steps.append(-n);
    }
}

// With no free place left, windows cascade down and across from the first
// place, each leaving the corners of those under it in sight; a cascade that
// reaches the view's bottom goes on from the view's top one step further
// across, so a tall window does not settle over another while a place that
// covers none is left.
QPoint cascadedPlace(OpenWindowsChoice choice, const QRect& first, const QRect& view, const QVector<QRect>& floating)
{
    QPoint fewestPlace = first.topLeft();
    int fewest = std::numeric_limits<int>::max();
    int depth = 0;
    int top = first.top();
    for (int steps : stepsAcross(choice, first.left(), kFloatingGap, view.left(), view.right() + 1 - first.width())) {
        for (; depth < std::abs(steps); ++depth) {
            top += kFloatingGap;
            if (top + first.height() > view.bottom() + 1)
                top = view.top() + kFloatingGap;
        }
        const QRect tried(QPoint(first.left() + steps * kFloatingGap, top), first.size());
        const int covered = coveredCount(tried, floating);
        if (covered == 0)
            return tried.topLeft();
        if (covered < fewest) {
            fewest = covered;
            fewestPlace = tried.topLeft();
        }
    }
    return fewestPlace;
}

} // namespace

QPoint usualFloatingPlace(
    OpenWindowsChoice choice, const QPoint& mainCorner, const QSize& mainSize, const QSize& windowSize)
{
    const int x = mainCorner.x();
    const int y = mainCorner.y();
    switch (choice) {
    case OpenWindowsChoice::FloatingLeft:
        return QPoint(x + 20, y + 60);
    case OpenWindowsChoice::FloatingRight:
        return QPoint(x + mainSize.width() - windowSize.width() - 20, y + 60);
    default:
        return QPoint((x + (x + mainSize.width() - windowSize.width())) / 2,
            (2 * y - windowSize.height() + mainSize.height()) / 2);
    }
}

QPoint freeFloatingPlace(OpenWindowsChoice choice, const QRect& usual, const QRect& view, const QVector<QRect>& docked,
    const QVector<QRect>& floating)
{
    if (!overlapsAny(usual, docked) && !overlapsAny(usual, floating))
        return usual.topLeft();
    const int first = firstLeft(choice, view, usual.width());
    const int stride = usual.width() + kFloatingGap;
    const QVector<int> across = stepsAcross(
        choice, first, stride, view.left() + kFloatingGap, view.right() + 1 - usual.width() - kFloatingGap);
    for (int top : rowTops(usual, view, floating)) {
        for (int steps : across) {
            const QRect tried(QPoint(first + steps * stride, top), usual.size());
            if (!overlapsAny(tried, docked) && !overlapsAny(tried, floating))
                return tried.topLeft();
        }
    }
    return cascadedPlace(choice, QRect(QPoint(first, usual.top()), usual.size()), view, floating);
}
