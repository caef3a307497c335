// Each command id and the one function that does its work.
#include "core/MeshBoolean.h"
#include "display/Camera.h"
#include "display/SceneDisplayManager.h"
#include "formats/FileDispatch.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/URaddDeleteShapes.h"
#include "scenecore/VantoApplicationWindow.h"
#include "tools/ManipulationContext.h"
#include "tools/SceneToolManager.h"
#include "tools/Snapping.h"

namespace {

// Entries of the files menus (the custom primitives) carry these ids.
constexpr int kFirstFileEntry = 200000;
constexpr int kLastFileEntry = 299999;

} // namespace

// One line per id, so the table reads at a glance.
// clang-format off
void SceneCommandManager::runCommandFunction(int commandId, int x, int y)
{
    if (commandId >= kFirstFileEntry && commandId <= kLastFileEntry) {
        importFileEntry(commandId);
        return;
    }
    SceneDisplayManager& display = displayManagerOf(*managerTable());
    SceneObjectManager& objects = objectManagerOf(*managerTable());
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    SceneToolManager& tools = toolManagerOf(*managerTable());
    using S = SceneSelectionManager;
    switch (commandId) {
    case 0: copy(); break;
    case 1: paste(); break;
    case 2: createUnlessRefused(objects.arrayRefusal(), &SceneObjectManager::createArray); break;
    case 3: createUnlessRefused(objects.instanceRefusal(), &SceneObjectManager::createInstances); break;
    case 4: runSelectionCommand(&S::groupSelection, false); break;
    case 5: moveSelectionByPixel(0, 1); break;
    case 6: moveSelectionByPixel(0, -1); break;
    case 7: moveSelectionByPixel(-1, 0); break;
    case 8: moveSelectionByPixel(1, 0); break;
    case 9: application.closeMainWindow(); break;
    case 10: deleteSelection(); break;
    case 11: runSelectionCommand(&S::hideSelection, false); break;
    case 12: runSelectionCommand(&S::showAll, false); break;
    case 13: runSelectionCommand(&S::hideUnselected, false); break;
    case 14: runSelectionCommand(&S::selectAll, true); break;
    case 15: runSelectionCommand(&S::deselectInactive, true); break;
    case 16: runSelectionCommand(&S::invertSelection, true); break;
    case 17: convertSelection(kFaceMode); break;
    case 18: convertSelection(kEdgeMode); break;
    case 19: convertSelection(kVertexMode); break;
    case 20: runSelectionCommand(&S::expandSelection, true); break;
    case 21: display.toggleWalkthroughMode(); break;
    case 22: tools.toggleManipulatorEditMode(); break;
    case 23: display.cycleShadingMode(1); break;
    case 24: display.setActiveViewCamera(kLeftView); break;
    case 25: display.setActiveViewCamera(kRightView); break;
    case 26: display.setActiveViewCamera(kFrontView); break;
    case 27: display.setActiveViewCamera(kBackView); break;
    case 28: display.setActiveViewCamera(kTopView); break;
    case 29: display.setActiveViewCamera(kBottomView); break;
    case 30: display.setActiveViewCamera(kPerspectiveView); break;
    case 31: display.setActiveViewCamera(kFreeOrthoView); break;
    case 32: changeSelectionMode(kVertexMode); break;
    case 33: changeSelectionMode(kEdgeMode); break;
    case 34: changeSelectionMode(kFaceMode); break;
    case 35: changeSelectionMode(kObjectMode); break;
    case 36: toggleLightSetting("Lock Lights To Camera"); break;
    case 37: toolManagerOf(*managerTable()).extrude(); break;
    case 38: toolManagerOf(*managerTable()).setSnappingMode(kNoSnapping); break;
    case 39: toolManagerOf(*managerTable()).activateBevelTool(); break;
    case 40: runSelectionCommand(&S::calculateSymmetry, false); break;
    case 42: selectionManagerOf(*managerTable()).setRegionStyle(kLassoRegion); break;
    case 43: runSelectionCommand(&S::selectSpecialGeometry, false); break;
    case 45: splitLoopThenSlide(); break;
    case 46: triangulate(); break;
    case 47: subdivide(); break;
    case 48: refineControlMesh(); break;
    case 50: unsubdivide(); break;
    case 51: display.makeSceneLightsDefault(); break;
    case 52: toolManagerOf(*managerTable()).activateManipulatorTool(kUniversalManipulator); break;
    case 53: toolManagerOf(*managerTable()).activateManipulatorTool(kMoveManipulator); break;
    case 54: toolManagerOf(*managerTable()).activateManipulatorTool(kRotateManipulator); break;
    case 55: toolManagerOf(*managerTable()).activateManipulatorTool(kScaleManipulator); break;
    case 56: runSelectionCommand(&S::selectLoop, true); break;
    case 57: display.cycleShadingMode(-1); break;
    case 59: booleanOperation(kBooleanSubtract); break;
    case 60: booleanOperation(kBooleanUnion); break;
    case 61: booleanOperation(kBooleanIntersect); break;
    case 62: duplicate(); break;
    case 63: creaseEdges(); break;
    case 64: uncreaseEdges(); break;
    case 65: tools.setObjectAxis(); break;
    case 66: toolManagerOf(*managerTable()).activateShellTool(); break;
    case 67: mirrorGeometry(); break;
    case 68: undo(); break;
    case 69: redo(); break;
    case 70: combineObjects(); break;
    case 73: merge(); break;
    case 75: unifyNormals(); break;
    case 76: reverseNormals(); break;
    case 77: tools.orientManipulator(kOrientWorld); break;
    case 78: tools.orientSelectionToWorld(); break;
    case 79: tools.orientManipulator(kOrientNormal); break;
    case 80: setShadingMode(commandId); break;
    case 81: setShadingMode(commandId); break;
    case 82: showWireframe(true); break;
    case 83: showWireframe(false); break;
    case 84: runSelectionCommand(&S::unselectedToWireframe, false); break;
    case 85: deInstantiateInstances(); break;
    case 88: clearHigherSubdivision(); break;
    case 89: showNormals(true); break;
    case 90: showNormals(false); break;
    case 91: display.setLayout(1); break;
    case 92: display.setLayout(0); break;
    case 93: display.setLayout(3); break;
    case 94: display.setLayout(2); break;
    case 95: application.newScene(); break;
    case 96: application.openScene(String(), true); break;
    case 97: application.saveCurrent(); break;
    case 98: application.saveScene(String(), SaveOptions()); break;
    case 99: application.loadIntoScene(); break;
    case 100: toggleCurrentSubdivision(); break;
    case 101: application.saveSelected(); break;
    case 102: createObjects(&SceneObjectManager::createCircle); break;
    case 103: createObjects(&SceneObjectManager::createCone); break;
    case 104: createObjects(&SceneObjectManager::createTorus); break;
    case 105: createObjects(&SceneObjectManager::createSphere); break;
    case 106: createObjects(&SceneObjectManager::createArc); break;
    case 107: createObjects(&SceneObjectManager::createGrid); break;
    case 108: createObjects(&SceneObjectManager::createCube); break;
    case 109: createObjects(&SceneObjectManager::createCylinder); break;
    case 110: createUnlessRefused(objects.latheRefusal(), &SceneObjectManager::createLathes); break;
    case 111: createUnlessRefused(objects.extrusionRefusal(), &SceneObjectManager::createExtrusions); break;
    case 112: createUnlessRefused(objects.pathExtrusionRefusal(), &SceneObjectManager::createPathExtrusion); break;
    case 120: application.openOnlineManual(); break;
    case 121: tools.setManipRepositioning(!tools.isManipRepositioning()); break;
    case 122: application.revertToAutosaved(); break;
    case 127: display.focusSelection(); break;
    case 128: application.saveScreenshot(); break;
    case 130: toolManagerOf(*managerTable()).activateOrientTool(); break;
    case 135: runSelectionCommand(&S::selectAffectedGroups, true); break;
    case 136: showTextures(true); break;
    case 137: showTextures(false); break;
    case 143: spinEdge(); break;
    case 148: toolManagerOf(*managerTable()).toggleSnappingMode(kSurfaceSnapping); break;
    case 160: runSelectionCommand(&S::toggleSoftSelection, false); break;
    case 162: runSelectionCommand(&S::selectNextGroup, true); break;
    case 163: runSelectionCommand(&S::restoreSymmetry, false); break;
    case 178: cut(); break;
    case 179: runSelectionCommand(&S::selectRing, true); break;
    case 180: display.frameSelection(); break;
    case 181: repeatLastCommand(); break;
    case 182: toggleInstanceMirror(); break;
    case 183: setShadingMode(commandId); break;
    case 184: toolManagerOf(*managerTable()).toggleSnappingMode(kComponentSnapping); break;
    case 185: selectionManagerOf(*managerTable()).setRegionStyle(kPaintRegion); break;
    case 186: selectionManagerOf(*managerTable()).setRegionStyle(kAreaRegion); break;
    case 187: flatten(); break;
    case 188: runSelectionCommand(&S::clearSelection, true); break;
    case 192: createObjects(&SceneObjectManager::addLight); break;
    case 195: toggleLightSetting("Use Custom Lights"); break;
    case 196: toggleLightSetting("Show Lights"); break;
    case 198: tools.toggleAutoOrient(kOrientWorld, kOrientNormal); break;
    case 199: tools.setAutoOrientMode(kOrientObject); break;
    case 200: tools.toggleAutoOrient(kOrientNormal, kOrientWorld); break;
    case 201: tools.setAutoOrientMode(kOrientOff); break;
    case 202: tools.setAutoOrientMode(kOrientStandard); break;
    case 203: tools.orientManipulator(kOrientObject); break;
    case 205: toolManagerOf(*managerTable()).activateLocalMove(); break;
    case 206: tools.setAxisConstraint(kConstrainX); break;
    case 207: tools.setAxisConstraint(kConstrainY); break;
    case 208: tools.setAxisConstraint(kConstrainZ); break;
    case 209: tools.setAxisConstraint(kConstrainXY); break;
    case 210: tools.setAxisConstraint(kConstrainYZ); break;
    case 211: tools.setAxisConstraint(kConstrainXZ); break;
    case 212: tools.setAxisConstraint(kConstrainFree); break;
    case 213: tools.constrainToScreen(); break;
    case 215: toolManagerOf(*managerTable()).activateInsetScale(); break;
    case 216: toolManagerOf(*managerTable()).activateLocalScale(); break;
    case 219: setShadingMode(commandId); break;
    case 220: setShadingMode(commandId); break;
    case 223: breakSelection(); break;
    case 224: runSelectionCommand(&S::softFalloffUp, false); break;
    case 225: runSelectionCommand(&S::softFalloffDown, false); break;
    case 226: runSelectionCommand(&S::softRadiusUp, false); break;
    case 227: runSelectionCommand(&S::softRadiusDown, false); break;
    case 228: display.zoomViewIn(); break;
    case 229: display.zoomViewOut(); break;
    case 231: bridge(); break;
    case 232: tools.recenterObjectAxis(); break;
    case 233: undoSelection(); break;
    case 234: redoSelection(); break;
    case 235: runSelectionCommand(&S::growSelection, true); break;
    case 236: runSelectionCommand(&S::shrinkSelection, true); break;
    case 241: runSelectionCommand(&S::selectPath, true); break;
    case 242: toolManagerOf(*managerTable()).activateSlideTool(0, true); break;
    case 243: smooth(); break;
    case 245: fillHole(); break;
    case 246: changeSelectionMode(kMultiMode); break;
    case 247: toolManagerOf(*managerTable()).toggleSnappingMode(kGridSnapping); break;
    case 248: objects.recreateUVs(commandId); break;
    case 255: display.setLayout(4); break;
    case 256: display.setLayout(5); break;
    case 259: runSelectionCommand(&S::toggleSymmetry, false); break;
    case 260: display.setActiveViewCamera(kUv2DView); break;
    case 261: display.setActiveViewCamera(kUv3DView); break;
    case 262: liveUvUnwrapping = !liveUvUnwrapping; break;
    case 265: toolManagerOf(*managerTable()).activateManipulatorTool(kNoManipulator); break;
    case 272: application.saveIncremental(); break;
    case 274: runSelectionCommand(&S::assignSoftRadius, false); break;
    case 276: objects.recreateUVs(commandId); break;
    case 277: objects.recreateUVs(commandId); break;
    case 278: objects.recreateUVs(commandId); break;
    case 279: objects.recreateUVs(commandId); break;
    case 297: runSelectionCommand(&S::selectSameMaterial, false); break;
    case 298: runSelectionCommand(&S::selectCreasedEdges, false); break;
    case 299: runSelectionCommand(&S::selectUVSeams, false); break;
    case 301: runSelectionCommand(&S::unselectedToGhost, false); break;
    case 303: application.exportScene(); break;
    case 304: toolManagerOf(*managerTable()).activateManipulatorTool(kSnapManipulator); break;
    case 307: remakeSubdividedLine(); break;
    case 308: toolManagerOf(*managerTable()).activateTestTool(); break;
    case 9001: selectionManagerOf(*managerTable()).tweak(x, y); break;
    case 9003: selectAtPoint(x, y, kSelectComplement, true); break;
    case 9004: selectAtPoint(x, y, kSelectSubtract, true); break;
    case 9005: selectAtPoint(x, y, kSelectAdd, true); break;
    case 9006: selectAtPoint(x, y, kSelectNew, true); break;
    case 9007: selectAtPoint(x, y, kSelectComplement, false); break;
    case 9008: selectAtPoint(x, y, kSelectSubtract, false); break;
    case 9009: selectAtPoint(x, y, kSelectAdd, false); break;
    case 9010: selectAtPoint(x, y, kSelectNew, false); break;
    case 9011: display.beginPanView(x, y); break;
    case 9012: display.beginZoomView(x, y); break;
    case 9013: display.beginRotateView(x, y); break;
    case 9014: display.startOrlenStyleNavigation(); break;
    case 100010: openRecentFile(0); break;
    case 100011: openRecentFile(1); break;
    case 100012: openRecentFile(2); break;
    case 100013: openRecentFile(3); break;
    case 100014: openRecentFile(4); break;
    case 100051: recreatePrimitive(108); break;
    case 100052: runSelectionCommand(&S::applySoftSelectionOptions, false); break;
    case 100053: applyDefaultAmount(140, &SceneToolManager::setBevelAmount); break;
    case 100054: applyDefaultAmount(218, &SceneToolManager::setMoveAmount); break;
    case 100055: applyDefaultAmount(263, &SceneToolManager::setLocalMoveAmount); break;
    case 100056: applyDefaultAmount(141, &SceneToolManager::setInsetAmount); break;
    case 100057: applyDefaultAmount(264, &SceneToolManager::setLocalScaleAmount); break;
    case 100058: applyDefaultAmount(142, &SceneToolManager::setShellAmount); break;
    case 100059: applyDefaultAmount(139, &SceneToolManager::setSlideAmount); break;
    case 100060: recreatePrimitive(102); break;
    case 100061: recreatePrimitive(103); break;
    case 100062: recreatePrimitive(104); break;
    case 100063: recreatePrimitive(105); break;
    case 100064: recreatePrimitive(106); break;
    case 100065: recreatePrimitive(107); break;
    case 100066: recreatePrimitive(109); break;
    case 100067: recreatePrimitive(107); break;
    case 100072: applyLightOptions(); break;
    case 100116: clearFileHistory(); break;
    case 100118: toolManagerOf(*managerTable()).activateLocalRotate(); break;
    default: break;
    }
}
// clang-format on

