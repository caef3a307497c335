// A coarse grid over the window that names the button under each cell, so a
// press finds its button at once; transparent pixels name none.
#pragma once

#include "core/Array.h"

class ButtonPage;
class OverlayButton;

class ButtonHitGrid {
public:
    static constexpr int kColumns = 400;
    static constexpr int kRows = 300;

    ButtonHitGrid();

    // Sizes the grid to the window and adds the page's buttons; later
    // buttons and pages cover earlier ones. A window without area leaves
    // the grid empty.
    void fill(const ButtonPage& page, int windowWidth, int windowHeight, bool clearFirst);
    void clear();
    // Every opaque pixel of the button's shown image marks its cell.
    void addButton(OverlayButton* button);
    // The button under the window point; null outside the window or over
    // no button.
    OverlayButton* buttonAt(int x, int y) const;

private:
    Array<OverlayButton*> cells;
    int width = 0;
    int height = 0;
    float scaleX = 0;
    float scaleY = 0;
};
