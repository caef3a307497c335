// Each command id and the one function that does its work.
#include "core/MeshBoolean.h"
#include "display/Camera.h"
#include "display/SceneDisplayManager.h"
#include "scenecore/ColorSettings.h"
#include "scenecore/CommandIds.h"
#include "scenecore/FileDispatch.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/OptionsCommands.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/URaddDeleteShapes.h"
#include "scenecore/URaddGroups.h"
#include "scenecore/URchangeMaterialList.h"
#include "scenecore/URcombinedCommands.h"
#include "scenecore/UnitSettings.h"
#include "scenecore/VantoApplicationWindow.h"
#include "tools/ManipulationContext.h"
#include "tools/SceneToolManager.h"
#include "tools/Snapping.h"

namespace {

// Carries out a command id by calling the manager or method that does its work. runCommandFunction
// tests ids in a fixed order: file entries are imported and options-form commands show their form,
// both returning at once, while a window command brings its window up and still goes on to the
// switch. The helpers after it wrap a call in what it needs around it, such as a selection step
// taken first or an undo record built before objects are made. createObjects also sets
// newestPrimitive, which recreatePrimitive relies on when options are applied.
void bringUp(SceneApplicationManager& application, const ToolWindowRow& window, int commandId)
{
    switch (window.opening) {
    case ToolWindowOpening::Shown: application.toolWindows().show(window.entry); break;
    case ToolWindowOpening::Opened: application.toolWindows().open(window.entry); break;
    case ToolWindowOpening::OptionsForm: application.toolWindows().openOptionsForm(window.entry, commandId); break;
    }
}

} // namespace

