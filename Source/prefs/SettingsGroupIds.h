// Every settings group id by name. The ids are stored in settings files, so
// each name keeps its number for good.
#pragma once

// The built-in groups in the order they are made, each named after its
// group name as commands are; the catalogue test holds this list and the
// catalogue equal.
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
// selects the layout.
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
    X(DialogFolders, 100111)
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
