// Keys held down at the X server, whose auto-repeat sends a held key again
// and again: the command bound to a key runs once however long it is held,
// on every road a key takes to a command.
#include "ModalScript.h"
#include "ScreenUser.h"
#include "ShippedBindings.h"
#include "WindowPatience.h"
#include "qsCustomMenu.h"
#include "qsCustomMenuBar.h"

#include "scenecore/SceneApplicationManager.h"

#include <X11/keysym.h>

namespace {

constexpr int kHoldMs = 1500;

class HeldKeys : public ShippedBindings {
protected:
    // The X pointer rests on the viewport's corner, where it hovers nothing,
    // so the server's keys go to this window.
    void pointerOnViewport() { user.moveTo(viewport().mapToGlobal(QPoint(5, 5))); }

    ScreenUser user;
};

struct HeldViewKey {
    const char* name;
    std::vector<unsigned long> keys;
    int facesAfter;
};

class HeldViewKeys : public HeldKeys, public ::testing::WithParamInterface<HeldViewKey> {
};

// A cube with one face clicked; the key held, then Return ends any tool.
TEST_P(HeldViewKeys, RunOnceOnTheClickedFace)
{
    ASSERT_TRUE(user.ready());
    makeCubeAndClickAFace();
    pointerOnViewport();
    user.hold(GetParam().keys, kHoldMs);
    user.strike(XK_Return);
    QTest::qWait(100);
    EXPECT_EQ(shapes()[0]->faces.count, GetParam().facesAfter);
}

const HeldViewKey kHeldViewKeys[] = {
    { "AltEExtrudes", { XK_Alt_L, XK_e }, 10 },
    { "DeleteDeletes", { XK_Delete }, 5 },
};

INSTANTIATE_TEST_SUITE_P(Keys, HeldViewKeys, ::testing::ValuesIn(kHeldViewKeys),
    [](const ::testing::TestParamInfo<HeldViewKey>& info) { return std::string(info.param.name); });

// A key held over a menu entry binds it once; a repeat would ask whether to
// take the binding away again.
TEST_F(HeldKeys, AKeyHeldOverAMenuEntryBindsItOnce)
{
    ASSERT_TRUE(user.ready());
    qsCustomMenuBarItem* title = window.customMenuBar().titles()[0];
    user.click(title->mapToGlobal(title->rect().center()));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(title->menu(), kWindowPatienceMs));
    user.moveTo(title->menu()->mapToGlobal(QPoint(30, 10)));
    ASSERT_TRUE(QTest::qWaitFor([title] { return title->menu()->highlightedCell() >= 0; }, kWindowPatienceMs));
    ModalScript answerNo(QStringLiteral("No"), ModalScript::EveryDialog);
    answerNo.arm();
    user.hold({ XK_F12 }, kHoldMs);
    QTest::qWait(100);
    EXPECT_FALSE(answerNo.answered()) << answerNo.shownText().toStdString();
    EXPECT_NE(controller().applicationManager().bindings().commandForKey(Qt::Key_F12, 0), -1)
        << "F12 is bound to the entry";
    window.customMenuBar().setOpenItem(nullptr, false);
}

} // namespace