void SceneCommandManager::importFileEntry(int commandId)
{
    const ManagerTable& table = *managerTable();
    const String path = applicationManagerOf(table).window().fileNameForCommand(commandId);
    if (path.isEmpty())
        return;
    String problem;
    importFile(path.c_str(), table, &problem);
    if (!problem.isEmpty())
        applicationManagerOf(table).showMessage(problem, 0);
}

void SceneCommandManager::repeatLastCommand()
{
    if (repeatTarget != kNoFunctionCommand)
        run(repeatTarget);
}

void SceneCommandManager::applyDefaultAmount(int optionGroup, void (SceneToolManager::*setAmount)(float))
{
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    (toolManagerOf(*managerTable()).*setAmount)(application.prefFloat(optionGroup, "Default Amount"));
    application.redrawNow();
}

void SceneCommandManager::changeSelectionMode(int mode)
{
    recordSelection();
    selectionManagerOf(*managerTable()).setSelectionMode(mode);
}

void SceneCommandManager::runSelectionCommand(void (SceneSelectionManager::*command)(), bool recorded)
{
    if (recorded)
        recordSelection();
    (selectionManagerOf(*managerTable()).*command)();
}

void SceneCommandManager::convertSelection(int target)
{
    recordSelection();
    selectionManagerOf(*managerTable()).convertSelection(target);
}

void SceneCommandManager::selectAtPoint(int x, int y, int style, bool through)
{
    recordSelection();
    // The pick buffer is kept current by every scene change, so a click
    // reads it as it stands.
    selectionManagerOf(*managerTable()).selectAtPoint(x, y, style, through, false);
}

void SceneCommandManager::createObjects(void (SceneObjectManager::*create)())
{
    SceneObjectManager& objects = objectManagerOf(*managerTable());
    URaddShapes* record = new URaddShapes(objects, true);
    (objects.*create)();
    applicationManagerOf(*managerTable()).redrawNow();
    recordUndo(record);
    const Array<Shape*>& made = selectionManagerOf(*managerTable()).selectedObjects();
    newestPrimitive = made.count == 1 ? made[0] : nullptr;
}
