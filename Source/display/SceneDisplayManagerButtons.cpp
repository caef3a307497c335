// The on-screen button pages: which page shows, the hit grid, the states
// the buttons show, and presses, drags and releases over them.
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

#include <cmath>
#include <utility>

namespace {

// A release this far from its press counts as the end of a hold.
constexpr double kButtonHoldDistance = 5;

// The commands that show one value of a shared state, in the order of
// their values from 0.
const Command kSelectionModeButtons[] = { Command::VertexSelectionMode, Command::EdgeSelectionMode,
    Command::FaceSelectionMode, Command::MultiSelectionMode, Command::ObjectSelectionMode };
// The places must match the values of snappingMode: 0 shows NoSnapping pressed and 2 shows
// ComponentSnapping. A command inserted in the middle would shift the values after it.
const Command kSnappingButtons[]
    = { Command::NoSnapping, Command::GridSnapping, Command::ComponentSnapping, Command::SurfaceSnapping };
const Command kRegionStyleButtons[]
    = { Command::AreaStyleSelection, Command::PaintStyleSelection, Command::LassoStyleSelection };
// NoManipulatorTool sits at 5, between real tools, because the place has to equal the manipulator
// kind and not a menu order.
const Command kManipulatorButtons[] = { Command::MoveManipulatorTool, Command::ScaleManipulatorTool,
    Command::RotateManipulatorTool, Command::UniversalManipulatorTool, Command::SnapManipulatorTool,
    Command::NoManipulatorTool, Command::MultiManipulatorTool };
// Compared with shownLayoutNumber, which drawButtonPages refreshes from the current layout, so a
// new layout needs its place here to equal its number.
const Command kLayoutButtons[] = { Command::SingleViewLayout, Command::FourViewLayout, Command::VerticalSplitLayout,
    Command::HorizontalSplitLayout, Command::ThreeViewLayoutRight, Command::ThreeViewLayoutLeft };
// Compared with currentPageIndex, which counts from 0: ButtonPage1 shows pressed at index 0. With
// ten pages, no button shows pressed while the tenth is current.
const Command kPageButtons[] = { Command::ButtonPage1, Command::ButtonPage2, Command::ButtonPage3, Command::ButtonPage4,
    Command::ButtonPage5, Command::ButtonPage6, Command::ButtonPage7, Command::ButtonPage8, Command::ButtonPage9 };
const Command kOrientationButtons[] = { Command::AutoOrientManipStandard, Command::AutoOrientManipToWorld,
    Command::AutoOrientManipToObject, Command::AutoOrientManipToNormal, Command::AutoOrientManipOff };

// Binds the button when its command is one of the list: it shows pressed
// while the state holds the command's place in the list.
template <int N> bool bindToPlace(OverlayButton& button, const Command (&commands)[N], const int* state)
{
    // Commands are compared by number, and the first match gives the value. For FaceSelectionMode
    // in the selection list the button is bound to 2.
    for (int value = 0; value < N; ++value)
        if (button.commandId == commandNumber(commands[value])) {
            button.bindValue(state, value);
            return true;
        }
    // False leaves the button untouched, which lets bindButtonStates try the next list.
    return false;
}

// The anchor that keeps a dragged button where the user puts it; the
// button stays where it was shown as its anchor changes.
int fixedAnchorOf(int type)
{
    // Only the automatic anchors change. A fixed anchor comes back as it is, and buttonDrag relies
    // on that equality to see that there is nothing to convert.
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

// Answers false while there is no manager table, so drawing and hit testing can run before the
// managers exist. The preference is read on each call and not cached.
bool SceneDisplayManager::buttonsShown() const
{
    return managerTable() && applicationManagerOf(*managerTable()).prefBool(SettingsGroup::Display, "Show Buttons");
}

// The manager takes over the page and deletes it later in replaceOrDeleteButtonPage or
// deleteAllButtonPages. Adding a listed page again does nothing, which keeps it from being deleted
// twice. The first page added becomes the current one.
void SceneDisplayManager::addButtonPage(ButtonPage* page)
{
    if (pages.contains(page))
        return;
    pages.append(page);
    if (pages.count == 1)
        setCurrentButtonPage(page);
}

// Without a page the button goes to the current page, and a page is made if there is none. A page
// passed in is not added to the list here, and binding and layout walk the list alone, so it
// should have gone through addButtonPage first.
void SceneDisplayManager::addButton(OverlayButton* button, ButtonPage* page)
{
    if (!page)
        page = currentPage;
    if (!page) {
        page = new ButtonPage(String("New Button Page"));
        addButtonPage(page);
    }
    page->addButton(button);
    // The new button has no state yet. Binding walks all the pages again, which leaves the older
    // buttons on the same states.
    bindButtonStates();
    updateButtonHitGrid();
}

void SceneDisplayManager::setCurrentButtonPage(ButtonPage* page)
{
    // An unlisted page is added before its index is looked up, so currentPageIndex refers to a
    // real place in the list. Null is accepted and means that no page is current.
    if (page)
        pages.appendUnique(page);
    currentPage = page;
    // The page buttons are bound to the address of this index, so they follow the change without
    // being bound again.
    currentPageIndex = pages.indexOf(page);
    updateButtonHitGrid();
    requestRedraw();
}

void SceneDisplayManager::stepButtonPage(int direction)
{
    const int n = pages.count;
    if (n < 2 || !currentPage)
        return;
    const int a = currentPageIndex;
    // Adding n before subtracting keeps the left side of the remainder from going negative. With
    // three pages, stepping back from 0 gives (3 + 0 - 1) % 3 = 2, and stepping on from 2 gives 3
    // % 3 = 0. A direction of 0 steps forward.
    setCurrentButtonPage(pages[direction < 0 ? (n + a - 1) % n : (a + 1) % n]);
}

void SceneDisplayManager::showButtonPage(int index)
{
    if (pages.isValidIndex(index))
        setCurrentButtonPage(pages[index]);
}

// With another page given, its contents replace those of the page, which keeps its place in the
// list. With null the page is deleted, unless it is the last one left. A page that is not in the
// list is ignored.
void SceneDisplayManager::replaceOrDeleteButtonPage(ButtonPage* page, const ButtonPage* other)
{
    if (!pages.contains(page))
        return;
    if (other) {
        page->copyFrom(*other);
        // The copied buttons have to be tied to this manager's states before they are drawn.
        bindButtonStates();
    } else {
        if (pages.count < 2)
            return;
        const bool wasCurrent = page == currentPage;
        pages.removeFirst(page);
        // The page's buttons go with it, so a press still held on one of them must be forgotten
        // first, or the release would reach a deleted button.
        if (pressedButton && page->buttons.contains(pressedButton))
            pressedButton = nullptr;
        delete page;
        // Setting the same current page again is not idle: its index may have moved. With the
        // third of three pages current, deleting the first takes the index from 2 to 1.
        setCurrentButtonPage(wasCurrent ? pages[0] : currentPage);
        return;
    }
    updateButtonHitGrid();
    requestRedraw();
}

void SceneDisplayManager::deleteAllButtonPages()
{
    for (ButtonPage* page : pages)
        delete page;
    // The list is emptied before the current page is set to null, because that call rebuilds the
    // hit grid and would otherwise lay out deleted pages.
    pages.clear();
    pressedButton = nullptr;
    setCurrentButtonPage(nullptr);
}

void SceneDisplayManager::swapButtonPages(int i, int j)
{
    if (!pages.isValidIndex(i) || !pages.isValidIndex(j))
        return;
    std::swap(pages[i], pages[j]);
    // The same page stays current, but its index may be one of the two swapped. Swapping 0 and 2
    // while page 0 is current makes the index 2.
    currentPageIndex = pages.indexOf(currentPage);
    updateButtonHitGrid();
    requestRedraw();
}

// Call this after any change to the pages, the button positions, the view size or the "Show
// Buttons" preference, since buttonAt reads the grid and not the buttons.
void SceneDisplayManager::updateButtonHitGrid()
{
    // Layout comes first because the grid is filled from the laid-out positions. Pages that are
    // not showing are laid out too, so they are in place when their turn comes.
    for (ButtonPage* page : pages)
        page->layout(width, height);
    // Emptied before the early return, so hidden buttons leave nothing behind to be hit.
    buttonHitGrid.clear();
    if (!currentPage || !buttonsShown())
        return;
    buttonHitGrid.fill(*currentPage, width, height, true);
    for (const ButtonPage* page : pages)
        if (page != currentPage && page->persistent)
            buttonHitGrid.fill(*page, width, height, false);
}

// Gives each button the address of the state it shows, so later changes of that state need no call
// here. New or copied buttons do. Without the manager table the buttons stay unbound.
void SceneDisplayManager::bindButtonStates()
{
    if (!managerTable())
        return;
    const ManagerTable& table = *managerTable();
    SceneApplicationManager& application = applicationManagerOf(table);
    SceneToolManager& tools = toolManagerOf(table);
    // On/off states, each shown pressed while its flag is true. A preference address can be null,
    // and the loop below skips such an entry.
    const struct {
        Command command;
        const bool* flag;
    } flags[] = {
        { Command::WalkthroughModeToggle, &walkthrough },
        { Command::ManipulatorEditModeToggle, &manipulatorEditMode },
        { Command::LockSceneLightingToCamera,
            application.prefBoolAddress(SettingsGroup::LightOptions, "Lock Lights To Camera") },
        { Command::EnableManipRepositioningToggle, &manipulatorRepositioning },
        { Command::ShowManipulatorToggle, application.prefBoolAddress(SettingsGroup::Display, "Show Manipulators") },
        { Command::ShowWorkGridsToggle, application.prefBoolAddress(SettingsGroup::Display, "Show Grids") },
        { Command::ShowButtonsToggle, application.prefBoolAddress(SettingsGroup::Display, "Show Buttons") },
        { Command::ShowViewportImagesToggle,
            application.prefBoolAddress(SettingsGroup::Display, "Show Viewport Images") },
        { Command::SoftSelectionToggle, application.prefBoolAddress(SettingsGroup::SoftSelection, "Enabled") },
        { Command::UseSceneLightsToggle,
            application.prefBoolAddress(SettingsGroup::LightOptions, "Use Custom Lights") },
        { Command::ShowLightsToggle, application.prefBoolAddress(SettingsGroup::LightOptions, "Show Lights") },
        { Command::LiveUVUnwrappingToggle, &liveUvUnwrapping },
    };
    const int* selectionMode = selectionManagerOf(table).selectionModeAddress();
    const int* regionStyle = application.prefIntAddress(SettingsGroup::SelectionStyleOptions, "Selection Style");
    const int* orientation = tools.manipulationContext().orientationModeAddress();
    for (ButtonPage* page : pages) {
        for (OverlayButton* button : page->buttons) {
            for (const auto& entry : flags)
                if (entry.flag && button->commandId == commandNumber(entry.command))
                    button->bindFlag(entry.flag, true);
            // The chain stops at the first list that holds the button's command, so the later
            // lists are not searched. A command in none of them leaves the button without a value
            // binding.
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

void SceneDisplayManager::toggleShowButtons()
{
    bool* shown = applicationManagerOf(*managerTable()).prefBoolAddress(SettingsGroup::Display, "Show Buttons");
    if (shown)
        *shown = !*shown;
    // The grid is rebuilt after the flip because it reads the same preference: hiding the buttons
    // empties it, and showing them fills it again.
    updateButtonHitGrid();
    requestRedraw();
}

OverlayButton* SceneDisplayManager::buttonAt(int x, int y) const
{
    return buttonsShown() ? buttonHitGrid.buttonAt(x, y) : nullptr;
}

// True means the press was taken and must not go on to the views. While dragging is allowed, any
// mouse button picks up the on-screen button and its command is not run.
bool SceneDisplayManager::pressButton(int x, int y, int button)
{
    OverlayButton* hit = buttonAt(x, y);
    if (!hit)
        return false;
    if (buttonDraggingAllowed) {
        pressedButton = hit;
        dragMode = kDragButton;
        return true;
    }
    // Other buttons reach the views: the button must not answer their release.
    if (button != viewportCode(ViewportButton::Left))
        return false;
    // Set before the command runs, so that a command that deletes pages can clear it. After the
    // command, hit may point to a deleted button and must not be used.
    pressedButton = hit;
    applicationManagerOf(*managerTable()).runCommand(hit->commandId, String(), kPhasePress, 0, 0);
    // The command may have rebuilt the pages.
    if (pressedButton)
        pressedButton->press();
    requestRedraw();
    return true;
}

void SceneDisplayManager::buttonDrag(int x, int y)
{
    if (!pressedButton)
        return;
    // An automatic anchor is swapped for its fixed counterpart on the first drag. The offsets are
    // then recomputed for the new anchor, or the button would jump before it starts to follow the
    // pointer.
    const int fixed = fixedAnchorOf(pressedButton->anchorType);
    if (fixed != pressedButton->anchorType) {
        pressedButton->setAnchor(fixed);
        pressedButton->keepScreenPosition(width, height);
    }
    // Each call adds only the movement since the last one, because the press point moves along. A
    // press at 100 dragged to 104 and then 110 adds 4 and then 6.
    pressedButton->offsetX += x - pressX;
    pressedButton->offsetY += y - pressY;
    pressX = x;
    pressY = y;
    updateButtonHitGrid();
    requestRedraw();
}

// True means a button was held, wherever the release falls. dragMode must still have its value
// from the press, as it tells a moved button from a held one.
bool SceneDisplayManager::releaseButton(int x, int y)
{
    OverlayButton* released = pressedButton;
    // Cleared before anything else, so a command run below finds no button held.
    pressedButton = nullptr;
    if (!released)
        return false;
    const bool dragged = dragMode == kDragButton;
    released->release();
    requestRedraw();
    // The distance must exceed the limit: a release 3 across and 4 down is exactly 5 and sends
    // nothing, while 4 and 4 is about 5.7 and sends the hold phase. The command runs last because
    // it may delete the pages, and the released button with them.
    if (!dragged && std::hypot(x - pressX, y - pressY) > kButtonHoldDistance)
        applicationManagerOf(*managerTable()).runCommand(released->commandId, String(), kPhaseReleaseHold, x, y);
    return true;
}

void SceneDisplayManager::drawButtonPages()
{
    if (!currentPage || !buttonsShown())
        return;
    // Refreshed before the images are updated, because the layout buttons compare their value with
    // this copy.
    shownLayoutNumber = layouts->current()->number();
    currentPage->updateShownImages();
    currentPage->draw();
    for (ButtonPage* page : pages)
        if (page != currentPage && page->persistent) {
            page->updateShownImages();
            page->draw();
        }
}
