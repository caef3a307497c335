/*
 * Keeps the on-screen button pages and turns pointer input over them into commands or moves. Input
 * arrives in framebuffer pixels, is brought to interface pixels and looked up in a hit grid, which
 * has to be rebuilt whenever pages, positions, visibility or the window size change. The button
 * found is remembered from press to release, and code that destroys its page clears that pointer.
 * Pressed looks are not pushed to buttons: bindStates gives them addresses of live state, which
 * draw reads anew each frame.
 */
#include "display/OnScreenButtons.h"

#include "display/ButtonPage.h"
#include "display/OverlayButton.h"
#include "display/SceneDisplayManager.h"
#include "display/ViewLayouts.h"
#include "display/ViewportLayout.h"
#include "prefs/SettingsGroupIds.h"
#include "prefs/ViewportCodes.h"
#include "scenecore/CommandIds.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "tools/ManipulationContext.h"
#include "tools/SceneToolManager.h"
#include "tools/Snapping.h"

#include <GL/gl.h>

#include <cmath>
#include <utility>

namespace {

// A release this far (in interface pixels) from its press counts as the end
// of a hold.
constexpr int kButtonHoldDistance = 5;

// The commands that show one value of a shared state, in the order of
// their values from 0.
const Command kSelectionModeButtons[] = { Command::VertexSelectionMode, Command::EdgeSelectionMode,
    Command::FaceSelectionMode, Command::MultiSelectionMode, Command::ObjectSelectionMode };
const Command kSnappingButtons[]
    = { Command::NoSnapping, Command::GridSnapping, Command::ComponentSnapping, Command::SurfaceSnapping };
const Command kRegionStyleButtons[]
    = { Command::AreaStyleSelection, Command::PaintStyleSelection, Command::LassoStyleSelection };
const Command kManipulatorButtons[] = { Command::MoveManipulatorTool, Command::ScaleManipulatorTool,
    Command::RotateManipulatorTool, Command::UniversalManipulatorTool, Command::SnapManipulatorTool,
    Command::NoManipulatorTool, Command::MultiManipulatorTool };
// Compared with the number of the current view layout, which draw copies into shownLayoutNumber.
const Command kLayoutButtons[] = { Command::SingleViewLayout, Command::FourViewLayout, Command::VerticalSplitLayout,
    Command::HorizontalSplitLayout, Command::ThreeViewLayoutRight, Command::ThreeViewLayoutLeft };
// Compared with currentPageIndex, so ButtonPage1 stands for index 0; the index -1 of "no current
// page" matches none of them.
const Command kPageButtons[] = { Command::ButtonPage1, Command::ButtonPage2, Command::ButtonPage3, Command::ButtonPage4,
    Command::ButtonPage5, Command::ButtonPage6, Command::ButtonPage7, Command::ButtonPage8, Command::ButtonPage9 };
const Command kOrientationButtons[] = { Command::AutoOrientManipStandard, Command::AutoOrientManipToWorld,
    Command::AutoOrientManipToObject, Command::AutoOrientManipToNormal, Command::AutoOrientManipOff };

// Binds the button when its command is one of the list: it shows pressed
// while the state holds the command's place in the list.
template <int N> bool bindToPlace(OverlayButton& button, const Command (&commands)[N], const int* state)
{
    // Command::FaceSelectionMode sits at place 2 of its list, so its button shows pressed while
    // *state is 2. Reordering a list therefore changes which button lights up.
    for (int value = 0; value < N; ++value)
        if (button.commandId == commandNumber(commands[value])) {
            button.bindValue(state, value);
            return true;
        }
    // The button's binding is untouched here, so the caller can go on to the next list.
    return false;
}

// The anchor that keeps a dragged button where the user puts it; the
// button stays where it was shown as its anchor changes.
int fixedAnchorOf(int type)
{
    // The automatic side anchors become the middle of that side and the automatic corners the
    // plain corner. A type that is already fixed comes back unchanged, which tells drag that no
    // conversion is needed.
    switch (type) {
    case kAnchorAutoLeft:
        return kAnchorMiddleLeft;
    case kAnchorAutoRight:
        return kAnchorMiddleRight;
    case kAnchorAutoTop:
        return kAnchorTopMiddle;
    case kAnchorAutoBottom:
        return kAnchorBottomMiddle;
    case kAnchorAutoTopLeft:
        return kAnchorTopLeft;
    case kAnchorAutoTopRight:
        return kAnchorTopRight;
    default:
        return type;
    }
}

} // namespace

