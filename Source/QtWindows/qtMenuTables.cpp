// The entries of every menu of the main window.
#include "qtMenuTables.h"

namespace {

// Holds the main window's menus as constant tables and hands them out through read-only views. A
// menu is an array made with entry, subMenu and separator. A sub-menu entry carries just a
// Command, and kMenuBarContents pairs that Command with the sub-menu's own array; kContextContents
// does the same for the context menus. The id lists and the contents are separate tables, joined
// by Command and not by position. A new sub-menu therefore needs its Command in an id list, an
// entry in its parent and a row in the contents.
constexpr MenuEntry entry(Command command, Command option = Command::None)
{
    return { MenuEntryKind::Command, command, option };
}
// Names a sub-menu without nesting its entries, so several menus can refer to the same one. The
// option works as it does for a plain entry: Boolean carries BooleanOptions in the Modify menu and
// none in the object context menu.
constexpr MenuEntry subMenu(Command menu, Command option = Command::None)
{
    return { MenuEntryKind::SubMenu, menu, option };
}
// Both commands are None, so code that walks a table should look at the kind before it uses the
// command.
constexpr MenuEntry separator { MenuEntryKind::Separator, Command::None, Command::None };

using C = Command;

// These five are opened both from the menu bar and from context menus: Append and Boolean by
// context tables of their own choice, the other three through kContextTail. Each has one row in
// kMenuBarContents, which serves both copies.
const Command kSharedSubMenus[] = { C::Append, C::OrientManipulator, C::ObjectDisplayMode, C::Boolean,
    C::ViewportCamera };
// The top-level menus, listed from File to Help. Each one has its own row in kMenuBarContents.
const Command kMenuBarMenus[]
    = { C::File, C::Edit, C::Create, C::Modify, C::Subdivision, C::Selection, C::UVsMaterials, C::Display,
          C::EditorsOptions, C::Help };
// Sub-menus that exist once. RecreateUVs and NudgeUVs belong here although UV context menus open
// them too, because those menus use the menu-bar ones and get no copy. Together with the ten
// menu-bar menus and the five shared sub-menus, these eleven account for the 26 rows of
// kMenuBarContents.
const Command kOtherSubMenus[] = { C::Mirroring, C::SelectionMode, C::ConvertSelectionTo, C::ManipulatorTool,
    C::SelectionStyle, C::Snapping, C::SelectBy, C::AutoOrientManipulator, C::ViewportLayout, C::RecreateUVs,
    C::NudgeUVs };
// The order differs from kContextContents: the first id is ObjectContextMenu, the first contents
// row VertexContextMenu. MultiContextMenu has an id and no contents row, so the two tables must
// not be paired by index.
const Command kContextMenuIds[] = { C::ObjectContextMenu, C::MultiContextMenu, C::FaceContextMenu,
    C::EdgeContextMenu, C::VertexContextMenu, C::UvObjectContextMenu, C::UvFaceContextMenu, C::UvEdgeContextMenu,
    C::UvVertexContextMenu };

// clang-format off
const MenuEntry kFile[] = {
    entry(C::NewScene), entry(C::OpenScene, C::FileFormatSettings), entry(C::LoadIntoScene),
    entry(C::RevertToAutosaved), separator,
    entry(C::SaveScene, C::FileFormatSettings), entry(C::SaveSceneAs), entry(C::ExportScene),
    entry(C::SaveSelectedObjects), entry(C::SaveIncremental, C::SaveIncrementalOptions), entry(C::SaveScreenshot),
    entry(C::FileFormatSettings), separator,
    entry(C::Exit), separator,
};
const MenuEntry kEdit[] = {
    entry(C::Undo), entry(C::Redo), entry(C::Repeat), entry(C::UndoSelection), entry(C::RedoSelection), separator,
    entry(C::Copy), entry(C::Paste), entry(C::Delete),
};
// CustomPrimitives is opened as a sub-menu but has no row in kMenuBarContents, so
// menuBarContentsOf returns null for it and its entries have to come from elsewhere.
const MenuEntry kCreate[] = {
    subMenu(C::CustomPrimitives), entry(C::Cube, C::CubeOptions), entry(C::Cylinder, C::CylinderOptions),
    entry(C::Sphere, C::SphereOptions), entry(C::Cone, C::ConeOptions), entry(C::Torus, C::TorusOptions),
    entry(C::Grid, C::GridOptions), entry(C::Circle, C::CircleOptions), entry(C::Arc, C::ArcOptions), separator,
    entry(C::LatheObject, C::LatheOptions), entry(C::ExtrusionObject, C::ExtrusionObjectOptions),
    entry(C::PathExtrusionObject, C::PathExtrusionOptions), separator,
    entry(C::EdgeTool, C::EdgeToolOptions), entry(C::PolygonTool, C::PolygonToolOptions),
    entry(C::SurfaceTool, C::SurfaceToolOptions), entry(C::TopologyTool, C::TopologyToolOptions), separator,
    entry(C::Array), entry(C::Duplicate), entry(C::CombineObjects), entry(C::Instance),
    entry(C::DeInstantiateInstance),
};
// An option need not be a command of its own kind: PaintDisplacement uses BrushEditor, which is
// also a plain entry of the Editors and Options menu. Append, Boolean and Mirroring are sub-menus,
// filled from their own tables.
const MenuEntry kModify[] = {
    subMenu(C::Append), entry(C::Bevel, C::BevelOptions), subMenu(C::Boolean, C::BooleanOptions), entry(C::Break),
    entry(C::Bridge), entry(C::Cut, C::CutOptions), entry(C::Extrude, C::ExtrudeOptions), entry(C::FillHole),
    entry(C::Flatten, C::FlattenOptions), entry(C::InsetScale, C::InsetOptions),
    entry(C::LocalMove, C::LocalMoveOptions), entry(C::LocalScale, C::LocalScaleOptions),
    entry(C::Merge, C::MergeOptions), subMenu(C::Mirroring), entry(C::Orient),
    entry(C::PaintDisplacement, C::BrushEditor), entry(C::Shell, C::ShellOptions), entry(C::Slide, C::SlideOptions),
    entry(C::Smooth, C::SmoothOptions), entry(C::SpinEdge), entry(C::SplitLoop), entry(C::Triangulate), separator,
    entry(C::UnifyNormals), entry(C::ReverseNormals),
};
// Reached from the Modify menu and from the vertex and object context menus, so an entry added
// here appears in all three places.
const MenuEntry kAppend[] = { entry(C::AppendPolygon), entry(C::AppendEdges) };
// Shared by the Modify menu and the object context menu.
const MenuEntry kBoolean[] = { entry(C::BooleanSubtract), entry(C::BooleanCombine), entry(C::BooleanIntersect) };
// Opened from the Modify menu alone, so it is listed with kOtherSubMenus and has no second copy.
const MenuEntry kMirroring[] = {
    entry(C::MirrorGeometry, C::MirrorGeometryOptions), entry(C::InstanceMirrorToggle, C::InstanceMirrorOptions),
    separator,
    entry(C::CalculateSymmetry, C::SymmetryOptions), entry(C::SymmetryModeToggle), entry(C::RestoreSymmetry),
};
const MenuEntry kSubdivision[] = {
    entry(C::Subdivide), entry(C::Unsubdivide), entry(C::ToggleCurrentSubdivision), entry(C::ClearHigherSubdivision),
    entry(C::RefineControlMesh), separator,
    entry(C::CreaseEdges), entry(C::UncreaseEdges),
};
// The plane constraints close the manipulator section: the axis ones and
// the screen constraint have keys, these have no other way in.
const MenuEntry kSelection[] = {
    entry(C::GroupSelection), entry(C::SelectAffectedGroups), entry(C::SelectNextGroup), separator,
    subMenu(C::SelectionMode), subMenu(C::ConvertSelectionTo), subMenu(C::ManipulatorTool, C::ManipulatorOptions),
    subMenu(C::SelectionStyle), subMenu(C::Snapping), entry(C::SoftSelectionToggle, C::SoftSelectionOptions),
    separator,
    entry(C::SelectAll), entry(C::Deselect), entry(C::DeselectInactive), entry(C::InvertSelection),
    entry(C::ExpandSelection), entry(C::GrowSelection), entry(C::ShrinkSelection), separator,
    entry(C::SelectPath), entry(C::SelectLoop), entry(C::SelectRing),
    entry(C::SelectSpecialGeometry, C::SelectSpecialOptions), subMenu(C::SelectBy), separator,
    entry(C::ManipulatorEditModeToggle), entry(C::RecenterObjectAxis), entry(C::SetObjectAxis),
    entry(C::OrientSelectionToWorld), subMenu(C::OrientManipulator), subMenu(C::AutoOrientManipulator), separator,
    entry(C::ConstrainToXYPlane), entry(C::ConstrainToYZPlane), entry(C::ConstrainToXZPlane), entry(C::ConstrainFree),
};
// Opened from the Selection menu, as are the conversion, tool, style, snapping and select-by
// tables that follow.
const MenuEntry kSelectionMode[] = {
    entry(C::VertexSelectionMode), entry(C::EdgeSelectionMode), entry(C::FaceSelectionMode),
    entry(C::ObjectSelectionMode), entry(C::MultiSelectionMode),
};
const MenuEntry kConvertSelectionTo[] = { entry(C::ConvertToVertices), entry(C::ConvertToEdges), entry(C::ConvertToFaces) };
// Only the snap tool has an option of its own; ManipulatorOptions sits on the sub-menu entry in
// kSelection instead.
const MenuEntry kManipulatorTool[] = {
    entry(C::MoveManipulatorTool), entry(C::ScaleManipulatorTool), entry(C::RotateManipulatorTool),
    entry(C::UniversalManipulatorTool), entry(C::SnapManipulatorTool, C::SnapManipulatorToolOptions),
    entry(C::NoManipulatorTool), entry(C::MultiManipulatorTool),
};
const MenuEntry kSelectionStyle[] = {
    entry(C::PaintStyleSelection), entry(C::AreaStyleSelection, C::AreaSelectionOptions), entry(C::LassoStyleSelection),
};
const MenuEntry kSnapping[] = {
    entry(C::ComponentSnapping), entry(C::SurfaceSnapping), entry(C::GridSnapping), entry(C::NoSnapping),
};
const MenuEntry kSelectBy[] = {
    entry(C::SelectAllWithSameMaterial), entry(C::SelectAllCreasedEdges), entry(C::SelectAllUVSeams),
};
// Shared: the Selection menu opens it, and kContextTail opens it from the context menus.
const MenuEntry kOrientManipulator[] = {
    entry(C::OrientManipulatorToNormal), entry(C::OrientManipulatorToObject), entry(C::OrientManipulatorToWorld),
};
// Unlike kOrientManipulator this sub-menu is not shared; only the Selection menu opens it. The
// repositioning toggle is a separate command, set apart by the separator.
const MenuEntry kAutoOrientManipulator[] = {
    entry(C::AutoOrientManipStandard), entry(C::AutoOrientManipToNormal), entry(C::AutoOrientManipToObject),
    entry(C::AutoOrientManipToWorld), entry(C::AutoOrientManipOff), separator,
    entry(C::EnableManipRepositioningToggle),
};
// Seams and pins each have a mark, an unmark and a toggle command here, while the UV edge and UV
// vertex context menus offer just the toggle. MaterialEditor is also listed in kEditorsOptions, so
// a command does not identify a single menu entry.
const MenuEntry kUVsMaterials[] = {
    entry(C::MaterialEditor), separator,
    subMenu(C::RecreateUVs, C::RecreateUVsOptions), entry(C::UnwrapUVsUsingLSCM), entry(C::LiveUVUnwrappingToggle),
    separator,
    entry(C::MarkUVSeams), entry(C::UnmarkUVSeams), entry(C::MarkUVSeamsToggle), separator,
    entry(C::PinUVVertices), entry(C::UnpinUVVertices), entry(C::PinUVVerticesToggle), separator,
    entry(C::MoveAndSew), entry(C::MirrorUVs), subMenu(C::NudgeUVs), entry(C::FlipUVs), separator,
    entry(C::ArrangeUVsInBounds), entry(C::ScaleUVsToBounds), entry(C::ScaleUVsProportionally), separator,
    entry(C::ExportUVsToImage, C::ExportUVsToImageOptions), entry(C::GenerateNormalMap, C::NormalMapOptions),
    entry(C::GenerateDisplacementMap, C::DisplacementMapOptions),
};
// RecreateUVsOptions belongs to the entry that opens this sub-menu; the planar-region command has
// separate options.
const MenuEntry kRecreateUVs[] = {
    entry(C::RecreateUVsUsingXYZCoords), entry(C::RecreateUVsPerFace),
    entry(C::RecreateUVsUsingPlanarRegions, C::RecreateUVsPlanarRegionsOptions),
    entry(C::RecreateUVsUsingLSCMUnwrapping), entry(C::RecreateUVsUsingNeighbors),
};
// All six directions lead to the same NudgeUVsOptions, while the entries that open this sub-menu
// carry no option.
const MenuEntry kNudgeUVs[] = {
    entry(C::NudgeUVsUPlus, C::NudgeUVsOptions), entry(C::NudgeUVsUMinus, C::NudgeUVsOptions),
    entry(C::NudgeUVsVPlus, C::NudgeUVsOptions), entry(C::NudgeUVsVMinus, C::NudgeUVsOptions),
    entry(C::NudgeUVsRotationPlus, C::NudgeUVsOptions), entry(C::NudgeUVsRotationMinus, C::NudgeUVsOptions),
};
// Three sub-menus are opened from here. ObjectDisplayMode and ViewportCamera are shared with the
// context menus; ViewportLayout is not.
const MenuEntry kDisplay[] = {
    entry(C::AddLight, C::LightOptions), entry(C::UseSceneLightsToggle), entry(C::LockSceneLightingToCamera),
    entry(C::MakeSceneLightsDefault), separator,
    subMenu(C::ObjectDisplayMode), separator,
    entry(C::FrameSelection), entry(C::FocusSelection), entry(C::HideSelection), entry(C::HideUnselected),
    entry(C::ShowAll), entry(C::UnselectedToWireframe), entry(C::UnselectedToGhostShading), separator,
    subMenu(C::ViewportLayout), subMenu(C::ViewportCamera), entry(C::WalkthroughModeToggle), separator,
    entry(C::ShowWorkGridsToggle), entry(C::ShowManipulatorToggle), entry(C::ShowViewportImagesToggle),
    entry(C::ShowLightsToggle), entry(C::ShowUVSeamsToggle), entry(C::ShowButtonsToggle), entry(C::NextButtonPage),
    separator,
    entry(C::SetViewportImage), entry(C::SelectViewportImage), entry(C::DeleteViewportImage), separator,
    entry(C::RenderExternal, C::RenderExternalOptions),
};
// Shared with the context menus through kContextTail, so changes here show up there as well.
const MenuEntry kObjectDisplayMode[] = {
    entry(C::WireframeMode), entry(C::FlatShadeMode), entry(C::SmoothShadeMode), entry(C::FastShadeMode),
    entry(C::GhostedShadeMode), separator,
    entry(C::ShowWireframe), entry(C::HideWireframe), separator,
    entry(C::ShowTextures), entry(C::HideTextures), separator,
    entry(C::ShowNormals), entry(C::HideNormals),
};
const MenuEntry kViewportLayout[] = {
    entry(C::SingleViewLayout), entry(C::HorizontalSplitLayout), entry(C::VerticalSplitLayout),
    entry(C::ThreeViewLayoutRight), entry(C::ThreeViewLayoutLeft), entry(C::FourViewLayout),
};
// Also reached through kContextTail. The two UV views are in the same list as the perspective and
// orthographic ones.
const MenuEntry kViewportCamera[] = {
    entry(C::FreePerspectiveView), entry(C::FreeOrthographicView), entry(C::TopOrthographicView),
    entry(C::FrontOrthographicView), entry(C::LeftOrthographicView), entry(C::RightOrthographicView),
    entry(C::BackOrthographicView), entry(C::BottomOrthographicView), entry(C::UV2DView), entry(C::UV3DView),
};
// MaterialEditor and BrushEditor are used elsewhere too, the first as an entry of kUVsMaterials
// and the second as the option of PaintDisplacement.
const MenuEntry kEditorsOptions[] = {
    entry(C::SceneEditor), entry(C::SceneInfo), entry(C::ObjectProperties), entry(C::ToolProperties),
    entry(C::CreateProperties), separator,
    entry(C::NumericalEditor), entry(C::MaterialEditor), entry(C::BrushEditor), separator,
    entry(C::GeneralSettings), entry(C::SubdivisionSettings), entry(C::DisplaySettings), entry(C::ColorSettings),
    entry(C::ButtonSettings), entry(C::KeyboardSettings), entry(C::MouseSettings), separator,
    entry(C::SaveAllSettings), entry(C::LoadAllSettings),
};
const MenuEntry kHelp[] = { entry(C::ContextHelp), entry(C::Tutorials), entry(C::OnlineManual), entry(C::AboutDialog) };

// The context menus show the menu-bar actions without their option actions.
const MenuEntry kVertexContext[] = {
    subMenu(C::Append), entry(C::Bevel), entry(C::Break), entry(C::Cut), entry(C::Flatten), entry(C::LocalMove),
    entry(C::Merge), entry(C::SelectPath), entry(C::Smooth),
};
// FillHole, SelectRing, Slide and SpinEdge appear in no other context table. There are no
// sub-menus here beyond those of kContextTail.
const MenuEntry kEdgeContext[] = {
    entry(C::Bevel), entry(C::Break), entry(C::Cut), entry(C::Extrude), entry(C::FillHole), entry(C::Flatten),
    entry(C::LocalMove), entry(C::Merge), entry(C::SelectLoop), entry(C::SelectRing), entry(C::SelectPath),
    entry(C::Slide), entry(C::Smooth), entry(C::SpinEdge), entry(C::SplitLoop),
};
// InsetScale, LocalScale and Orient appear in no other context table, and Bridge is shared with
// the object one.
const MenuEntry kFaceContext[] = {
    entry(C::Bevel), entry(C::Break), entry(C::Bridge), entry(C::Cut), entry(C::Extrude), entry(C::Flatten),
    entry(C::InsetScale), entry(C::LocalMove), entry(C::LocalScale), entry(C::Merge), entry(C::Orient),
    entry(C::SelectLoop), entry(C::SelectPath), entry(C::Smooth), entry(C::SplitLoop),
};
// The one context table that opens Boolean, here without the options it has in the Modify menu.
// CombineObjects comes from the Create menu, not from Modify.
const MenuEntry kObjectContext[] = {
    subMenu(C::Append), entry(C::Bevel), entry(C::Break), subMenu(C::Boolean), entry(C::Bridge), entry(C::Cut),
    entry(C::CombineObjects), entry(C::Shell), entry(C::Smooth),
};
// The UV menus open the menu-bar Recreate UVs and Nudge UVs themselves.
const MenuEntry kUvObjectContext[] = {
    subMenu(C::RecreateUVs, C::RecreateUVsOptions), entry(C::UnwrapUVsUsingLSCM), entry(C::LiveUVUnwrappingToggle),
    separator,
    subMenu(C::NudgeUVs), entry(C::ArrangeUVsInBounds), entry(C::ScaleUVsToBounds), entry(C::ScaleUVsProportionally),
};
// The entries of kUvObjectContext plus Break and Smooth. RecreateUVs keeps its option here, as it
// does in the object table.
const MenuEntry kUvFaceContext[] = {
    subMenu(C::RecreateUVs, C::RecreateUVsOptions), entry(C::UnwrapUVsUsingLSCM), entry(C::LiveUVUnwrappingToggle),
    separator,
    subMenu(C::NudgeUVs), entry(C::Break), entry(C::Smooth), separator,
    entry(C::ArrangeUVsInBounds), entry(C::ScaleUVsToBounds), entry(C::ScaleUVsProportionally),
};
// Leaves out RecreateUVs and the commands that arrange and scale UVs, and adds MoveAndSew and the
// seam toggle.
const MenuEntry kUvEdgeContext[] = {
    entry(C::UnwrapUVsUsingLSCM), entry(C::LiveUVUnwrappingToggle), separator,
    subMenu(C::NudgeUVs), entry(C::Break), entry(C::MoveAndSew), entry(C::Smooth), separator,
    entry(C::MarkUVSeamsToggle),
};
// Adds Merge and the pin toggle, which the other UV context tables do not have, and like the edge
// table leaves out RecreateUVs.
const MenuEntry kUvVertexContext[] = {
    entry(C::UnwrapUVsUsingLSCM), entry(C::LiveUVUnwrappingToggle), separator,
    subMenu(C::NudgeUVs), entry(C::Break), entry(C::Merge), entry(C::Smooth), separator,
    entry(C::ArrangeUVsInBounds), entry(C::ScaleUVsToBounds), entry(C::ScaleUVsProportionally), separator,
    entry(C::PinUVVerticesToggle),
};
// Starts with a separator so that it can follow the entries of a context menu. Its three sub-menus
// are all in kSharedSubMenus, and a sub-menu added here should be listed there if it needs a
// context copy.
const MenuEntry kContextTail[] = {
    separator, subMenu(C::OrientManipulator), subMenu(C::ObjectDisplayMode), subMenu(C::ViewportCamera),
};
// clang-format on

template <int N>
constexpr MenuContents contents(Command menu, const MenuEntry (&entries)[N])
{
    // N is deduced from the array, so the count follows the table when entries are added; kAppend
    // gives 2. Only a pointer to the array is kept, which is why the tables must outlive the
    // contents.
    return { menu, { entries, N } };
}

// In the order they are filled; a shared sub-menu is filled in both copies.
const MenuContents kMenuBarContents[] = {
    contents(C::File, kFile),
    contents(C::Edit, kEdit),
    contents(C::Create, kCreate),
    contents(C::Modify, kModify),
    contents(C::Append, kAppend),
    contents(C::Boolean, kBoolean),
    contents(C::Mirroring, kMirroring),
    contents(C::Subdivision, kSubdivision),
    contents(C::Selection, kSelection),
    contents(C::SelectionMode, kSelectionMode),
    contents(C::ConvertSelectionTo, kConvertSelectionTo),
    contents(C::ManipulatorTool, kManipulatorTool),
    contents(C::SelectionStyle, kSelectionStyle),
    contents(C::Snapping, kSnapping),
    contents(C::SelectBy, kSelectBy),
    contents(C::OrientManipulator, kOrientManipulator),
    contents(C::AutoOrientManipulator, kAutoOrientManipulator),
    contents(C::UVsMaterials, kUVsMaterials),
    contents(C::RecreateUVs, kRecreateUVs),
    contents(C::NudgeUVs, kNudgeUVs),
    contents(C::Display, kDisplay),
    contents(C::ObjectDisplayMode, kObjectDisplayMode),
    contents(C::ViewportLayout, kViewportLayout),
    contents(C::ViewportCamera, kViewportCamera),
    contents(C::EditorsOptions, kEditorsOptions),
    contents(C::Help, kHelp),
};

// Each row belongs to one context menu and leaves out the common ending, which contextTail
// supplies separately.
const MenuContents kContextContents[] = {
    contents(C::VertexContextMenu, kVertexContext),
    contents(C::EdgeContextMenu, kEdgeContext),
    contents(C::FaceContextMenu, kFaceContext),
    contents(C::ObjectContextMenu, kObjectContext),
    contents(C::UvObjectContextMenu, kUvObjectContext),
    contents(C::UvFaceContextMenu, kUvFaceContext),
    contents(C::UvEdgeContextMenu, kUvEdgeContext),
    contents(C::UvVertexContextMenu, kUvVertexContext),
};

// Taking the array by reference keeps its length, which a plain pointer would lose:
// kSharedSubMenus gives a view of 5. Nothing is copied, and the view stays valid because the
// tables last as long as the program.
template <typename T, int N> constexpr TableView<T> view(const T (&table)[N])
{
    return { table, N };
}

} // namespace

TableView<Command> menuBarMenus()
{
    return view(kMenuBarMenus);
}

TableView<Command> sharedSubMenus()
{
    return view(kSharedSubMenus);
}

// Ids only; the entries of these sub-menus are found through menuBarContents or menuBarContentsOf.
TableView<Command> otherSubMenus()
{
    return view(kOtherSubMenus);
}

// Includes MultiContextMenu, for which contextContents has no row.
TableView<Command> contextMenuIds()
{
    return view(kContextMenuIds);
}

// Covers the sub-menus as well as the top-level menus, in filling order.
TableView<MenuContents> menuBarContents()
{
    return view(kMenuBarContents);
}

TableView<MenuContents> contextContents()
{
    return view(kContextContents);
}

TableView<MenuEntry> contextTail()
{
    return view(kContextTail);
}

// Searches the rows in order and returns a pointer into the static table, which the caller must
// not free. C::Append finds the fifth row. Context menus are not searched, so C::VertexContextMenu
// gives null, as does a command that is not a menu; callers must check for that.
const MenuContents* menuBarContentsOf(Command menu)
{
    for (const MenuContents& table : kMenuBarContents)
        if (table.menu == menu)
            return &table;
    return nullptr;
}
