// The menu bar's menus under the X server's pointer and keys: Escape closes
// the open menu and leaves the bar ready for the next click, and Left and
// Right move from one bar menu to its neighbour, round the ends.
#include "ScreenUser.h"
#include "ShippedWindowTest.h"
#include "WindowPatience.h"
#include "qsCustomMenu.h"
#include "qsCustomMenuBar.h"

#include <X11/keysym.h>

namespace {

class MenuKeys : public ShippedWindowTest {
protected:
    qsCustomMenuBarItem* title(int index) const { return window.customMenuBar().titles()[index]; }
    int titleCount() const { return window.customMenuBar().titles().count; }
    void clickTitle(int index) { user.click(title(index)->mapToGlobal(title(index)->rect().center())); }
    // The one title whose menu shows, -1 for none or several.
    int openTitle() const
    {
        int open = -1;
        for (int i = 0; i < titleCount(); ++i) {
            if (title(i)->menu()->isVisible()) {
                if (open != -1)
                    return -1;
                open = i;
            }
        }
        return open;
    }
    bool awaitOpen(int index)
    {
        return QTest::qWaitFor([this, index] { return openTitle() == index; }, kWindowPatienceMs);
    }

    ScreenUser user;
};

TEST_F(MenuKeys, EscapeClosesTheMenuAndTheNextClickOnATitleOpensIt)
{
    ASSERT_TRUE(user.ready());
    clickTitle(1);
    ASSERT_TRUE(awaitOpen(1));
    user.strike(XK_Escape);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !title(1)->menu()->isVisible(); }, kWindowPatienceMs));
    EXPECT_FALSE(title(1)->isOpen());
    clickTitle(1);
    EXPECT_TRUE(awaitOpen(1)) << "one click opens the menu again";
    user.strike(XK_Escape);
    clickTitle(2);
    EXPECT_TRUE(awaitOpen(2)) << "and so does a click on another title";
    user.strike(XK_Escape);
}

TEST_F(MenuKeys, LeftAndRightMoveAlongTheBarRoundItsEnds)
{
    ASSERT_TRUE(user.ready());
    ASSERT_GE(titleCount(), 3);
    const int last = titleCount() - 1;
    const struct {
        unsigned long key;
        int opens;
    } steps[] = {
        { XK_Right, 2 },
        { XK_Left, 1 },
        { XK_Left, 0 },
        { XK_Left, last },
        { XK_Right, 0 },
    };
    clickTitle(1);
    ASSERT_TRUE(awaitOpen(1));
    for (const auto& step : steps) {
        user.strike(step.key);
        EXPECT_TRUE(awaitOpen(step.opens)) << "expected title " << step.opens << ", open: " << openTitle();
    }
    user.strike(XK_Escape);
    EXPECT_TRUE(QTest::qWaitFor([this] { return openTitle() == -1 && !title(0)->isOpen(); }, kWindowPatienceMs));
}

} // namespace