OnScreenButtons::~OnScreenButtons()
{
    for (ButtonPage* page : pageList)
        delete page;
}

// Also false while there is no manager table. A button found through buttonAt thus implies a
// table, which press relies on when it dereferences it.
bool OnScreenButtons::shown() const
{
    const ManagerTable* table = display.managerTable();
    return table && applicationManagerOf(*table).preferences().prefBool(SettingsGroup::Display, "Show Buttons");
}

void OnScreenButtons::addPage(ButtonPage* page)
{
    if (pageList.contains(page))
        return;
    pageList.append(page);
    if (pageList.count == 1)
        setCurrent(page);
}

// Binding comes before the grid update, and both run over every page, not just the one that gained
// the button.
void OnScreenButtons::addButton(OverlayButton* button, ButtonPage* page)
{
    if (!page)
        page = currentPage;
    if (!page) {
        page = new ButtonPage(String("New Button Page"));
        addPage(page);
    }
    page->addButton(button);
    bindStates();
    updateHitGrid();
}

// The index is looked up again even if the page stays the same, because callers use this after the
// list has changed. For null nothing is appended and the index becomes -1.
void OnScreenButtons::setCurrent(ButtonPage* page)
{
    if (page)
        pageList.appendUnique(page);
    currentPage = page;
    currentPageIndex = pageList.indexOf(page);
    updateHitGrid();
    display.requestRedraw();
}

void OnScreenButtons::step(int direction)
{
    const int n = pageList.count;
    if (n < 2 || !currentPage)
        return;
    // Adding n before subtracting keeps the remainder from going negative: with three pages,
    // stepping back from 0 gives (3 + 0 - 1) % 3 = 2, and stepping on from 2 gives 3 % 3 = 0.
    const int a = currentPageIndex;
    setCurrent(pageList[direction < 0 ? (n + a - 1) % n : (a + 1) % n]);
}

void OnScreenButtons::show(int index)
{
    if (pageList.isValidIndex(index))
        setCurrent(pageList[index]);
}

// A page that is not in the list is ignored, whether it was to be replaced or deleted.
void OnScreenButtons::replaceOrDelete(ButtonPage* page, const ButtonPage* other)
{
    if (!pageList.contains(page))
        return;
    if (other) {
        page->copyFrom(*other);
        // The page's buttons now come from the other page, so they are linked to their states
        // again.
        bindStates();
    } else {
        // The last page stays. This also guarantees that pageList[0] exists after the removal
        // below.
        if (pageList.count < 2)
            return;
        const bool wasCurrent = page == currentPage;
        pageList.removeFirst(page);
        // Has to happen while the page still exists, since its button list is searched; otherwise
        // a later drag or release would reach a destroyed button.
        if (pressedButton && page->buttons.contains(pressedButton))
            pressedButton = nullptr;
        delete page;
        // Called even when another page was current, as the removal may have shifted its index. It
        // also refreshes the grid and asks for the redraw, hence the early return.
        setCurrent(wasCurrent ? pageList[0] : currentPage);
        return;
    }
    updateHitGrid();
    display.requestRedraw();
}

void OnScreenButtons::deleteAll()
{
    for (ButtonPage* page : pageList)
        delete page;
    pageList.clear();
    // Forgotten along with the pages, so a release that follows finds nothing to act on.
    pressedButton = nullptr;
    setCurrent(nullptr);
}

void OnScreenButtons::swap(int i, int j)
{
    if (!pageList.isValidIndex(i) || !pageList.isValidIndex(j))
        return;
    std::swap(pageList[i], pageList[j]);
    // The same page stays current but may have changed places, so its index follows it; the page
    // buttons read that index.
    currentPageIndex = pageList.indexOf(currentPage);
    updateHitGrid();
    display.requestRedraw();
}

int OnScreenButtons::inInterfacePixels(int framebufferPixels) const
{
    // Rounds down rather than towards zero: at a ratio of 2, pixel 101 gives 50, while -1 gives -1
    // and so stays outside the window instead of landing on 0.
    return int(std::floor(framebufferPixels / display.pixelRatio()));
}

