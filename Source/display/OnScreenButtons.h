// The on-screen button pages: which page shows, the hit grid, the states the
// buttons show, and presses, drags and releases over them. The current page
// and the persistent ones are drawn and pressed while "Show Buttons" is on.
// Buttons are placed and sized in interface pixels, so that on a scaled
// screen they grow with the rest of the interface; positions given here are
// the window's framebuffer pixels.
#pragma once

#include "core/Array.h"
#include "display/ButtonHitGrid.h"

class ButtonPage;
class OverlayButton;
class SceneDisplayManager;

// What a press over the buttons did.
enum class ButtonPress {
    Missed,
    // The button's command ran; its release may run it again as a hold.
    Ran,
    // The button moves with the pointer until the release.
    StartedDrag,
};

class OnScreenButtons {
public:
    // The window size, the layouts and the managers are the display manager's.
    explicit OnScreenButtons(SceneDisplayManager& owner)
        : display(owner)
    {
    }
    // Destroys the pages.
    ~OnScreenButtons();
    OnScreenButtons(const OnScreenButtons&) = delete;
    OnScreenButtons& operator=(const OnScreenButtons&) = delete;

    const Array<ButtonPage*>& pages() const { return pageList; }
    ButtonPage* current() const { return currentPage; }
    // -1 once the current page has been set to none.
    int currentIndex() const { return currentPageIndex; }
    // Appends the page (taking ownership) unless present; the first page
    // added becomes current.
    void addPage(ButtonPage* page);
    // To the page; without one, the current page; without that, a new page
    // "New Button Page". Then every button is bound to its state again.
    void addButton(OverlayButton* button, ButtonPage* page);
    // Adds a missing page, makes it current (null for none) and refreshes the grid.
    void setCurrent(ButtonPage* page);
    // Command::PreviousButtonPage (-1) and Command::NextButtonPage (+1),
    // wrapping round; needs two pages and a current one.
    void step(int direction);
    // Command::ButtonPage1 .. ButtonPage9: page index 0 .. 8 when it exists.
    void show(int index);
    // With another page, copies it into the page. Without, destroys the page
    // unless it is the only one; the first remaining page becomes current
    // when the page was.
    void replaceOrDelete(ButtonPage* page, const ButtonPage* other);
    // Destroys every page; no page is current.
    void deleteAll();
    // Swaps two pages of the list; an invalid index changes nothing.
    void swap(int i, int j);
    // Lays out every page for the window and marks the grid with the current
    // page, then the other persistent pages; empty while "Show Buttons" is off.
    void updateHitGrid();
    // Links each button to the state its command shows (selection mode,
    // manipulator, snapping, layouts, pages, display toggles and more).
    void bindStates();
    // Command::ShowButtonsToggle.
    void toggleShown();
    // The shown button under the window point; null when none or while
    // "Show Buttons" is off.
    OverlayButton* buttonAt(int x, int y) const;
    // While allowed (by the button editor), presses over buttons drag them
    // instead of running their commands.
    void allowDragging(bool on) { draggingAllowed = on; }

    // A left press over a shown button runs its command (a press with
    // another button reaches the views); while dragging is allowed any
    // press over one starts dragging it.
    ButtonPress press(int x, int y, int button);
    // Moves the pressed button with the pointer; an automatic anchor first
    // becomes its fixed counterpart.
    void drag(int x, int y);
    // True when a button was pressed. Unless it was dragged, a release far
    // from the press point (which the views' navigation a button started
    // may have moved) runs the button's command as the end of a hold.
    bool release(int x, int y, int fromX, int fromY, bool dragged);
    // The current page, then the other persistent pages, over the views.
    void draw();

private:
    bool shown() const;
    // The whole interface pixels that many framebuffer pixels span.
    int inInterfacePixels(int framebufferPixels) const;

    SceneDisplayManager& display;
    Array<ButtonPage*> pageList;
    ButtonPage* currentPage = nullptr;
    int currentPageIndex = 0;
    OverlayButton* pressedButton = nullptr;
    // Where the dragged button last followed the pointer.
    int dragX = 0;
    int dragY = 0;
    ButtonHitGrid hitGrid;
    bool draggingAllowed = false;
    // The current layout's number, kept where the layout buttons can bind it.
    int shownLayoutNumber = 0;
};
