// Chooses the place of a floating tool window among the windows already shown.
#include "qsFloatingPlace.h"

#include <QRegion>

#include <algorithm>
#include <limits>

namespace {

// Windows that overlap no other floating window keep this much apart, and
// a cascade steps this far across.
constexpr int kFloatingGap = 20;

bool overlapsAny(const QRect& frame, const QVector<QRect>& others)
{
    for (const QRect& other : others)
        if (frame.intersects(other))
            return true;
    return false;
}

// The tops of the rows over the view a floating window may take: the usual
// row, then the row just below each floating window, top down.
QVector<int> rowTops(const QRect& usual, const QRect& view, const QVector<FloatingFrame>& floating)
{
    QVector<int> tops { usual.top() };
    for (const FloatingFrame& other : floating) {
        const int top = other.frame.bottom() + 1 + kFloatingGap;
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

// The floating windows as a user sees them: the part of each one's title
// bar and of its content the windows opened after it leave in sight.
struct SeenFloating {
    QRegion titleShown;
    int titleArea = 0;
    QRegion contentShown;
};

QVector<SeenFloating> seenFloating(const QVector<FloatingFrame>& floating)
{
    QVector<SeenFloating> seen;
    for (int i = 0; i < floating.size(); ++i) {
        const QRect titleBar = floating[i].titleBar();
        QRegion title(titleBar);
        QRegion content(floating[i].content());
        for (int later = i + 1; later < floating.size(); ++later) {
            title -= floating[later].frame;
            content -= floating[later].frame;
        }
        seen.append({ title, titleBar.width() * titleBar.height(), content });
    }
    return seen;
}

// A title bar at least half in sight still names its window and can be
// dragged.
bool titleInSight(const QRegion& shown, int titleArea)
{
    return 2 * areaOf(shown) >= titleArea;
}

// How many windows the frame would hide more of than allowed: a title bar
// it would cover at all (or, with `halfTitles`, leave less than half in
// sight, or cover more of where less is in sight already), content in
// sight it would hide whole.
int coveredCount(const QRect& frame, const QVector<SeenFloating>& seen, bool halfTitles)
{
    int covered = 0;
    for (const SeenFloating& other : seen) {
        if (other.titleShown.intersects(frame)
            && (!halfTitles || !titleInSight(other.titleShown, other.titleArea)
                || !titleInSight(other.titleShown.subtracted(frame), other.titleArea)))
            ++covered;
        if (!other.contentShown.isEmpty() && other.contentShown.subtracted(frame).isEmpty())
            ++covered;
    }
    return covered;
}

// The tops a window overlapping others may take in the area, top down: the
// usual row's, just below each floating window's title bar (a cascade that
// shows it), and the row below each floating window. From the area's top,
// each leaves the window in the area, or at the area's top where it is
// taller.
QVector<int> overlappingTops(const QRect& usual, const QRect& area, const QVector<FloatingFrame>& floating)
{
    const int lowest = std::max(area.bottom() + 1, area.top() + usual.height()) - usual.height();
    QVector<int> tops;
    const auto add = [&](int top) {
        if (top >= area.top() && top <= lowest)
            tops.append(top);
    };
    add(usual.top());
    for (const FloatingFrame& other : floating) {
        add(other.frame.top() + other.titleHeight);
        add(other.frame.bottom() + 1 + kFloatingGap);
    }
    if (tops.isEmpty())
        tops.append(area.top());
    std::sort(tops.begin(), tops.end());
    tops.erase(std::unique(tops.begin(), tops.end()), tops.end());
    return tops;
}

// With no free place left, the first place that leaves every title bar
// whole and some of every window's content in sight; else the first that
// leaves at least half of every title bar; where every place hides more,
// the one that does so to the fewest. Places are tried top down and across
// from the chosen side, over the view's columns first and then, where a
// small screen leaves them too little room, anywhere on the screen beside
// the docked windows. Tall windows need more height than the view leaves
// below the others' title bars: the places reach down to the screen's
// bottom.
QPoint overlappingPlace(OpenWindowsChoice choice, const QRect& usual, const QRect& view, const QRect& screen,
    const QVector<QRect>& docked, const QVector<FloatingFrame>& floating)
{
    const QVector<SeenFloating> seen = seenFloating(floating);
    const QRect areas[] = { QRect(view.topLeft(), QPoint(view.right(), screen.bottom())), screen };
    QPoint fewestPlace(firstLeft(choice, view, usual.width()), usual.top());
    int fewest = std::numeric_limits<int>::max();
    for (bool halfTitles : { false, true })
        for (const QRect& area : areas) {
            const int first = firstLeft(choice, area, usual.width());
            const QVector<int> across = stepsAcross(
                choice, first, kFloatingGap, area.left(), std::max(area.right() + 1 - usual.width(), area.left()));
            for (int top : overlappingTops(usual, area, floating))
                for (int steps : across) {
                    const QRect tried(QPoint(first + steps * kFloatingGap, top), usual.size());
                    if (overlapsAny(tried, docked))
                        continue;
                    const int covered = coveredCount(tried, seen, halfTitles);
                    if (covered == 0)
                        return tried.topLeft();
                    if (halfTitles && covered < fewest) {
                        fewest = covered;
                        fewestPlace = tried.topLeft();
                    }
                }
        }
    return fewestPlace;
}

} // namespace

int areaOf(const QRegion& region)
{
    int pixels = 0;
    for (const QRect& part : region)
        pixels += part.width() * part.height();
    return pixels;
}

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

QPoint freeFloatingPlace(OpenWindowsChoice choice, const QRect& usual, const QRect& view, const QRect& screen,
    const QVector<QRect>& docked, const QVector<FloatingFrame>& floating)
{
    QVector<QRect> taken = docked;
    for (const FloatingFrame& other : floating)
        taken.append(other.frame);
    if (!overlapsAny(usual, taken))
        return usual.topLeft();
    const int first = firstLeft(choice, view, usual.width());
    const int stride = usual.width() + kFloatingGap;
    const QVector<int> across = stepsAcross(
        choice, first, stride, view.left() + kFloatingGap, view.right() + 1 - usual.width() - kFloatingGap);
    for (int top : rowTops(usual, view, floating)) {
        for (int steps : across) {
            const QRect tried(QPoint(first + steps * stride, top), usual.size());
            if (!overlapsAny(tried, taken))
                return tried.topLeft();
        }
    }
    return overlappingPlace(choice, usual, view, screen, docked, floating);
}
