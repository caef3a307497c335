// The on-screen button pages kept in group 115: written from the display
// manager's pages before the settings are saved, rebuilt from the group
// after a file that held it was read.
#include "scenecore/ButtonPageSettings.h"

#include "display/ButtonPage.h"
#include "display/OverlayButton.h"
#include "display/SceneDisplayManager.h"
#include "prefs/PrefNumbers.h"
#include "scenecore/CommandCatalogue.h"
#include "scenecore/CommandIds.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/StateItemNames.h"

namespace {

// More buttons than this are taken for a damaged file: each holds two
// pictures of up to kMaxButtonImageSide squared.
constexpr int kMaxStoredButtons = 256;

Point3D pointOf(int x, int y)
{
    return Point3D(static_cast<float>(x), static_cast<float>(y), 0);
}

// The item's x and y cut toward zero; false for an item that is no point.
bool intPointOf(const PrefItem& item, int& x, int& y)
{
    if (item.baseType() != kPrefPoint)
        return false;
    const Point3D point = item.pointValue();
    x = saturatingInt(point.x);
    y = saturatingInt(point.y);
    return true;
}

// One walk over the group's items in file order, each acting on the page
// or button made last.
class ButtonPagesApplying {
public:
    ButtonPagesApplying(SceneDisplayManager& display, const String& folder, const String& imageFolder)
        : display(display)
        , folder(folder)
        , imageFolder(imageFolder)
    {
    }

    void apply(const PrefItem& item)
    {
        String name = item.name();
        const String word = name.takeToken();
        if (word.equals(String("ButtonPage")))
            addPage(item);
        else if (word.equals(String("Persistent")) && page)
            page->persistent = item.boolValue();
        else if (word.equals(String("Button")) && page)
            addButton(item);
        else if (!button)
            return;
        else if (word.equals(String("UpFile")))
            loadImage(item, true);
        else if (word.equals(String("DownFile")))
            loadImage(item, false);
        else if (word.equals(String("Position")))
            intPointOf(item, button->offsetX, button->offsetY);
        else if (word.equals(String("Anchor")))
            intPointOf(item, button->anchorX, button->anchorY);
        else if (word.equals(String("AnchorType")) && item.isNumeric())
            button->setAnchor(item.intValue());
    }

private:
    void addPage(const PrefItem& item)
    {
        page = new ButtonPage(item.stringValue());
        display.onScreenButtons().addPage(page);
        button = nullptr;
    }

    void addButton(const PrefItem& item)
    {
        if (buttonCount >= kMaxStoredButtons) {
            button = nullptr;
            return;
        }
        const int id = item.isNumeric() ? item.intValue() : -1;
        button
            = new OverlayButton(isButtonCommandId(id) ? id : commandNumber(Command::NoFunction), String(), 0, 0, 0, 0);
        display.onScreenButtons().addButton(button, page);
        ++buttonCount;
    }

    // A file that is not found keeps its name, so the next save does not
    // lose it.
    void loadImage(const PrefItem& item, bool up)
    {
        const String file = item.stringValue();
        String found = findExistingFile(file, folder);
        if (found.isEmpty())
            found = findExistingFile(file, imageFolder);
        const bool loaded = up ? button->loadUpImage(found) : button->loadDownImage(found);
        if (!loaded)
            (up ? button->upFile : button->downFile) = file;
    }

    SceneDisplayManager& display;
    const String folder;
    const String imageFolder;
    ButtonPage* page = nullptr;
    OverlayButton* button = nullptr;
    int buttonCount = 0;
};

} // namespace

void ButtonPageSettings::store()
{
    PrefGroup* group = application.preferences().preferenceGroup(SettingsGroup::ButtonSettings);
    group->clear();
    const Array<ButtonPage*>& pages = displayManagerOf(*application.managerTable()).onScreenButtons().pages();
    int b = 0;
    for (int p = 0; p < pages.count; ++p) {
        const ButtonPage& page = *pages[p];
        group->addItem(PrefItem::newText(numberedItemName("ButtonPage", p), page.name));
        group->addItem(PrefItem::newBool(numberedItemName("Persistent", p), page.persistent));
        for (const OverlayButton* button : page.buttons) {
            group->addItem(PrefItem::newInt(numberedItemName("Button", b), button->commandId));
            group->addItem(PrefItem::newText(numberedItemName("UpFile", b), button->upFile));
            if (!button->downFile.isEmpty())
                group->addItem(PrefItem::newText(numberedItemName("DownFile", b), button->downFile));
            group->addItem(
                PrefItem::newPoint(numberedItemName("Position", b), pointOf(button->offsetX, button->offsetY)));
            group->addItem(
                PrefItem::newPoint(numberedItemName("Anchor", b), pointOf(button->anchorX, button->anchorY)));
            group->addItem(PrefItem::newInt(numberedItemName("AnchorType", b), button->anchorType));
            ++b;
        }
    }
}

void ButtonPageSettings::apply(const String& folder)
{
    // A file without the group leaves the pages the user has.
    if (!pagesRead)
        return;
    pagesRead = false;
    SceneDisplayManager& display = displayManagerOf(*application.managerTable());
    display.onScreenButtons().deleteAll();
    const PrefGroup* group = application.preferences().preferenceGroup(SettingsGroup::ButtonSettings);
    ButtonPagesApplying applying(display, folder, application.buttonImagesFolder());
    for (int i = 0; i < group->itemCount(); ++i)
        applying.apply(*group->itemAt(i));
    display.onScreenButtons().bindStates();
    display.onScreenButtons().updateHitGrid();
}