// One line per id, so the table reads at a glance.
// clang-format off
void SceneCommandManager::runCommandFunction(int commandId, int x, int y)
{
    // File entries are a range of ids, both ends included, with no case of their own in the
    // switch. They are taken out first because the id alone does not say which file is meant;
    // importFileEntry asks the window for the name.
    if (commandId >= commandNumber(Command::FirstFileEntry) && commandId <= commandNumber(Command::LastFileEntry)) {
        importFileEntry(commandId);
        return;
    }
    SceneDisplayManager& display = displayManagerOf(*managerTable());
    SceneObjectManager& objects = objectManagerOf(*managerTable());
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    ToolWindows& windows = application.toolWindows();
    SceneDocument& document = application.sceneDocument();
    SceneToolManager& tools = toolManagerOf(*managerTable());
    SceneSelectionManager& selection = selectionManagerOf(*managerTable());
    SoftSelection& soft = selection.softSelection();
    using S = SceneSelectionManager;
    // kToolWindowCount is the answer for an id that has no options form. Any other answer ends the
    // command here, so a case added below for such an id would not be reached.
    const ToolWindowEntry optionsForm = optionsFormOfCommand(commandId);
    if (optionsForm != kToolWindowCount) {
        windows.showInOptionsForm(optionsForm, commandId);
        return;
    }
    // A window's own command may do more below once it is up.
    if (const ToolWindowRow* window = toolWindowOfCommand(commandId))
        bringUp(application, *window, commandId);
    // The coordinates x and y matter only to the point selections, Tweak and the pan, zoom and
    // rotate view commands; the other cases ignore them. The cast is not checked, so an id without
    // a case ends in the default.
    switch (static_cast<Command>(commandId)) {
    case Command::Copy: copied.copy(); break;
    case Command::Paste: copied.paste(); break;
    // The refusal is worked out as an argument, before createUnlessRefused is entered and so
    // before anything is made. The creating method is passed as a member pointer because a direct
    // call here would run whatever the refusal said. Instance, LatheObject, ExtrusionObject and
    // PathExtrusionObject follow the same pattern.
    case Command::Array: createUnlessRefused(objects.arrayRefusal(), &SceneObjectManager::createArray); break;
    case Command::Instance: createUnlessRefused(objects.instanceRefusal(), &SceneObjectManager::createInstances); break;
    // The flag tells runSelectionCommand whether to record the selection before the command runs.
    // With false, as here, no selection step is taken by that helper, so choose it for each new
    // command with Undo Selection in mind.
    case Command::GroupSelection: runSelectionCommand(&S::groupSelection, false); break;
    // The pair is added to the window position of the selection's centre, where y grows upward: up
    // is (0, 1) and left is (-1, 0). A centre at window position (200, 150) goes to (200, 151) for
    // this command.
    case Command::MoveSelectionUp: moveSelectionByPixel(0, 1); break;
    case Command::MoveSelectionDown: moveSelectionByPixel(0, -1); break;
    case Command::MoveSelectionLeft: moveSelectionByPixel(-1, 0); break;
    case Command::MoveSelectionRight: moveSelectionByPixel(1, 0); break;
    case Command::Exit: application.closeMainWindow(); break;
    case Command::Delete: deleteSelection(); break;
    case Command::HideSelection: runHidingCommand(&S::hideSelection); break;
    case Command::ShowAll: runHidingCommand(&S::showAll); break;
    case Command::HideUnselected: runHidingCommand(&S::hideUnselected); break;
    case Command::SelectAll: runSelectionCommand(&S::selectAll, true); break;
    case Command::DeselectInactive: runSelectionCommand(&S::deselectInactive, true); break;
    case Command::InvertSelection: runSelectionCommand(&S::invertSelection, true); break;
    case Command::ConvertToFaces: convertSelection(kFaceMode); break;
    case Command::ConvertToEdges: convertSelection(kEdgeMode); break;
    case Command::ConvertToVertices: convertSelection(kVertexMode); break;
    case Command::ExpandSelection: runSelectionCommand(&S::expandSelection, true); break;
    case Command::WalkthroughModeToggle: display.toggleWalkthroughMode(); break;
    case Command::ManipulatorEditModeToggle: tools.toggleManipulatorEditMode(); break;
    case Command::CycleShadingForward: display.cycleShadingMode(1); break;
    case Command::LeftOrthographicView: display.setActiveViewCamera(kLeftView); break;
    case Command::RightOrthographicView: display.setActiveViewCamera(kRightView); break;
    case Command::FrontOrthographicView: display.setActiveViewCamera(kFrontView); break;
    case Command::BackOrthographicView: display.setActiveViewCamera(kBackView); break;
    case Command::TopOrthographicView: display.setActiveViewCamera(kTopView); break;
    case Command::BottomOrthographicView: display.setActiveViewCamera(kBottomView); break;
    case Command::FreePerspectiveView: display.setActiveViewCamera(kPerspectiveView); break;
    case Command::FreeOrthographicView: display.setActiveViewCamera(kFreeOrthoView); break;
    case Command::VertexSelectionMode: changeSelectionMode(kVertexMode); break;
    case Command::EdgeSelectionMode: changeSelectionMode(kEdgeMode); break;
    case Command::FaceSelectionMode: changeSelectionMode(kFaceMode); break;
    case Command::ObjectSelectionMode: changeSelectionMode(kObjectMode); break;
    case Command::LockSceneLightingToCamera: toggleSetting(SettingsGroup::LightOptions, "Lock Lights To Camera"); break;
    // Where a tool has properties to show, refreshToolProperties runs first and the tool second.
    // Keep that order in new cases, with the settings group that belongs to the tool.
    case Command::Extrude: windows.refreshToolProperties(SettingsGroup::Extrude); tools.extrude(); break;
    // This mode is set outright, so repeating the command changes nothing. Surface, component and
    // grid snapping go through toggleMode instead.
    case Command::NoSnapping: toolManagerOf(*managerTable()).snapper().setMode(kNoSnapping); break;
    case Command::Bevel: windows.refreshToolProperties(SettingsGroup::Bevel); tools.activateBevelTool(); break;
    case Command::CalculateSymmetry: selection.symmetry().calculate(); break;
    case Command::LassoStyleSelection: selection.picker().setRegionStyle(kLassoRegion); break;
    case Command::SelectSpecialGeometry: runSelectionCommand(&S::selectSpecialGeometry, false); break;
    // The split goes on to the slide tool only if it left edges selected and no temporary tool is
    // running. Cut in face mode also splits a loop, but through splitLoop(false), which neither
    // selects the new edges nor starts a slide.
    case Command::SplitLoop: splitLoopThenSlide(); break;
    case Command::Triangulate: triangulate(); break;
    case Command::Subdivide: subdivide(); break;
    case Command::RefineControlMesh: refineControlMesh(); break;
    case Command::Unsubdivide: unsubdivide(); break;
    case Command::MakeSceneLightsDefault: display.makeSceneLightsDefault(); break;
    case Command::UniversalManipulatorTool: toolManagerOf(*managerTable()).activateManipulatorTool(kUniversalManipulator); break;
    case Command::MoveManipulatorTool: toolManagerOf(*managerTable()).activateManipulatorTool(kMoveManipulator); break;
    case Command::RotateManipulatorTool: toolManagerOf(*managerTable()).activateManipulatorTool(kRotateManipulator); break;
    case Command::ScaleManipulatorTool: toolManagerOf(*managerTable()).activateManipulatorTool(kScaleManipulator); break;
    case Command::SelectLoop: runSelectionCommand(&S::selectLoop, true); break;
    case Command::CycleShadingReverse: display.cycleShadingMode(-1); break;
    // The three boolean commands share one settings group and one method; only the operation
    // constant tells them apart.
    case Command::BooleanSubtract: windows.refreshToolProperties(SettingsGroup::Booleans); booleanOperation(kBooleanSubtract); break;
    case Command::BooleanCombine: windows.refreshToolProperties(SettingsGroup::Booleans); booleanOperation(kBooleanUnion); break;
    case Command::BooleanIntersect: windows.refreshToolProperties(SettingsGroup::Booleans); booleanOperation(kBooleanIntersect); break;
    case Command::Duplicate: copied.duplicate(); break;
    case Command::CreaseEdges: creaseEdges(); break;
    case Command::UncreaseEdges: uncreaseEdges(); break;
    case Command::SetObjectAxis: tools.setObjectAxis(); break;
    case Command::Shell: windows.refreshToolProperties(SettingsGroup::Shell); tools.activateShellTool(); break;
    case Command::MirrorGeometry: windows.refreshToolProperties(SettingsGroup::MirrorGeometry); mirrorGeometry(); break;
    case Command::Undo: undo(); break;
    case Command::Redo: redo(); break;
    case Command::CombineObjects: combineObjects(); break;
    case Command::Merge: merge(); break;
    case Command::UnifyNormals: unifyNormals(); break;
    case Command::ReverseNormals: reverseNormals(); break;
    case Command::OrientManipulatorToWorld: tools.orientManipulator(kOrientWorld); break;
    case Command::OrientSelectionToWorld: tools.orientSelectionToWorld(); break;
    case Command::OrientManipulatorToNormal: tools.orientManipulator(kOrientNormal); break;
    // The id itself is passed on, and shadingModeOfCommand turns it into a mode. FlatShadeMode has
    // no case there and gets its mode from the default, so a new shading command needs a case in
    // both switches or it will shade flat.
    case Command::WireframeMode: setShadingMode(commandId); break;
    case Command::FlatShadeMode: setShadingMode(commandId); break;
    case Command::ShowWireframe: showWireframe(true); break;
    case Command::HideWireframe: showWireframe(false); break;
    case Command::UnselectedToWireframe: runSelectionCommand(&S::unselectedToWireframe, false); break;
    case Command::DeInstantiateInstance: deInstantiateInstances(); break;
    case Command::GenerateNormalMap: generateNormalMap(); break;
    case Command::GenerateDisplacementMap: generateDisplacementMap(); break;
    case Command::RenderExternal: renderExternally(); break;
    case Command::ClearHigherSubdivision: clearHigherSubdivision(); break;
    case Command::ShowNormals: showNormals(true); break;
    case Command::HideNormals: showNormals(false); break;
    // The layout numbers do not follow the order of the cases: 0 is the single view, 1 four views,
    // 2 the vertical split, 3 the horizontal split, and 4 and 5 the three-view layouts with the
    // right and left variants.
    case Command::FourViewLayout: display.setLayout(1); break;
    case Command::SingleViewLayout: display.setLayout(0); break;
    case Command::HorizontalSplitLayout: display.setLayout(3); break;
    case Command::VerticalSplitLayout: display.setLayout(2); break;
    case Command::NewScene: document.newScene(); break;
    case Command::OpenScene: document.openScene(String(), true); break;
    case Command::SaveScene: document.saveCurrent(); break;
    case Command::SaveSceneAs: document.saveScene(String(), SaveOptions()); break;
    case Command::LoadIntoScene: document.loadIntoScene(); break;
    case Command::ToggleCurrentSubdivision: toggleCurrentSubdivision(); break;
    case Command::SaveSelectedObjects: document.saveSelected(); break;
    // The settings group and the creating method must belong to the same primitive, since
    // createPrimitive makes the object with the one and then shows the creation form of the other.
    // A mismatched pair would compile and leave the form editing another primitive's options.
    case Command::Circle: createPrimitive(SettingsGroup::Circle, &SceneObjectManager::createCircle); break;
    case Command::Cone: createPrimitive(SettingsGroup::Cone, &SceneObjectManager::createCone); break;
    case Command::Torus: createPrimitive(SettingsGroup::Torus, &SceneObjectManager::createTorus); break;
    case Command::Sphere: createPrimitive(SettingsGroup::Sphere, &SceneObjectManager::createSphere); break;
    case Command::Arc: createPrimitive(SettingsGroup::Arc, &SceneObjectManager::createArc); break;
    case Command::Grid: createPrimitive(SettingsGroup::Grid, &SceneObjectManager::createGrid); break;
    case Command::Cube: createPrimitive(SettingsGroup::Cube, &SceneObjectManager::createCube); break;
    case Command::Cylinder: createPrimitive(SettingsGroup::Cylinder, &SceneObjectManager::createCylinder); break;
    case Command::LatheObject: createUnlessRefused(objects.latheRefusal(), &SceneObjectManager::createLathes); break;
    case Command::ExtrusionObject: createUnlessRefused(objects.extrusionRefusal(), &SceneObjectManager::createExtrusions); break;
    case Command::PathExtrusionObject: createUnlessRefused(objects.pathExtrusionRefusal(), &SceneObjectManager::createPathExtrusion); break;
    case Command::OnlineManual: application.openOnlineManual(); break;
    // The new state is the opposite of the one the tool manager reports now, so this command keeps
    // no state of its own.
    case Command::EnableManipRepositioningToggle: tools.setManipRepositioning(!tools.isManipRepositioning()); break;
    case Command::RevertToAutosaved: document.autosave().revertToAutosaved(); break;
    case Command::FocusSelection: display.focusSelection(); break;
    case Command::SaveScreenshot: document.saveScreenshot(); break;
    case Command::Orient: toolManagerOf(*managerTable()).activateOrientTool(); break;
    case Command::SelectAffectedGroups: runSelectionCommand(&S::selectAffectedGroups, true); break;
    case Command::ShowTextures: showTextures(true); break;
    case Command::HideTextures: showTextures(false); break;
    case Command::SpinEdge: spinEdge(); break;
    case Command::SurfaceSnapping: toolManagerOf(*managerTable()).snapper().toggleMode(kSurfaceSnapping); break;
    case Command::SoftSelectionToggle: soft.toggle(); break;
    case Command::SelectNextGroup: runSelectionCommand(&S::selectNextGroup, true); break;
    case Command::RestoreSymmetry: selection.symmetry().restore(); break;
    case Command::Cut: cut(); break;
    case Command::SelectRing: runSelectionCommand(&S::selectRing, true); break;
    case Command::FrameSelection: display.frameSelection(); break;
    case Command::Repeat: repeatLastCommand(); break;
    case Command::InstanceMirrorToggle: toggleInstanceMirror(); break;
    case Command::GhostedShadeMode: setShadingMode(commandId); break;
    case Command::ComponentSnapping: toolManagerOf(*managerTable()).snapper().toggleMode(kComponentSnapping); break;
    case Command::PaintStyleSelection: selection.picker().setRegionStyle(kPaintRegion); break;
    case Command::AreaStyleSelection: selection.picker().setRegionStyle(kAreaRegion); break;
    case Command::Flatten: windows.refreshToolProperties(SettingsGroup::Flatten); flatten(); break;
    case Command::Deselect: runSelectionCommand(&S::clearSelection, true); break;
    // A light is made through createObjects directly, so it gets its undo step like a primitive
    // but no creation form is shown. recreatePrimitive leaves it alone, because the last acting
    // command is then not one of the primitives it is asked to re-make.
    case Command::AddLight: createObjects(&SceneObjectManager::addLight); break;
    case Command::UseSceneLightsToggle: toggleSetting(SettingsGroup::LightOptions, "Use Custom Lights"); break;
    case Command::ShowLightsToggle: toggleSetting(SettingsGroup::LightOptions, "Show Lights"); break;
    case Command::PolygonTool: tools.activatePolygonTool(); break;
    case Command::EdgeTool: tools.activateEdgeTool(); break;
    case Command::AppendPolygon: tools.activateAppendPolygonTool(); break;
    case Command::AppendEdges: tools.activateAppendEdgesTool(); break;
    case Command::SurfaceTool: tools.activateSurfaceTool(); break;
    case Command::TopologyTool: tools.activateTopologyTool(); break;
    case Command::DeleteAllStrokes: tools.topologyBrush().deleteAllStrokes(); break;
    // World and normal are toggles that each name the other as their second mode. Object, off and
    // standard are set outright, so repeating those three has no further effect.
    case Command::AutoOrientManipToWorld: tools.toggleAutoOrient(kOrientWorld, kOrientNormal); break;
    case Command::AutoOrientManipToObject: tools.setAutoOrientMode(kOrientObject); break;
    case Command::AutoOrientManipToNormal: tools.toggleAutoOrient(kOrientNormal, kOrientWorld); break;
    case Command::AutoOrientManipOff: tools.setAutoOrientMode(kOrientOff); break;
    case Command::AutoOrientManipStandard: tools.setAutoOrientMode(kOrientStandard); break;
    case Command::OrientManipulatorToObject: tools.orientManipulator(kOrientObject); break;
    case Command::LocalMove: windows.refreshToolProperties(SettingsGroup::LocalMove); tools.activateLocalMove(); break;
    case Command::ConstrainToXAxis: tools.setAxisConstraint(kConstrainX); break;
    case Command::ConstrainToYAxis: tools.setAxisConstraint(kConstrainY); break;
    case Command::ConstrainToZAxis: tools.setAxisConstraint(kConstrainZ); break;
    case Command::ConstrainToXYPlane: tools.setAxisConstraint(kConstrainXY); break;
    case Command::ConstrainToYZPlane: tools.setAxisConstraint(kConstrainYZ); break;
    case Command::ConstrainToXZPlane: tools.setAxisConstraint(kConstrainXZ); break;
    case Command::ConstrainFree: tools.setAxisConstraint(kConstrainFree); break;
    case Command::ConstrainToScreen: tools.constrainToScreen(); break;
    case Command::InsetScale: windows.refreshToolProperties(SettingsGroup::InsetScale); tools.activateInsetScale(); break;
    case Command::LocalScale: windows.refreshToolProperties(SettingsGroup::LocalScale); tools.activateLocalScale(); break;
    case Command::SmoothShadeMode: setShadingMode(commandId); break;
    case Command::FastShadeMode: setShadingMode(commandId); break;
    case Command::Break: breakSelection(); break;
    case Command::SoftSelectionFalloffUp: soft.falloffUp(); break;
    case Command::SoftSelectionFalloffDown: soft.falloffDown(); break;
    case Command::SoftSelectionRadiusUp: soft.radiusUp(); break;
    case Command::SoftSelectionRadiusDown: soft.radiusDown(); break;
    case Command::ZoomViewIn: display.zoomViewIn(); break;
    case Command::ZoomViewOut: display.zoomViewOut(); break;
    case Command::Bridge: bridge(); break;
    case Command::RecenterObjectAxis: tools.recenterObjectAxis(); break;
    case Command::UndoSelection: undoSelection(); break;
    case Command::RedoSelection: redoSelection(); break;
    case Command::GrowSelection: runSelectionCommand(&S::growSelection, true); break;
    case Command::ShrinkSelection: runSelectionCommand(&S::shrinkSelection, true); break;
    case Command::SelectPath: runSelectionCommand(&S::selectPath, true); break;
    // Mode 0 differs from kSplitLoopSlide, the mode 1 that splitLoopThenSlide passes to have the
    // selection cleared when the slide ends. The second argument differs between the two callers
    // as well, so the calls are not interchangeable.
    case Command::Slide: windows.refreshToolProperties(SettingsGroup::Slide); tools.activateSlideTool(0, true); break;
    case Command::Smooth: windows.refreshToolProperties(SettingsGroup::Smooth); smooth(); break;
    case Command::FillHole: fillHole(); break;
    case Command::MultiSelectionMode: changeSelectionMode(kMultiMode); break;
    case Command::GridSnapping: toolManagerOf(*managerTable()).snapper().toggleMode(kGridSnapping); break;
    // The five commands that recreate UVs all make this call, and the id they pass on is the only
    // thing that distinguishes the methods.
    case Command::RecreateUVsUsingXYZCoords: objects.recreateUVs(commandId); break;
    case Command::BrushEditor: tools.activateDisplacementPainting(); break;
    case Command::PaintDisplacement: tools.activateDisplacementPainting(); break;
    case Command::ThreeViewLayoutRight: display.setLayout(4); break;
    case Command::ThreeViewLayoutLeft: display.setLayout(5); break;
    case Command::SymmetryModeToggle: selection.symmetry().toggle(); break;
    case Command::UV2DView: display.setActiveViewCamera(kUv2DView); break;
    case Command::UV3DView: display.setActiveViewCamera(kUv3DView); break;
    case Command::ShowUVSeamsToggle: toggleSetting(SettingsGroup::Display, "Show UV Seams"); break;
    case Command::ShowWorkGridsToggle: toggleSetting(SettingsGroup::Display, "Show Grids"); break;
    case Command::ShowViewportImagesToggle: toggleSetting(SettingsGroup::Display, "Show Viewport Images"); break;
    case Command::SetViewportImage: display.referenceImages().setViewportImage(); break;
    // The selection step is written out here because runSelectionCommand accepts only methods of
    // SceneSelectionManager, and this one belongs to the reference images. It has to come first,
    // while the old selection is still in place.
    case Command::SelectViewportImage: recordSelection(); display.referenceImages().selectViewportImage(); break;
    case Command::DeleteViewportImage: display.referenceImages().deleteViewportImage(); break;
    case Command::ShowManipulatorToggle: toggleShowManipulators(); break;
    case Command::ContextMenu: application.showContextMenu(); break;
    case Command::AboutDialog: application.showAbout(); break;
    // This switch is a field of the command manager rather than a stored setting, so it does not
    // go through toggleSetting and asks for no redraw.
    case Command::LiveUVUnwrappingToggle: liveUvUnwrapping = !liveUvUnwrapping; break;
    case Command::NoManipulatorTool: toolManagerOf(*managerTable()).activateManipulatorTool(kNoManipulator); break;
    case Command::SaveIncremental: document.saveIncremental(); break;
    case Command::AssignSoftSelectionRadius: soft.assignRadius(); break;
    case Command::RecreateUVsPerFace: objects.recreateUVs(commandId); break;
    case Command::RecreateUVsUsingPlanarRegions: objects.recreateUVs(commandId); break;
    case Command::RecreateUVsUsingLSCMUnwrapping: objects.recreateUVs(commandId); break;
    case Command::RecreateUVsUsingNeighbors: objects.recreateUVs(commandId); break;
    case Command::UnwrapUVsUsingLSCM: unwrapUvs(); break;
    // The first flag asks for a toggle. When it is false the second flag is the state to set: true
    // pins and false unpins. markUvSeams takes its two flags in the same order.
    case Command::PinUVVertices: pinUvVertices(false, true); break;
    case Command::PinUVVerticesToggle: pinUvVertices(true, false); break;
    case Command::UnpinUVVertices: pinUvVertices(false, false); break;
    case Command::MarkUVSeamsToggle: markUvSeams(true, true); break;
    case Command::MarkUVSeams: markUvSeams(false, true); break;
    case Command::UnmarkUVSeams: markUvSeams(false, false); break;
    case Command::ArrangeUVsInBounds: arrangeUvsInBounds(); break;
    case Command::ScaleUVsToBounds: scaleUvsToBounds(); break;
    case Command::ScaleUVsProportionally: scaleUvsProportionally(); break;
    case Command::MoveAndSew: moveAndSewUvs(); break;
    case Command::MirrorUVs: mirrorUvs(); break;
    // The first flag picks the direction, false for U and true for V, and the second the sign.
    // Nudging towards smaller V is therefore (true, false).
    case Command::NudgeUVsUPlus: nudgeUvs(false, true); break;
    case Command::NudgeUVsVPlus: nudgeUvs(true, true); break;
    case Command::NudgeUVsUMinus: nudgeUvs(false, false); break;
    case Command::NudgeUVsVMinus: nudgeUvs(true, false); break;
    // Both rotation commands turn about z, the axis perpendicular to the UV plane, and read the
    // same setting. The last flag alone gives the sense, so the stored angle needs no sign of its
    // own.
    case Command::NudgeUVsRotationPlus: rotateUvs(Point3D(0, 0, 1), application.preferences().prefFloat(SettingsGroup::NudgeUVsOptions, "Nudge Rotation Degrees"), true); break;
    case Command::NudgeUVsRotationMinus: rotateUvs(Point3D(0, 0, 1), application.preferences().prefFloat(SettingsGroup::NudgeUVsOptions, "Nudge Rotation Degrees"), false); break;
    // Half a turn about the y axis negates u and keeps v, which mirrors the layout instead of
    // turning it within its plane. Measured from the pivot, a point at (0.2, 0.1) lands at (-0.2,
    // 0.1).
    case Command::FlipUVs: rotateUvs(Point3D(0, 1, 0), 180, true); break;
    case Command::ExportUVsToImage: exportUvsToImage(); break;
    case Command::SelectAllWithSameMaterial: runSelectionCommand(&S::selectSameMaterial, false); break;
    case Command::SelectAllCreasedEdges: runSelectionCommand(&S::selectCreasedEdges, false); break;
    case Command::SelectAllUVSeams: runSelectionCommand(&S::selectUVSeams, false); break;
    case Command::UnselectedToGhostShading: runSelectionCommand(&S::unselectedToGhost, false); break;
    case Command::ExportScene: document.exportScene(); break;
    case Command::SnapManipulatorTool: toolManagerOf(*managerTable()).activateManipulatorTool(kSnapManipulator); break;
    case Command::RemakeSubdividedLine: remakeSubdividedLine(); break;
    case Command::TestTool: toolManagerOf(*managerTable()).activateTestTool(); break;
    case Command::MultiManipulatorTool: tools.activateManipulatorTool(kMultiManipulator); break;
    case Command::ShowButtonsToggle: display.onScreenButtons().toggleShown(); break;
    case Command::PreviousButtonPage: display.onScreenButtons().step(-1); break;
    case Command::NextButtonPage: display.onScreenButtons().step(1); break;
    case Command::ButtonPage1: case Command::ButtonPage2: case Command::ButtonPage3:
    case Command::ButtonPage4: case Command::ButtonPage5: case Command::ButtonPage6:
    case Command::ButtonPage7: case Command::ButtonPage8: case Command::ButtonPage9:
        // The page is the distance from ButtonPage1, counted from zero: ButtonPage1 shows page 0
        // and ButtonPage9 page 8. The nine ids must therefore stay consecutive and in this order.
        display.onScreenButtons().show(commandId - commandNumber(Command::ButtonPage1)); break;
    case Command::Tweak: selection.picker().tweak(x, y); break;
    // The eight point selections combine four styles with one flag. True selects through the
    // surface and false takes only what is visible, so a new style needs a case for each.
    case Command::SelectThruComplement: selectAtPoint(x, y, kSelectComplement, true); break;
    case Command::SelectThruSubtract: selectAtPoint(x, y, kSelectSubtract, true); break;
    case Command::SelectThruAdd: selectAtPoint(x, y, kSelectAdd, true); break;
    case Command::SelectThruNew: selectAtPoint(x, y, kSelectNew, true); break;
    case Command::SelectVisibleComplement: selectAtPoint(x, y, kSelectComplement, false); break;
    case Command::SelectVisibleSubtract: selectAtPoint(x, y, kSelectSubtract, false); break;
    case Command::SelectVisibleAdd: selectAtPoint(x, y, kSelectAdd, false); break;
    case Command::SelectVisibleNew: selectAtPoint(x, y, kSelectNew, false); break;
    case Command::PanView: display.beginPanView(x, y); break;
    case Command::ZoomView: display.beginZoomView(x, y); break;
    case Command::RotateView: display.beginRotateView(x, y); break;
    case Command::OrlenStyleViewManipulation: display.startOrlenStyleNavigation(); break;
    // The list may hold fewer files than there are commands. openRecentFile checks the index
    // against the current count, so with two files in the list the indices 2 to 4 do nothing.
    case Command::OpenRecentFile0: openRecentFile(0); break;
    case Command::OpenRecentFile1: openRecentFile(1); break;
    case Command::OpenRecentFile2: openRecentFile(2); break;
    case Command::OpenRecentFile3: openRecentFile(3); break;
    case Command::OpenRecentFile4: openRecentFile(4); break;
    // The argument is the command that creates the primitive, not the Apply command itself.
    // recreatePrimitive acts only if that command was the last acting one and its object is still
    // the only one selected; it then undoes the creation and runs the command again with the
    // current options. ApplyGrid and RecreateGrid both name Grid and so do the same.
    case Command::ApplyCube: recreatePrimitive(Command::Cube); break;
    case Command::ApplySoftSelection: soft.applyOptions(); break;
    // Each of these pairs the settings group of a tool with the setter that receives its default
    // amount. Extrude is the one whose setter does not carry its name: its amount goes to
    // setMoveAmount.
    case Command::ApplyBevel: applyDefaultAmount(SettingsGroup::Bevel, &SceneToolManager::setBevelAmount); break;
    case Command::ApplyExtrude: applyDefaultAmount(SettingsGroup::Extrude, &SceneToolManager::setMoveAmount); break;
    case Command::ApplyLocalMove: applyDefaultAmount(SettingsGroup::LocalMove, &SceneToolManager::setLocalMoveAmount); break;
    case Command::ApplyInsetScale: applyDefaultAmount(SettingsGroup::InsetScale, &SceneToolManager::setInsetAmount); break;
    case Command::ApplyLocalScale: applyDefaultAmount(SettingsGroup::LocalScale, &SceneToolManager::setLocalScaleAmount); break;
    case Command::ApplyShell: applyDefaultAmount(SettingsGroup::Shell, &SceneToolManager::setShellAmount); break;
    case Command::ApplySlide: applyDefaultAmount(SettingsGroup::Slide, &SceneToolManager::setSlideAmount); break;
    case Command::ApplyCircle: recreatePrimitive(Command::Circle); break;
    case Command::ApplyCone: recreatePrimitive(Command::Cone); break;
    case Command::ApplyTorus: recreatePrimitive(Command::Torus); break;
    case Command::ApplySphere: recreatePrimitive(Command::Sphere); break;
    case Command::ApplyArc: recreatePrimitive(Command::Arc); break;
    case Command::ApplyGrid: recreatePrimitive(Command::Grid); break;
    case Command::ApplyCylinder: recreatePrimitive(Command::Cylinder); break;
    case Command::RecreateGrid: recreatePrimitive(Command::Grid); break;
    case Command::ApplyLightOptions: applyLightOptions(); break;
    // The field of view is applied first, so that the redraw that follows at once already uses it.
    case Command::ApplyDisplaySettings: display.applyFieldOfViewSetting(); application.redrawNow(); break;
    case Command::ApplyManipulatorOptions: requestRedraw(); break;
    case Command::ApplyColorSettings: applyColorSettings(application, false); break;
    case Command::ApplyGeneralSettings: applyUnitSettings(application); break;
    case Command::ClearFileHistory: clearFileHistory(); break;
    case Command::SaveAllSettings: application.settingsFiles().saveAllSettings(); break;
    case Command::LoadAllSettings: application.settingsFiles().loadAllSettings(); break;
    case Command::LocalRotate: toolManagerOf(*managerTable()).activateLocalRotate(); break;
    // A window command with nothing more to do also ends here, its window having been brought up
    // before the switch. An id without a case is therefore no sign of an error, and nothing is
    // reported.
    default: break;
    }
}
// clang-format on

