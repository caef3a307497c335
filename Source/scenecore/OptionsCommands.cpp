// The table of options commands: each shows the group of its own id.
#include "scenecore/OptionsCommands.h"

#include "prefs/SettingsGroupIds.h"
#include "scenecore/CommandIds.h"

namespace {

// Answers which options form, if any, belongs to a command id, from a constant table searched row
// by row. The two small constexpr helpers build the rows, one helper per form, so a row there
// names only its command. optionsFormOfCommand does the search, and commandOnlyShowsOptions builds
// on it, adding the commands that open a form but have no row. Nothing here opens a window or
// keeps state.
struct OptionsCommand {
    int commandId;
    ToolWindowEntry form;
};

constexpr OptionsCommand toolOptions(Command command)
{
    return { commandNumber(command), kToolPropertiesWindow };
}

constexpr OptionsCommand createOptions(Command command)
{
    return { commandNumber(command), kCreatePropertiesWindow };
}

using C = Command;

// clang-format off
constexpr OptionsCommand kOptionsCommands[] = {
    toolOptions(C::CutOptions), toolOptions(C::MergeOptions), toolOptions(C::SelectSpecialOptions),
    toolOptions(C::InstanceMirrorOptions), toolOptions(C::AreaSelectionOptions), toolOptions(C::BooleanOptions),
    toolOptions(C::SlideOptions), toolOptions(C::BevelOptions), toolOptions(C::InsetOptions),
    toolOptions(C::ShellOptions), toolOptions(C::ManipulatorOptions), toolOptions(C::SoftSelectionOptions),
    toolOptions(C::MirrorGeometryOptions), toolOptions(C::FlattenOptions), toolOptions(C::RenderExternalOptions),
    toolOptions(C::LightOptions), toolOptions(C::FileFormatSettings), toolOptions(C::NormalMapOptions),
    toolOptions(C::SubdivisionSettings), toolOptions(C::ExtrudeOptions), toolOptions(C::SymmetryOptions),
    toolOptions(C::SmoothOptions), toolOptions(C::LocalMoveOptions), toolOptions(C::LocalScaleOptions),
    toolOptions(C::DisplacementMapOptions), toolOptions(C::SaveIncrementalOptions),
    toolOptions(C::RecreateUVsPlanarRegionsOptions), toolOptions(C::RecreateUVsOptions),
    toolOptions(C::NudgeUVsOptions), toolOptions(C::ExportUVsToImageOptions),
    toolOptions(C::SnapManipulatorToolOptions), toolOptions(C::ObjOptions), toolOptions(C::ThreeDsOptions),
    toolOptions(C::DxfOptions), toolOptions(C::FactOptions), toolOptions(C::StlOptions), toolOptions(C::RibOptions),
    toolOptions(C::PovOptions), toolOptions(C::LocalRotateOptions),
    createOptions(C::CubeOptions), createOptions(C::CylinderOptions), createOptions(C::SphereOptions),
    createOptions(C::ConeOptions), createOptions(C::TorusOptions), createOptions(C::LatheOptions),
    createOptions(C::ExtrusionObjectOptions), createOptions(C::PathExtrusionOptions),
    createOptions(C::EdgeToolOptions), createOptions(C::PolygonToolOptions), createOptions(C::CircleOptions),
    createOptions(C::ArcOptions), createOptions(C::GridOptions), createOptions(C::TopologyToolOptions),
    createOptions(C::SurfaceToolOptions),
    { groupNumber(SettingsGroup::GolfHole), kCreatePropertiesWindow },
};
// clang-format on

} // namespace

ToolWindowEntry optionsFormOfCommand(int commandId)
{
    // Rows are compared by plain number, because the golf hole row takes its id from a settings
    // group and not from Command.
    for (const OptionsCommand& row : kOptionsCommands)
        if (row.commandId == commandId)
            return row.form;
    // The rows hold only the tool and create properties forms, so this value marks an id that no
    // row has.
    return kToolWindowCount;
}

bool commandOnlyShowsOptions(int commandId)
{
    switch (static_cast<Command>(commandId)) {
    // These five have no row in the table, so the search below would answer kToolWindowCount and
    // they would pass for commands that may change the scene.
    case C::ToolProperties:
    case C::CreateProperties:
    case C::GeneralSettings:
    case C::ColorSettings:
    case C::DisplaySettings:
        return true;
    default:
        // CubeOptions, for example, finds the create properties form here and gives true; an id
        // without a row gives false.
        return optionsFormOfCommand(commandId) != kToolWindowCount;
    }
}
