// A double click in the view through the X server, as a hand gives it: its
// first click selects what it hits, and the double click then runs its
// bound command (the selection's loop) on that.
#include "ScreenUser.h"
#include "ShippedBindings.h"

#include "scenecore/CommandIds.h"

#include <QStatusBar>

namespace {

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
        hand.doubleClick(hand.areaOf(viewport().winId()).topLeft() + inViewport);
        QApplication::processEvents();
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
    EXPECT_EQ(selectedFaces().count, 6);
}

} // namespace