// The pages are laid out even while the buttons are hidden. The grid is cleared before the early
// return, so a hidden or missing page leaves no buttons to hit.
void OnScreenButtons::updateHitGrid()
{
    const int width = inInterfacePixels(display.windowWidth());
    const int height = inInterfacePixels(display.windowHeight());
    for (ButtonPage* page : pageList)
        page->layout(width, height);
    hitGrid.clear();
    if (!currentPage || !shown())
        return;
    hitGrid.fill(*currentPage, width, height, true);
    for (const ButtonPage* page : pageList)
        if (page != currentPage && page->persistent)
            hitGrid.fill(*page, width, height, false);
}
// The buttons get addresses, not values, so the bound variables must outlive the bindings. Call
// this again after buttons are added or replaced; without a manager table it does nothing.
void OnScreenButtons::bindStates()
{
    if (!display.managerTable())
        return;
    const ManagerTable& table = *display.managerTable();
    SceneApplicationManager& application = applicationManagerOf(table);
    SceneToolManager& tools = toolManagerOf(table);
    const struct {
        Command command;
        const bool* flag;
    } flags[] = {
        { Command::WalkthroughModeToggle, display.walkthroughModeAddress() },
        { Command::ManipulatorEditModeToggle, &manipulatorEditMode },
        { Command::LockSceneLightingToCamera,
            application.preferences().prefBoolAddress(SettingsGroup::LightOptions, "Lock Lights To Camera") },
        { Command::EnableManipRepositioningToggle, &manipulatorRepositioning },
        { Command::ShowManipulatorToggle,
            application.preferences().prefBoolAddress(SettingsGroup::Display, "Show Manipulators") },
        { Command::ShowWorkGridsToggle,
            application.preferences().prefBoolAddress(SettingsGroup::Display, "Show Grids") },
        { Command::ShowButtonsToggle,
            application.preferences().prefBoolAddress(SettingsGroup::Display, "Show Buttons") },
        { Command::ShowViewportImagesToggle,
            application.preferences().prefBoolAddress(SettingsGroup::Display, "Show Viewport Images") },
        { Command::SoftSelectionToggle,
            application.preferences().prefBoolAddress(SettingsGroup::SoftSelection, "Enabled") },
        { Command::UseSceneLightsToggle,
            application.preferences().prefBoolAddress(SettingsGroup::LightOptions, "Use Custom Lights") },
        { Command::ShowLightsToggle,
            application.preferences().prefBoolAddress(SettingsGroup::LightOptions, "Show Lights") },
        { Command::LiveUVUnwrappingToggle, &liveUvUnwrapping },
    };
    const int* selectionMode = selectionManagerOf(table).selectionModeAddress();
    const int* regionStyle
        = application.preferences().prefIntAddress(SettingsGroup::SelectionStyleOptions, "Selection Style");
    const int* orientation = tools.manipulationContext().orientationModeAddress();
    for (ButtonPage* page : pageList) {
        for (OverlayButton* button : page->buttons) {
            // A preference whose address is null is skipped, leaving the button to show its own
            // press.
            for (const auto& entry : flags)
                if (entry.flag && button->commandId == commandNumber(entry.command))
                    button->bindFlag(entry.flag, true);
            // The chain stops at the first list holding the command, so a button gets at most one
            // value binding. The region style is tried only if its preference has an address.
            bindToPlace(*button, kSelectionModeButtons, selectionMode)
                || bindToPlace(*button, kSnappingButtons, &snappingMode)
                || (regionStyle && bindToPlace(*button, kRegionStyleButtons, regionStyle))
                || bindToPlace(*button, kManipulatorButtons, tools.manipulatorKindAddress())
                || bindToPlace(*button, kLayoutButtons, &shownLayoutNumber)
                || bindToPlace(*button, kPageButtons, &currentPageIndex)
                || bindToPlace(*button, kOrientationButtons, orientation);
        }
    }
}

