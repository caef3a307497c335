// Look-ups over the command table and the id-range questions the
// controller and the dispatcher ask.
#include "scenecore/CommandCatalogue.h"

#include "scenecore/CommandIds.h"
#include "scenecore/CommandTable.h"

#include <cstring>

namespace {

const CommandEntry* findEntry(int id)
{
    int lo = 0;
    int hi = kCommandTableSize - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (kCommandTable[mid].id == id)
            return &kCommandTable[mid];
        if (kCommandTable[mid].id < id)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return nullptr;
}

bool isMouseActionId(int id)
{
    return id >= 9000 && id <= 9016;
}

} // namespace

const char* commandName(int id)
{
    const CommandEntry* entry = findEntry(id);
    return entry ? entry->name : "";
}

const char* commandDescription(int id)
{
    const CommandEntry* entry = findEntry(id);
    return entry ? entry->description : "";
}

const char* commandMenuLabel(int id)
{
    const CommandEntry* entry = findEntry(id);
    if (!entry)
        return "";
    return entry->menuLabel ? entry->menuLabel : entry->name;
}

int commandIdByName(const char* name)
{
    // Nameless ids must not match an empty text.
    if (!name || !*name)
        return -1;
    // The table is ascending, so the regular commands are tried before the
    // mouse actions, as the bindings editors expect.
    for (int i = 0; i < kCommandTableSize; ++i) {
        const CommandEntry& entry = kCommandTable[i];
        if ((isBasicCommandId(entry.id) || isMouseActionId(entry.id)) && strcmp(entry.name, name) == 0)
            return entry.id;
    }
    return -1;
}

bool isBasicCommandId(int id)
{
    return id >= 0 && id <= 305;
}

bool isButtonCommandId(int id)
{
    return isBasicCommandId(id) || id == commandNumber(Command::MultiManipulatorTool);
}

bool isViewNavigationCommand(int id)
{
    return id >= 9011 && id <= 9014;
}

bool commandOnlyChangesView(int id)
{
    switch (static_cast<Command>(id)) {
    case Command::LeftOrthographicView:
    case Command::RightOrthographicView:
    case Command::FrontOrthographicView:
    case Command::BackOrthographicView:
    case Command::TopOrthographicView:
    case Command::BottomOrthographicView:
    case Command::FreePerspectiveView:
    case Command::FreeOrthographicView:
    case Command::FourViewLayout:
    case Command::SingleViewLayout:
    case Command::HorizontalSplitLayout:
    case Command::VerticalSplitLayout:
    case Command::ThreeViewLayoutRight:
    case Command::ThreeViewLayoutLeft:
    case Command::FocusSelection:
    case Command::FrameSelection:
    case Command::ZoomViewIn:
    case Command::ZoomViewOut:
        return true;
    default:
        return isViewNavigationCommand(id);
    }
}

bool commandEchoesName(int id)
{
    return id <= 306 && id != 68 && id != 69 && id != 150 && id != 181;
}

bool commandShowsUvViews(int id)
{
    return id == 248 || id == 276 || id == 277 || id == 278;
}

bool isCreationCommand(int id)
{
    return id == 2 || (id >= 102 && id <= 112) || id == 192;
}

bool commandAllowedInUvSpace(int id)
{
    static const int kNotInUvSpace[] = {3,  37, 39, 41,  44,  45,  46,  47,  48,  50,  59,  60,  61,  62,
                                        66, 67, 71, 72,  88,  143, 178, 231, 239, 245, 275, 100117};
    if (isCreationCommand(id))
        return false;
    for (int refused : kNotInUvSpace)
        if (refused == id)
            return false;
    return true;
}
