// Marking the cells the buttons cover, and finding the button under a point.
#include "display/ButtonHitGrid.h"

#include "display/ButtonPage.h"
#include "display/OverlayButton.h"

ButtonHitGrid::ButtonHitGrid()
{
    cells.reserve(kColumns * kRows);
    cells.resize(kColumns * kRows);
}

void ButtonHitGrid::clear()
{
    for (OverlayButton*& cell : cells)
        cell = nullptr;
}

void ButtonHitGrid::fill(const ButtonPage& page, int windowWidth, int windowHeight, bool clearFirst)
{
    if (clearFirst)
        clear();
    width = windowWidth;
    height = windowHeight;
    // A window without area divides nothing: every point then misses.
    const bool sized = width > 0 && height > 0;
    scaleX = sized ? static_cast<float>(kColumns) / width : 0;
    scaleY = sized ? static_cast<float>(kRows) / height : 0;
    if (!sized)
        return;
    for (OverlayButton* button : page.buttons)
        addButton(button);
}

void ButtonHitGrid::addButton(OverlayButton* button)
{
    for (int j = 0; j < button->height; ++j) {
        const int y = button->screenY + j;
        const int row = static_cast<int>(y * scaleY);
        if (y < 0 || row >= kRows)
            continue;
        for (int i = 0; i < button->width; ++i) {
            const int x = button->screenX + i;
            const int column = static_cast<int>(scaleX * x);
            if (x >= 0 && column < kColumns && button->alphaAt(i, j) != 0)
                cells[row * kColumns + column] = button;
        }
    }
}

OverlayButton* ButtonHitGrid::buttonAt(int x, int y) const
{
    // A point left or right of the window would wrap into a cell of the
    // row beside it.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return nullptr;
    const int cell = static_cast<int>(x * scaleX) + kColumns * static_cast<int>(y * scaleY);
    return cell >= 0 && cell < kColumns * kRows ? cells[cell] : nullptr;
}
