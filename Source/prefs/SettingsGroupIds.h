// Every settings group id by name. The ids are stored in settings files, so
// each name keeps its number for good.
#pragma once

// The built-in groups in the order they are made, each named after its
// group name as commands are; the catalogue test holds this list and the
// catalogue equal. The command that shows a group's options (and the one
// that fills a program group) carries the group's number: the command rows
// read it from here.
// clang-format off
#define VANTO_BUILT_IN_SETTINGS_GROUPS(X) \
    X(SoftSelection, 161) \
    X(Bevel, 140) \
    X(Slide, 139) \
    X(Extrude, 218) \
    X(LocalMove, 263) \
    X(InsetScale, 141) \
    X(LocalScale, 264) \
    X(Shell, 142) \
    X(Smooth, 244) \
    X(Cube, 164) \
    X(Circle, 174) \
    X(Cone, 167) \
    X(Torus, 168) \
    X(GolfHole, 100120) \
    X(Sphere, 166) \
    X(Arc, 175) \
    X(Grid, 176) \
    X(Lathe, 169) \
    X(Extrusion, 170) \
    X(PathExtrusion, 171) \
    X(Cylinder, 165) \
    X(SaveIncrementalOptions, 273) \
    X(Flatten, 189) \
    X(MirrorGeometry, 177) \
    X(InstanceMirror, 124) \
    X(Symmetry, 230) \
    X(Merge, 74) \
    X(Booleans, 138) \
    X(GeneralSettings, 113) \
    X(SubdivisionSettings, 214) \
    X(EdgeToolOptions, 172) \
    X(PolygonToolOptions, 173) \
    X(SurfaceToolOptions, 300) \
    X(WindowOptions, 100107) \
    X(LightOptions, 194) \
    X(ColorSettings, 114) \
    X(DisplaySettings, 117) \
    X(MouseSettings, 217) \
    X(TopologyToolOptions, 240) \
    X(ManipulatorOptions, 147) \
    X(SnapManipulatorToolOptions, 305) \
    X(SelectSpecialOptions, 119) \
    X(Display, 100131) \
    X(CutOptions, 49) \
    X(DisplacementMapOptions, 271) \
    X(NormalMapOptions, 204) \
    X(ObjOptions, 100000) \
    X(DxfOptions, 100002) \
    X(ThreeDsOptions, 100001) \
    X(FactOptions, 100003) \
    X(RibOptions, 100005) \
    X(StlOptions, 100004) \
    X(PovOptions, 100006) \
    X(FileFormatSettings, 197) \
    X(RenderExternalOptions, 191) \
    X(SelectionStyleOptions, 100023) \
    X(AreaSelectionOptions, 125) \
    X(RecreateUVsPlanarRegionsOptions, 283) \
    X(RecreateUVsOptions, 284) \
    X(NudgeUVsOptions, 293) \
    X(ExportUVsToImageOptions, 296)

// Groups the program fills itself and the settings file keeps beside the
// built-in ones; a view layout's group is named after the command that
// selects the layout. The recent files' group shares its number with the
// first recent-file command without belonging to it: that command neither
// fills nor names the group, and each number is kept for good on its own.
#define VANTO_PROGRAM_SETTINGS_GROUPS(X) \
    X(DefaultLights, 51) \
    X(FourViewLayout, 91) \
    X(SingleViewLayout, 92) \
    X(HorizontalSplitLayout, 93) \
    X(VerticalSplitLayout, 94) \
    X(ButtonSettings, 115) \
    X(KeyboardSettings, 116) \
    X(ThreeViewLayoutRight, 255) \
    X(ThreeViewLayoutLeft, 256) \
    X(RecentFiles, 100010) \
    X(WindowStates, 100109) \
    X(DialogFolders, 100111)

// The command an options form runs after each change of its group, by the
// group's name; the command rows name each Apply and the group's name.
#define VANTO_SETTINGS_APPLY_COMMANDS(X) \
    X(Cube, 100051) \
    X(SoftSelection, 100052) \
    X(Bevel, 100053) \
    X(Extrude, 100054) \
    X(LocalMove, 100055) \
    X(InsetScale, 100056) \
    X(LocalScale, 100057) \
    X(Shell, 100058) \
    X(Slide, 100059) \
    X(Circle, 100060) \
    X(Cone, 100061) \
    X(Torus, 100062) \
    X(Sphere, 100063) \
    X(Arc, 100064) \
    X(Grid, 100065) \
    X(Cylinder, 100066) \
    X(Extrusion, 100068) \
    X(PathExtrusion, 100069) \
    X(ColorSettings, 100070) \
    X(DisplaySettings, 100071) \
    X(LightOptions, 100072) \
    X(GeneralSettings, 100074) \
    X(ManipulatorOptions, 100110)
// clang-format on

#define VANTO_SETTINGS_GROUP_ENUMERATOR(name, id) name = id,
enum class SettingsGroup : int {
    VANTO_BUILT_IN_SETTINGS_GROUPS(VANTO_SETTINGS_GROUP_ENUMERATOR)
        VANTO_PROGRAM_SETTINGS_GROUPS(VANTO_SETTINGS_GROUP_ENUMERATOR)
};
#undef VANTO_SETTINGS_GROUP_ENUMERATOR

// The number the settings file and the group list carry.
constexpr int groupNumber(SettingsGroup group)
{
    return static_cast<int>(group);
}

constexpr int kNoApplyCommand = -1;

// The command run after a change of the group's options; kNoApplyCommand
// for a group without one.
// clang-format off
#define VANTO_APPLY_COMMAND_CASE(name, id) case SettingsGroup::name: return id;
// clang-format on
constexpr int applyCommandOf(SettingsGroup group)
{
    switch (group) {
        VANTO_SETTINGS_APPLY_COMMANDS(VANTO_APPLY_COMMAND_CASE)
    default:
        return kNoApplyCommand;
    }
}
#undef VANTO_APPLY_COMMAND_CASE