void SceneCommandManager::importFileEntry(int commandId)
{
    const ManagerTable& table = *managerTable();
    // The entries belong to the window, which is asked for the name at the moment the command
    // runs. An empty name means there is no file behind the id, and the command ends without a
    // message.
    const String path = applicationManagerOf(table).window().fileNameForCommand(commandId);
    if (path.isEmpty())
        return;
    String problem;
    // The returned success is left aside, since the message depends on the text alone. A file that
    // was read but left a remark in problem is still reported to the user.
    importIntoScene(path, problem);
    if (!problem.isEmpty())
        applicationManagerOf(table).showMessage(problem, 0);
}

// What a file adds joins the scene as a created object does, as one step
// that Undo takes back: its objects with the materials and groups that came
// with them, while the scene's own stay as they are, whatever their names.
// Undone in reverse, the objects leave their groups before the groups go,
// and come back after them.
bool SceneCommandManager::importIntoScene(const String& path, String& problem)
{
    SceneObjectManager& objects = objectManagerOf(*managerTable());
    // The three counts are taken before the file is read, because afterwards they are the only way
    // here to tell whether it added something.
    const int shapesBefore = objects.allShapesList().count;
    const int materialsBefore = objects.materials().count;
    const int groupsBefore = objects.groups().count;
    // The step and its three parts are built while the scene is still as it was, and the step is
    // handed to the undo history only after the import. Building a part after importFile would
    // give it a scene in which the new objects are already present.
    auto* step = new URcombinedCommands;
    step->append(new URaddGroups(objects));
    step->append(new URchangeMaterialList(objects));
    step->append(new URaddShapes(objects, true));
    // The result is kept apart from the question of whether the scene grew. An import can fail
    // after adding some objects, and those must still be covered by an undo step.
    const bool read = importFile(path.c_str(), *managerTable(), &problem);
    // One grown list is enough. With 3 shapes before and 5 after, the step is recorded even if no
    // material or group came along; with all three counts unchanged it is deleted, so that Undo
    // does not get a step that does nothing.
    if (objects.allShapesList().count > shapesBefore || objects.materials().count > materialsBefore
        || objects.groups().count > groupsBefore)
        recordUndo(step);
    else
        delete step;
    // A false result does not mean an unchanged scene, so a caller must not take it as a sign that
    // no undo step was recorded.
    return read;
}

