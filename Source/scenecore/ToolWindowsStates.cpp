// The open tool windows, docked or floating and with their sections, kept
// in the "Window States" group between runs.
#include "scenecore/ToolWindows.h"

#include "scenecore/SceneApplicationManager.h"
#include "scenecore/StateItemNames.h"
#include "scenecore/VantoWindow.h"

void ToolWindows::storeWindowStates()
{
    PrefGroup* group = application.preferences().preferenceGroup(SettingsGroup::WindowStates);
    group->clear();
    for (VantoWindow* window : every) {
        if (!window->isVisible())
            continue;
        group->addItem(PrefItem::newText(numberedItemName("WindowIsOpen", group->itemCount()), window->name()));
        group->addItem(PrefItem::newBool(numberedItemName("WindowDocked", group->itemCount()), window->isDocked()));
        Array<bool> sectionsOpen;
        window->saveSectionStates(sectionsOpen);
        for (bool open : sectionsOpen)
            group->addItem(PrefItem::newBool(numberedItemName("VisiblePortion", group->itemCount()), open));
    }
}

void ToolWindows::applyWindowStates()
{
    VantoWindow* current = nullptr;
    Array<bool> sectionsOpen;
    auto handOverSections = [&] {
        if (current && !sectionsOpen.isEmpty())
            current->restoreSectionStates(sectionsOpen);
        sectionsOpen.clear();
    };
    const PrefGroup* group = application.preferences().preferenceGroup(SettingsGroup::WindowStates);
    for (int i = 0; i < group->itemCount(); ++i) {
        const PrefItem* item = group->itemAt(i);
        if (textItemWord(*item).equals(String("WindowIsOpen"))) {
            handOverSections();
            // A window renamed since, or gone, takes its docked and section
            // flags with it rather than handing them to the one before.
            current = nullptr;
            for (VantoWindow* window : every) {
                if (window->name().equals(item->stringValue())) {
                    window->show();
                    current = window;
                }
            }
        } else if (boolItemWord(*item).equals(String("WindowDocked"))) {
            if (current)
                current->setDocked(item->boolValue());
        } else if (boolItemWord(*item).equals(String("VisiblePortion"))) {
            sectionsOpen.append(item->boolValue());
        }
    }
    handOverSections();
}
