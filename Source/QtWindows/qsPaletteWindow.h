// The base of the palette windows (brushes, materials): a collapsible
// section of fields and buttons above a scrolling palette of swatch buttons,
// at the narrow size both ask for.
#pragma once

#include "qsWindow.h"

class QGridLayout;
class QScrollArea;
class qsFlexLayout;
class qsHideButton;

class qsPaletteWindow : public qsWindow {
    Q_OBJECT

public:
    using qsWindow::qsWindow;

    // One flag, the section's; nothing before the window is built.
    void saveSectionStates(Array<bool>& sectionsOpen) override;
    // Opens the section when nothing was stored.
    void restoreSectionStates(const Array<bool>& sectionsOpen) override;
    QSize sizeHint() const override { return paletteWindowSize(); }

protected:
    // The palette's scroll area; its buttons go into paletteLayout.
    QScrollArea* buildPalette();
    // The section header over the section and the button row, which it
    // shows and hides, then the palette, down the window's grid.
    void arrangeSections(QGridLayout* grid, QWidget* section, QWidget* buttonRow, QScrollArea* palette);

    qsFlexLayout* paletteLayout = nullptr;
    qsHideButton* sectionHeader = nullptr;
};