// Sends the remembered id through run, as recreatePrimitive does with a creation command, instead
// of calling runCommandFunction directly. NoFunction stands for having nothing to repeat, and the
// command then does nothing.
void SceneCommandManager::repeatLastCommand()
{
    if (repeatTarget != commandNumber(Command::NoFunction))
        run(repeatTarget);
}

// Reads the "Default Amount" of the given group and hands it to the tool manager through the
// member pointer. The group and the setter have to belong together, as the amount is passed on
// without any check of its range. The redraw comes last and is immediate, so that the view shows
// the new amount.
void SceneCommandManager::applyDefaultAmount(SettingsGroup optionGroup, void (SceneToolManager::*setAmount)(float))
{
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    (toolManagerOf(*managerTable()).*setAmount)(application.preferences().prefFloat(optionGroup, "Default Amount"));
    application.redrawNow();
}

// Takes a selection step before switching, because a mode change can clear what was selected in
// the old mode, as splitLoop relies on for its faces. Recorded afterwards, the step would hold the
// selection that is already changed.
void SceneCommandManager::changeSelectionMode(int mode)
{
    recordSelection();
    selectionManagerOf(*managerTable()).setSelectionMode(mode);
}

// Runs a selection method without arguments, passed as a member pointer, with the selection
// recorded first if asked. Commands whose method takes an argument cannot use it, which is why
// changeSelectionMode and convertSelection record for themselves.
void SceneCommandManager::runSelectionCommand(void (SceneSelectionManager::*command)(), bool recorded)
{
    if (recorded)
        recordSelection();
    (selectionManagerOf(*managerTable()).*command)();
}

