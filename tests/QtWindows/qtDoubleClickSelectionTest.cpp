// A double click in the view through the X server, as a hand gives it: its
// first click selects what it hits, and the double click then runs its
// bound command (the selection's loop) on that.
#include "ScreenUser.h"
#include "ShippedBindings.h"
#include "WindowPatience.h"

#include "scenecore/CommandIds.h"

#include <QDeadlineTimer>
#include <QEvent>
#include <QStatusBar>
#include <QTest>

namespace {

// Counts the double clicks a widget receives: the server hands on the
// clicks when a loaded machine gets to them, not by the next event pass.
class DoubleClicksSeen : public QObject {
public:
    explicit DoubleClicksSeen(QWidget& widget)
        : watched(widget)
    {
        watched.installEventFilter(this);
    }
    ~DoubleClicksSeen() override { watched.removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (object == &watched && event->type() == QEvent::MouseButtonDblClick)
            ++count;
        return false;
    }

private:
    QWidget& watched;
};

class DoubleClickInView : public ShippedBindings {
protected:
    // A point of the perspective pane well away from the cube in its middle.
    QPoint emptySpotInPerspective()
    {
        const int paneIndex = applyPerspectivePane();
        EXPECT_GE(paneIndex, 0);
        const PaneBounds pane = display().viewLayouts().current()->pane(std::max(paneIndex, 0))->bounds();
        return QPoint(pane.x0 + 12, viewport().height() - 1 - (pane.y1 - 12));
    }
    void doubleClickThroughServer(QPoint inViewport)
    {
        DoubleClicksSeen seen(viewport());
        hand.doubleClick(hand.areaOf(viewport().winId()).topLeft() + inViewport);
        // The filter sees the event just before the view handles it, and
        // the wait returns only after that handling.
        QDeadlineTimer patience(30000);
        while (seen.count == 0 && !patience.hasExpired())
            QTest::qWait(10);
        EXPECT_GT(seen.count, 0) << "the server delivered the double click";
    }
    QString statusLine() { return window.statusBar()->currentMessage(); }

    ScreenUser hand;
};

TEST_F(DoubleClickInView, OneThatHitsNothingKeepsTheSelectionAndSaysSo)
{
    ASSERT_TRUE(hand.ready());
    makeCubeAndClickAFace();
    const Face* clicked = selectedFaces()[0];

    doubleClickThroughServer(emptySpotInPerspective());
    static_cast<void>(
        QTest::qWaitFor([this] { return statusLine() == QStringLiteral("Nothing was hit: the selection is kept"); },
            kWindowPatienceMs));
    ASSERT_EQ(selectedFaces().count, 1) << "the selection before the double click stays";
    EXPECT_EQ(selectedFaces()[0], clicked);
    EXPECT_EQ(mode(), kFaceMode);
    EXPECT_EQ(statusLine(), QStringLiteral("Nothing was hit: the selection is kept"));
    controller().runCommand(commandNumber(Command::UndoSelection), String(), 0, 0, 0);
    EXPECT_TRUE(selectedFaces().isEmpty()) << "Undo Selection goes back past the click itself, not to the miss";
}

TEST_F(DoubleClickInView, OneOnAFaceSelectsTheWholePieceItLiesOn)
{
    ASSERT_TRUE(hand.ready());
    makeCubeAndClickAFace();
    const std::vector<VisibleFace> seen = facesSeenInPerspective(*shapes()[0]);
    ASSERT_FALSE(seen.empty());

    doubleClickThroughServer(seen[0].centre);
    static_cast<void>(QTest::qWaitFor([this] { return selectedFaces().count == 6; }, kWindowPatienceMs));
    EXPECT_EQ(selectedFaces().count, 6);
}

} // namespace
