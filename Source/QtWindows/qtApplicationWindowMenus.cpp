// The main window's menus: the menu-bar menus with their sub-menus, the
// Custom Primitives files menu and the viewport's context menus, built once
// from the tables below.
#include "qsCustomMenu.h"
#include "qsCustomMenuBar.h"
#include "qsMenuAction.h"
#include "qtApplicationWindow.h"

#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneController.h"

#include <QLayout>
#include <QToolBar>

namespace {

enum class EntryKind { Command, SubMenu, Separator };

// A command entry with its option action, a sub-menu (by its menu id, with
// an option action of its own), or a separator.
struct MenuEntry {
    EntryKind kind;
    Command id;
    Command option;
};

constexpr MenuEntry entry(Command command, Command option = Command::None)
{
    return { EntryKind::Command, command, option };
}
constexpr MenuEntry subMenu(Command menu, Command option = Command::None)
{
    return { EntryKind::SubMenu, menu, option };
}
constexpr MenuEntry separator { EntryKind::Separator, Command::None, Command::None };

using C = Command;

// The menus in the order they are made. The sub-menus the context menus
// share with the menu bar are made twice: the context copies before the
// files menu, the menu-bar copies after it.
const Command kSharedSubMenus[] = { C::Append, C::OrientManipulator, C::ObjectDisplayMode, C::Boolean,
    C::ViewportCamera };
const Command kMenuBarMenus[]
    = { C::File, C::Edit, C::Create, C::Modify, C::Subdivision, C::Selection, C::UVsMaterials, C::Display,
          C::EditorsOptions, C::Help };
const Command kOtherSubMenus[] = { C::Mirroring, C::SelectionMode, C::ConvertSelectionTo, C::ManipulatorTool,
    C::SelectionStyle, C::Snapping, C::SelectBy, C::AutoOrientManipulator, C::ViewportLayout, C::RecreateUVs,
    C::NudgeUVs };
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
const MenuEntry kAppend[] = { entry(C::AppendPolygon), entry(C::AppendEdges) };
const MenuEntry kBoolean[] = { entry(C::BooleanSubtract), entry(C::BooleanCombine), entry(C::BooleanIntersect) };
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
const MenuEntry kSelectionMode[] = {
    entry(C::VertexSelectionMode), entry(C::EdgeSelectionMode), entry(C::FaceSelectionMode),
    entry(C::ObjectSelectionMode), entry(C::MultiSelectionMode),
};
const MenuEntry kConvertSelectionTo[] = { entry(C::ConvertToVertices), entry(C::ConvertToEdges), entry(C::ConvertToFaces) };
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
const MenuEntry kOrientManipulator[] = {
    entry(C::OrientManipulatorToNormal), entry(C::OrientManipulatorToObject), entry(C::OrientManipulatorToWorld),
};
const MenuEntry kAutoOrientManipulator[] = {
    entry(C::AutoOrientManipStandard), entry(C::AutoOrientManipToNormal), entry(C::AutoOrientManipToObject),
    entry(C::AutoOrientManipToWorld), entry(C::AutoOrientManipOff), separator,
    entry(C::EnableManipRepositioningToggle),
};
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
const MenuEntry kRecreateUVs[] = {
    entry(C::RecreateUVsUsingXYZCoords), entry(C::RecreateUVsPerFace),
    entry(C::RecreateUVsUsingPlanarRegions, C::RecreateUVsPlanarRegionsOptions),
    entry(C::RecreateUVsUsingLSCMUnwrapping), entry(C::RecreateUVsUsingNeighbors),
};
const MenuEntry kNudgeUVs[] = {
    entry(C::NudgeUVsUPlus, C::NudgeUVsOptions), entry(C::NudgeUVsUMinus, C::NudgeUVsOptions),
    entry(C::NudgeUVsVPlus, C::NudgeUVsOptions), entry(C::NudgeUVsVMinus, C::NudgeUVsOptions),
    entry(C::NudgeUVsRotationPlus, C::NudgeUVsOptions), entry(C::NudgeUVsRotationMinus, C::NudgeUVsOptions),
};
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
const MenuEntry kViewportCamera[] = {
    entry(C::FreePerspectiveView), entry(C::FreeOrthographicView), entry(C::TopOrthographicView),
    entry(C::FrontOrthographicView), entry(C::LeftOrthographicView), entry(C::RightOrthographicView),
    entry(C::BackOrthographicView), entry(C::BottomOrthographicView), entry(C::UV2DView), entry(C::UV3DView),
};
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
const MenuEntry kEdgeContext[] = {
    entry(C::Bevel), entry(C::Break), entry(C::Cut), entry(C::Extrude), entry(C::FillHole), entry(C::Flatten),
    entry(C::LocalMove), entry(C::Merge), entry(C::SelectLoop), entry(C::SelectRing), entry(C::SelectPath),
    entry(C::Slide), entry(C::Smooth), entry(C::SpinEdge), entry(C::SplitLoop),
};
const MenuEntry kFaceContext[] = {
    entry(C::Bevel), entry(C::Break), entry(C::Bridge), entry(C::Cut), entry(C::Extrude), entry(C::Flatten),
    entry(C::InsetScale), entry(C::LocalMove), entry(C::LocalScale), entry(C::Merge), entry(C::Orient),
    entry(C::SelectLoop), entry(C::SelectPath), entry(C::Smooth), entry(C::SplitLoop),
};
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
const MenuEntry kUvFaceContext[] = {
    subMenu(C::RecreateUVs, C::RecreateUVsOptions), entry(C::UnwrapUVsUsingLSCM), entry(C::LiveUVUnwrappingToggle),
    separator,
    subMenu(C::NudgeUVs), entry(C::Break), entry(C::Smooth), separator,
    entry(C::ArrangeUVsInBounds), entry(C::ScaleUVsToBounds), entry(C::ScaleUVsProportionally),
};
const MenuEntry kUvEdgeContext[] = {
    entry(C::UnwrapUVsUsingLSCM), entry(C::LiveUVUnwrappingToggle), separator,
    subMenu(C::NudgeUVs), entry(C::Break), entry(C::MoveAndSew), entry(C::Smooth), separator,
    entry(C::MarkUVSeamsToggle),
};
const MenuEntry kUvVertexContext[] = {
    entry(C::UnwrapUVsUsingLSCM), entry(C::LiveUVUnwrappingToggle), separator,
    subMenu(C::NudgeUVs), entry(C::Break), entry(C::Merge), entry(C::Smooth), separator,
    entry(C::ArrangeUVsInBounds), entry(C::ScaleUVsToBounds), entry(C::ScaleUVsProportionally), separator,
    entry(C::PinUVVerticesToggle),
};
const MenuEntry kContextTail[] = {
    separator, subMenu(C::OrientManipulator), subMenu(C::ObjectDisplayMode), subMenu(C::ViewportCamera),
};
// clang-format on

// The entries checked while a state holds the entry's value.
struct NumberCheck {
    Command command;
    int MenuCheckStates::*state;
    int value;
};
using M = MenuCheckStates;
// clang-format off
const NumberCheck kNumberChecks[] = {
    { C::VertexSelectionMode, &M::selectionMode, 0 }, { C::EdgeSelectionMode, &M::selectionMode, 1 },
    { C::FaceSelectionMode, &M::selectionMode, 2 }, { C::MultiSelectionMode, &M::selectionMode, 3 },
    { C::ObjectSelectionMode, &M::selectionMode, 4 },
    { C::MoveManipulatorTool, &M::manipulatorTool, 0 }, { C::ScaleManipulatorTool, &M::manipulatorTool, 1 },
    { C::RotateManipulatorTool, &M::manipulatorTool, 2 }, { C::UniversalManipulatorTool, &M::manipulatorTool, 3 },
    { C::SnapManipulatorTool, &M::manipulatorTool, 4 }, { C::NoManipulatorTool, &M::manipulatorTool, 5 },
    { C::MultiManipulatorTool, &M::manipulatorTool, 6 },
    { C::AreaStyleSelection, &M::selectionStyle, 0 }, { C::PaintStyleSelection, &M::selectionStyle, 1 },
    { C::LassoStyleSelection, &M::selectionStyle, 2 },
    { C::NoSnapping, &M::snapping, 0 }, { C::GridSnapping, &M::snapping, 1 },
    { C::ComponentSnapping, &M::snapping, 2 }, { C::SurfaceSnapping, &M::snapping, 3 },
    { C::AutoOrientManipStandard, &M::autoOrient, 0 }, { C::AutoOrientManipToWorld, &M::autoOrient, 1 },
    { C::AutoOrientManipToObject, &M::autoOrient, 2 }, { C::AutoOrientManipToNormal, &M::autoOrient, 3 },
    { C::AutoOrientManipOff, &M::autoOrient, 4 },
    { C::SingleViewLayout, &M::layout, 0 }, { C::FourViewLayout, &M::layout, 1 },
    { C::VerticalSplitLayout, &M::layout, 2 }, { C::HorizontalSplitLayout, &M::layout, 3 },
    { C::ThreeViewLayoutRight, &M::layout, 4 }, { C::ThreeViewLayoutLeft, &M::layout, 5 },
};
// clang-format on

// The on/off entries, checked while their state is on.
struct FlagCheck {
    Command command;
    bool MenuCheckStates::*state;
};
const FlagCheck kFlagChecks[] = {
    { C::SoftSelectionToggle, &M::softSelection },
    { C::WalkthroughModeToggle, &M::walkthrough },
    { C::ManipulatorEditModeToggle, &M::manipulatorEditMode },
    { C::LockSceneLightingToCamera, &M::lightsLockedToCamera },
    { C::EnableManipRepositioningToggle, &M::manipulatorRepositioning },
    { C::ShowManipulatorToggle, &M::showManipulators },
    { C::ShowWorkGridsToggle, &M::showGrids },
    { C::ShowButtonsToggle, &M::showButtons },
    { C::ShowViewportImagesToggle, &M::showViewportImages },
    { C::UseSceneLightsToggle, &M::useSceneLights },
    { C::ShowLightsToggle, &M::showLights },
    { C::LiveUVUnwrappingToggle, &M::liveUvUnwrapping },
    { C::ShowUVSeamsToggle, &M::showUvSeams },
};

struct MenuContents {
    Command menu;
    const MenuEntry* entries;
    int count;
};

template <int N>
constexpr MenuContents contents(Command menu, const MenuEntry (&entries)[N])
{
    return { menu, entries, N };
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

bool isShared(Command menu)
{
    for (Command shared : kSharedSubMenus)
        if (shared == menu)
            return true;
    return false;
}

bool isUvContextMenu(Command menu)
{
    return commandNumber(menu) >= commandNumber(C::UvObjectContextMenu)
        && commandNumber(menu) <= commandNumber(C::UvVertexContextMenu);
}

} // namespace

void qtApplicationWindow::buildMenus()
{
    createMenus();
    connectMenus();
    createMenuBar();
    fillMenuBarMenus();
    fillContextMenus();
}

qsCustomMenu* qtApplicationWindow::newMenu(Command id)
{
    qsCustomMenu* menu = new qsCustomMenu(commandNumber(id), this);
    menuList.append(menu);
    return menu;
}

void qtApplicationWindow::createMenus()
{
    for (Command id : kMenuBarMenus)
        newMenu(id);
    fileMenu = menuList[0];
    for (Command id : kSharedSubMenus)
        newMenu(id);
    const String primitives = controller->applicationManager().primitivesFolder();
    filesMenu = new qsCustomFilesMenu(commandNumber(C::CustomPrimitives), primitives,
        commandNumber(C::FirstFileEntry), this);
    menuList.append(filesMenu);
    for (Command id : kSharedSubMenus)
        newMenu(id);
    for (Command id : kOtherSubMenus)
        newMenu(id);
    for (Command id : kContextMenuIds)
        contextMenuList.append(newMenu(id));
}

void qtApplicationWindow::connectMenus()
{
    for (qsCustomMenu* menu : menuList) {
        connect(menu, &qsCustomMenu::triggered, this, &qtApplicationWindow::menuTriggered);
        connect(menu, &qsCustomMenu::hovered, this, &qtApplicationWindow::menuHovered);
        connect(menu, &qsCustomMenu::aboutToShowSelf, this, &qtApplicationWindow::menuAboutToShow);
        connect(menu, &qsCustomMenu::assignShortcut, this, &qtApplicationWindow::assignShortcut);
        connect(menu, &qsCustomMenu::menuClosed, this, &qtApplicationWindow::menuClosed);
    }
}

void qtApplicationWindow::createMenuBar()
{
    QToolBar* toolBar = new QToolBar(this);
    // The dock layout the core stores names every bar it holds.
    toolBar->setObjectName(QStringLiteral("Menu Bar"));
    addToolBar(toolBar);
    menuBarWidget = new qsCustomMenuBar(this);
    toolBar->addWidget(menuBarWidget);
    toolBar->setWindowFlags(toolBar->windowFlags() | Qt::FramelessWindowHint);
    toolBar->setMovable(false);
    toolBar->layout()->setContentsMargins(0, 0, 0, 0);
    for (Command id : kMenuBarMenus)
        menuBarWidget->addMenu(findMenu(id, false));
}

qsCustomMenu* qtApplicationWindow::findMenu(Command id, bool contextCopy) const
{
    // The context copy of a shared sub-menu is the first one made.
    bool skipFirst = isShared(id) && !contextCopy;
    for (qsCustomMenu* menu : menuList) {
        if (menu->commandId() != commandNumber(id))
            continue;
        if (!skipFirst)
            return menu;
        skipFirst = false;
    }
    return nullptr;
}

qsMenuAction* qtApplicationWindow::newAction(Command command)
{
    const int id = commandNumber(command);
    for (const NumberCheck& check : kNumberChecks)
        if (check.command == command)
            return new qsMenuAction(id, this, &(checkStates.*check.state), check.value);
    for (const FlagCheck& check : kFlagChecks)
        if (check.command == command)
            return new qsMenuAction(id, this, &(checkStates.*check.state));
    return new qsMenuAction(id, this);
}

qsMenuAction* qtApplicationWindow::barAction(Command command) const
{
    for (qsMenuAction* action : barActions)
        if (action->commandId() == commandNumber(command))
            return action;
    return nullptr;
}

namespace {

// Fills one menu from its table. Sub-menus are looked up through the
// window; commands get a new action, or the menu-bar's when reused.
template <typename SubMenuOf, typename ActionOf, typename OptionOf>
void fillMenu(qsCustomMenu& menu, const MenuContents& table, SubMenuOf subMenuOf, ActionOf actionOf,
    OptionOf optionOf)
{
    for (int i = 0; i < table.count; ++i) {
        const MenuEntry& item = table.entries[i];
        switch (item.kind) {
        case EntryKind::Separator:
            menu.addSeparator();
            break;
        case EntryKind::SubMenu:
            menu.addSubMenu(subMenuOf(item.id), optionOf(item.option));
            break;
        case EntryKind::Command:
            menu.addAction(actionOf(item.id), optionOf(item.option));
            break;
        }
    }
}

} // namespace

void qtApplicationWindow::fillMenuBarMenus()
{
    auto option = [this](Command id) -> QAction* { return id == C::None ? nullptr : newAction(id); };
    for (const MenuContents& table : kMenuBarContents) {
        const bool twice = isShared(table.menu);
        for (bool contextCopy : { false, true }) {
            if (contextCopy && !twice)
                break;
            auto subMenuOf = [this, contextCopy](Command id) { return findMenu(id, contextCopy); };
            auto action = [this, contextCopy](Command id) -> QAction* {
                qsMenuAction* made = newAction(id);
                if (!contextCopy)
                    barActions.append(made);
                return made;
            };
            fillMenu(*findMenu(table.menu, contextCopy), table, subMenuOf, action, option);
        }
    }
}

void qtApplicationWindow::fillContextMenus()
{
    auto noOption = [](Command) -> QAction* { return nullptr; };
    auto shownAction = [this](Command id) -> QAction* { return barAction(id); };
    auto contextSubMenu = [this](Command id) { return findMenu(id, true); };
    auto barSubMenu = [this](Command id) { return findMenu(id, false); };
    for (qsCustomMenu* menu : contextMenuList) {
        const Command id = static_cast<Command>(menu->commandId());
        if (!isUvContextMenu(id))
            menu->addSubMenu(findMenu(C::Create, false));
        menu->addSubMenu(findMenu(C::SelectionMode, false));
        if (!isUvContextMenu(id)) {
            menu->addAction(barAction(C::Subdivide));
            menu->addAction(barAction(C::Unsubdivide));
        }
        menu->addSeparator();
    }
    auto option = [this](Command id) -> QAction* { return id == C::None ? nullptr : newAction(id); };
    for (const MenuContents& table : kContextContents) {
        qsCustomMenu& menu = *findMenu(table.menu, true);
        if (isUvContextMenu(table.menu))
            fillMenu(menu, table, barSubMenu, shownAction, option);
        else
            fillMenu(menu, table, contextSubMenu, shownAction, noOption);
    }
    const MenuContents tail = contents(C::None, kContextTail);
    for (qsCustomMenu* menu : contextMenuList)
        fillMenu(*menu, tail, contextSubMenu, shownAction, noOption);
}
