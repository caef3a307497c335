// Look-ups over the command table and the id-range questions the
// controller and the dispatcher ask.
#include "scenecore/CommandCatalogue.h"

#include "scenecore/CommandIds.h"
#include "scenecore/CommandTable.h"

#include <cstring>

namespace {

// Binary search over the table's rows, shared by the name, description and menu-label look-ups. It
// relies on the rows ascending by id without duplicates, which CommandTable.cpp asserts at compile
// time. An id without a row gives null, which those three turn into "", so they accept any int.
// The questions further down never touch the table: they test number ranges or list commands in a
// switch.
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
    // Only a null label falls back to the name; an empty one would be returned as it stands.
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
        // The range test drops rows outside both runs even when their name matches. The comparison
        // is exact, so a difference in case finds nothing.
        if ((isBasicCommandId(entry.id) || kMouseActions.holds(entry.id)) && strcmp(entry.name, name) == 0)
            return entry.id;
    }
    return -1;
}

bool isBasicCommandId(int id)
{
    return kRegularCommands.holds(id);
}

bool isButtonCommandId(int id)
{
    return isBasicCommandId(id) || id == commandNumber(Command::MultiManipulatorTool);
}

bool isViewNavigationCommand(int id)
{
    return kViewNavigationActions.holds(id);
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
        // Pan and the other mouse view actions count as well, taken from their range, so a new
        // number inside that range needs no case here.
        return isViewNavigationCommand(id);
    }
}

bool isSelectionModeCommand(int id)
{
    switch (static_cast<Command>(id)) {
    case Command::VertexSelectionMode:
    case Command::EdgeSelectionMode:
    case Command::FaceSelectionMode:
    case Command::ObjectSelectionMode:
    case Command::MultiSelectionMode:
        return true;
    default:
        return false;
    }
}

// There is no lower bound: -1 passes the range test, matches no listed case and so answers true.
// Were the last regular number 300, 301 would still reach the switch and 302 would not.
bool commandEchoesName(int id)
{
    // No command and the number just past the regular ones echo as well.
    if (id > kRegularCommands.last + 1)
        return false;
    switch (static_cast<Command>(id)) {
    case Command::Undo:
    case Command::Redo:
    case Command::NoFunction:
    case Command::Repeat:
        return false;
    default:
        return true;
    }
}

bool commandShowsUvViews(int id)
{
    switch (static_cast<Command>(id)) {
    case Command::RecreateUVsUsingXYZCoords:
    case Command::RecreateUVsPerFace:
    case Command::RecreateUVsUsingPlanarRegions:
    case Command::RecreateUVsUsingLSCMUnwrapping:
        return true;
    default:
        return false;
    }
}

bool isCreationCommand(int id)
{
    // The run counts by number, so any command numbered between these two ends is a creation
    // command too, and moving either end changes the answer. Array and AddLight are tested on
    // their own.
    constexpr CommandRange kPrimitives { commandNumber(Command::Circle), commandNumber(Command::PathExtrusionObject) };
    return id == commandNumber(Command::Array) || kPrimitives.holds(id) || id == commandNumber(Command::AddLight);
}

// Works by refusal: whatever is neither a creation command nor listed below is allowed, even an id
// that names no command. A new command that must not run in UV space therefore needs a case here,
// unless isCreationCommand already covers it.
bool commandAllowedInUvSpace(int id)
{
    if (isCreationCommand(id))
        return false;
    switch (static_cast<Command>(id)) {
    case Command::Instance:
    case Command::Extrude:
    case Command::Bevel:
    case Command::AppendPolygon:
    case Command::AppendEdges:
    case Command::SplitLoop:
    case Command::Triangulate:
    case Command::Subdivide:
    case Command::RefineControlMesh:
    case Command::Unsubdivide:
    case Command::BooleanSubtract:
    case Command::BooleanCombine:
    case Command::BooleanIntersect:
    case Command::Duplicate:
    case Command::Shell:
    case Command::MirrorGeometry:
    case Command::EdgeTool:
    case Command::PolygonTool:
    case Command::ClearHigherSubdivision:
    case Command::SpinEdge:
    case Command::Cut:
    case Command::Bridge:
    case Command::TopologyTool:
    case Command::FillHole:
    case Command::SurfaceTool:
    case Command::Divide:
        return false;
    default:
        return true;
    }
}