// Converts the selection to the given mode's kind of element. The step is recorded unconditionally
// and before the conversion, so it holds the elements that were selected originally.
void SceneCommandManager::convertSelection(int target)
{
    recordSelection();
    selectionManagerOf(*managerTable()).convertSelection(target);
}

// Records the selection and then lets the picker change it. When the picker returns true, the mark
// of the newest selection step is kept in missedClickStep, which identifies the step belonging to
// this click. The recording must therefore stay ahead of the pick: otherwise the mark would name
// an older step.
void SceneCommandManager::selectAtPoint(int x, int y, int style, bool through)
{
    recordSelection();
    // The pick buffer is kept current by every scene change, so a click
    // reads it as it stands.
    if (selectionManagerOf(*managerTable()).picker().selectAtPoint(x, y, style, through, false))
        missedClickStep = selections.newestStepMark();
}

// Runs a creating method of the object manager as one undo step and remembers the result for
// recreatePrimitive. The record is constructed before the method runs and handed over after it, so
// that it spans exactly what was added. The method is expected to leave its new objects selected,
// since the selection is where newestPrimitive is taken from.
void SceneCommandManager::createObjects(void (SceneObjectManager::*create)())
{
    SceneObjectManager& objects = objectManagerOf(*managerTable());
    URaddShapes* record = new URaddShapes(objects, true);
    (objects.*create)();
    applicationManagerOf(*managerTable()).redrawNow();
    // Recording empties the redo list. When a primitive is being re-made, that frees the old
    // object, to which newestPrimitive still points, so the field must not be read between this
    // line and its new assignment below.
    recordUndo(record);
    const Array<Shape*>& made = selectionManagerOf(*managerTable()).selectedObjects();
    // Only a single selected object counts as the newest primitive. If the command leaves three
    // copies selected, or none, the field becomes null and recreatePrimitive returns without
    // undoing anything.
    newestPrimitive = made.count == 1 ? made[0] : nullptr;
}
