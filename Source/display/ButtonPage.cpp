// Laying out, drawing and reordering the buttons of one page.
#include "display/ButtonPage.h"

#include "display/OverlayButton.h"

#include <utility>

namespace {

// Space kept between the automatic rows and columns and the window's edges.
constexpr int kAutoMargin = 8;
// Room left above the top rows and columns, for the pane's label.
constexpr int kTopLabelRoom = 21;

// The heights (or widths) of the page's buttons of that anchor type, each
// with the one-pixel gap after it.
int sumOfType(const Array<OverlayButton*>& buttons, int type, bool heights)
{
    int total = 0;
    for (const OverlayButton* button : buttons)
        if (button->anchorType == type)
            total += (heights ? button->height : button->width) + 1;
    return total;
}

} // namespace

ButtonPage::ButtonPage(const String& name)
    : name(name)
{
}

ButtonPage::~ButtonPage()
{
    for (OverlayButton* button : buttons)
        delete button;
}

void ButtonPage::copyFrom(const ButtonPage& other)
{
    // Copying a page onto itself must stop here, since the loop below would destroy the very
    // buttons that are to be copied.
    if (&other == this)
        return;
    for (OverlayButton* button : buttons)
        delete button;
    buttons.clear();
    // The page destroys its buttons, so it takes new copies and shares no pointer with the other
    // page.
    for (const OverlayButton* button : other.buttons)
        buttons.append(new OverlayButton(*button));
    name = other.name;
    persistent = other.persistent;
}

// Offsets grow upwards from startY, so the walk runs from the last button to the first to leave
// the first on top. Two buttons 20 high with startY 100 get 100 for the last and 121 for the
// first.
void ButtonPage::layoutColumn(int type, int startY, bool onRight)
{
    int y = startY;
    for (int i = buttons.count - 1; i >= 0; --i) {
        OverlayButton& button = *buttons[i];
        if (button.anchorType != type)
            continue;
        button.offsetX = onRight ? -button.width - kAutoMargin : kAutoMargin;
        button.offsetY = y;
        y += button.height + 1;
    }
}

// A negative offsetY asks for the top row, where the offset depends on each button's own height: a
// height of 20 gives -41.
void ButtonPage::layoutRow(int type, int offsetY)
{
    // Centres the row on offset 0. Two buttons 30 wide sum to 62 with their gaps, so they start at
    // -30 and 1.
    int x = 1 - sumOfType(buttons, type, false) / 2;
    for (OverlayButton* button : buttons) {
        if (button->anchorType != type)
            continue;
        button->offsetX = x;
        button->offsetY = offsetY < 0 ? -button->height - kTopLabelRoom : offsetY;
        x += button->width + 1;
    }
}

void ButtonPage::layout(int windowWidth, int windowHeight)
{
    for (int type : { kAnchorAutoLeft, kAnchorAutoRight })
        layoutColumn(type, (windowHeight - sumOfType(buttons, type, true)) / 2, type == kAnchorAutoRight);
    for (int type : { kAnchorAutoTopLeft, kAnchorAutoTopRight }) {
        // The column ends below the label room. In a window 600 high, two buttons 20 high sum to
        // 42, so startY is 537 and the upper one ends at 578.
        int startY = windowHeight - kTopLabelRoom - sumOfType(buttons, type, true);
        // When the page's first button belongs to this column, the column starts lower by that
        // button's height and gap once more: 516 instead of 537 in the case above.
        if (!buttons.isEmpty() && buttons[0]->anchorType == type)
            startY -= buttons[0]->height + 1;
        layoutColumn(type, startY, type == kAnchorAutoTopRight);
    }
    layoutRow(kAnchorAutoTop, -1);
    layoutRow(kAnchorAutoBottom, kAutoMargin);
    // Placing comes last, once the automatic offsets are set; buttons of other anchor types keep
    // their offsets and are placed too.
    for (OverlayButton* button : buttons)
        button->place(windowWidth, windowHeight);
}

void ButtonPage::draw() const
{
    for (const OverlayButton* button : buttons)
        button->draw();
}

void ButtonPage::updateShownImages()
{
    for (OverlayButton* button : buttons)
        button->updateShownImage();
}

void ButtonPage::removeButton(OverlayButton* button)
{
    // Only a button that was really in the list is destroyed.
    if (buttons.removeFirst(button))
        delete button;
}

void ButtonPage::moveButtonUp(OverlayButton* button)
{
    const int index = buttons.indexOf(button);
    if (index > 0)
        std::swap(buttons[index], buttons[index - 1]);
}

void ButtonPage::moveButtonDown(OverlayButton* button)
{
    const int index = buttons.indexOf(button);
    // The lower bound needs its own test, because a negative index would pass the upper one.
    if (index >= 0 && index + 1 < buttons.count)
        std::swap(buttons[index], buttons[index + 1]);
}