// Writes the same preference that shown() reads, so the grid update right after it empties or
// refills the grid to match.
void OnScreenButtons::toggleShown()
{
    bool* flag = applicationManagerOf(*display.managerTable())
                     .preferences()
                     .prefBoolAddress(SettingsGroup::Display, "Show Buttons");
    if (flag)
        *flag = !*flag;
    updateHitGrid();
    display.requestRedraw();
}

OverlayButton* OnScreenButtons::buttonAt(int x, int y) const
{
    return shown() ? hitGrid.buttonAt(inInterfacePixels(x), inInterfacePixels(y)) : nullptr;
}

// The pointer position is stored before the hit test, in interface pixels, as the starting point
// for drag.
ButtonPress OnScreenButtons::press(int x, int y, int button)
{
    dragX = inInterfacePixels(x);
    dragY = inInterfacePixels(y);
    OverlayButton* hit = buttonAt(x, y);
    if (!hit)
        return ButtonPress::Missed;
    if (draggingAllowed) {
        pressedButton = hit;
        return ButtonPress::StartedDrag;
    }
    // Other buttons reach the views: the button must not answer their release.
    if (button != viewportCode(ViewportButton::Left))
        return ButtonPress::Missed;
    // Set before the command runs, so that a command which deletes the pages can clear it. The
    // local pointer hit must not be used after the call for the same reason.
    pressedButton = hit;
    applicationManagerOf(*display.managerTable()).runCommand(hit->commandId, String(), kPhasePress, 0, 0);
    // The command may have rebuilt the pages.
    if (pressedButton)
        pressedButton->press();
    display.requestRedraw();
    return ButtonPress::Ran;
}

void OnScreenButtons::drag(int x, int y)
{
    if (!pressedButton)
        return;
    // An automatic anchor leaves the position to the page's layout, so the offsets would not hold.
    // The anchor is changed first, then the offsets are recomputed against it, and only then is
    // the movement added.
    const int fixed = fixedAnchorOf(pressedButton->anchorType);
    if (fixed != pressedButton->anchorType) {
        pressedButton->setAnchor(fixed);
        pressedButton->keepScreenPosition(
            inInterfacePixels(display.windowWidth()), inInterfacePixels(display.windowHeight()));
    }
    x = inInterfacePixels(x);
    y = inInterfacePixels(y);
    // Differences are taken between rounded positions, so rounding does not build up over many
    // small moves. At a ratio of 2, going from 100 to 107 moves the button from 50 to 53, by 3.
    pressedButton->offsetX += x - dragX;
    pressedButton->offsetY += y - dragY;
    dragX = x;
    dragY = y;
    updateHitGrid();
    display.requestRedraw();
}

// Clears the pressed button first and runs the command last; the button is not touched once the
// command has started, as that may destroy it.
bool OnScreenButtons::release(int x, int y, int fromX, int fromY, bool dragged)
{
    OverlayButton* released = pressedButton;
    pressedButton = nullptr;
    if (!released)
        return false;
    released->release();
    display.requestRedraw();
    // Both points are framebuffer pixels, so the hold distance is scaled to match. The release
    // must be strictly farther away than that distance.
    if (!dragged && std::hypot(x - fromX, y - fromY) > display.scaledPixels(kButtonHoldDistance))
        applicationManagerOf(*display.managerTable())
            .runCommand(released->commandId, String(), kPhaseReleaseHold, x, y);
    return true;
}

void OnScreenButtons::draw()
{
    if (!currentPage || !shown())
        return;
    // Has to be refreshed before updateShownImages, because the layout buttons compare themselves
    // with this variable through its address.
    shownLayoutNumber = display.viewLayouts().current()->number();
    // Laid out in interface pixels, each image pixel drawn as a square of
    // the ratio's size.
    const float ratio = display.pixelRatio();
    // The matrix scales only the raster position where an image starts; glDrawPixels ignores it
    // for the pixels, which is why glPixelZoom is set as well. Both are put back at the end, so
    // later drawing is unaffected.
    glPushMatrix();
    glScalef(ratio, ratio, 1);
    glPixelZoom(ratio, ratio);
    currentPage->updateShownImages();
    currentPage->draw();
    for (ButtonPage* page : pageList)
        if (page != currentPage && page->persistent) {
            page->updateShownImages();
            page->draw();
        }
    glPixelZoom(1, 1);
    glPopMatrix();
}
