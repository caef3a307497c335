// The palette windows' shared layout and section state.
#include "qsPaletteWindow.h"

#include "qsFlexLayout.h"
#include "qsHideButton.h"

#include <QGridLayout>
#include <QScrollArea>

// Gives palette windows a collapsible section above a scroll area and keeps its open state.
// buildPalette makes the scroll area and paletteLayout; arrangeSections then places it and creates
// sectionHeader, without which saving and restoring do nothing.
void qsPaletteWindow::saveSectionStates(Array<bool>& sectionsOpen)
{
    if (sectionHeader)
        sectionsOpen.append(sectionHeader->isExpanded());
}

void qsPaletteWindow::restoreSectionStates(const Array<bool>& sectionsOpen)
{
    // Only the first flag is read: an empty array opens the section, one starting with false
    // closes it.
    if (sectionHeader)
        sectionHeader->setExpanded(sectionsOpen.isEmpty() || sectionsOpen[0]);
}

QScrollArea* qsPaletteWindow::buildPalette()
{
    auto* palette = new QScrollArea(this);
    auto* paletteBody = new QWidget(palette);
    paletteLayout = new qsFlexLayout(paletteBody, 0, 1);
    palette->setWidget(paletteBody);
    // The body follows the width of the scroll area, which suits the horizontal bar being off.
    palette->setWidgetResizable(true);
    palette->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    palette->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    palette->setMinimumHeight(60);
    return palette;
}

void qsPaletteWindow::arrangeSections(QGridLayout* grid, QWidget* section, QWidget* buttonRow, QScrollArea* palette)
{
    sectionHeader = new qsHideButton(this, "");
    sectionHeader->addWidget(section);
    sectionHeader->addWidget(buttonRow);
    grid->setSpacing(2);
    grid->addWidget(sectionHeader, 0, 0);
    grid->addWidget(section, 1, 0, Qt::AlignHCenter);
    grid->addWidget(buttonRow, 2, 0, Qt::AlignHCenter);
    grid->addWidget(palette, 3, 0);
}
