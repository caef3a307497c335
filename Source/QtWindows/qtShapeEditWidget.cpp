// A shape's row in the scene tree: its own hiding, lock and shading, the
// same for every other shape, and the layer actions that set the others
// apart from it.
#include "qtSceneEditorWidget.h"

#include "qsMenuAction.h"
#include "qsToolButtons.h"
#include "shapes/Shape.h"

#include <QGridLayout>
#include <QMenu>

namespace {

// The shading menu mixes these ids with plain shading modes, so the two sets must not overlap. The
// gap from 100089 to 100094 is taken by the "Set Default" entries in kDefaultChoices.
enum ShapeRowId : int {
    kHideOwn = 100079,
    kShowOwn = 100080,
    kHideOthers = 100081,
    kShowOthers = 100082,
    kLockOwn = 100083,
    kUnlockOwn = 100084,
    kLockOthers = 100085,
    kUnlockOthers = 100086,
    kWireframeAndLock = 100087,
    kGhostAndLock = 100088,
    kFlatOthers = 100095,
    kSmoothOthers = 100096,
    kGhostOthers = 100097,
    kFastOthers = 100098,
    kWireframeOthers = 100099,
};

// The mode a layer action gives the other shapes; -1 for hiding and locking.
int layerActionMode(int id)
{
    switch (id) {
    case kWireframeAndLock:
    case kWireframeOthers:
        return kShadeWireframe;
    case kGhostAndLock:
    case kGhostOthers:
        return kShadeGhosted;
    default:
        return -1;
    }
}

// Overlaps with layerActionMode on purpose: kGhostAndLock locks here and also has a mode there, so
// callers test both and do not treat them as alternatives.
bool layerActionLocks(int id)
{
    return id == kLockOthers || id == kWireframeAndLock || id == kGhostAndLock;
}

// "Set Default" entries and the layer action each makes the remembered one.
struct DefaultChoice {
    int entry;
    int action;
};
// Listed in the order of layerTexts in buildMenus, which pairs the two by index: the third text,
// "Wireframe", gets entry 100093 and so kWireframeOthers. Reordering one without the other would
// store the wrong action.
constexpr DefaultChoice kDefaultChoices[] = {
    { 100092, kHideOthers },
    { 100091, kLockOthers },
    { 100093, kWireframeOthers },
    { 100094, kGhostOthers },
    { 100089, kWireframeAndLock },
    { 100090, kGhostAndLock },
};

// Flat, smooth, ghosted, wireframe, flat again; fast counts as smooth's
// cousin and goes back to flat.
int nextShadingStep(int mode)
{
    switch (mode) {
    case kShadeFlat:
        return kShadeSmooth;
    case kShadeSmooth:
        return kShadeGhosted;
    case kShadeGhosted:
        return kShadeWireframe;
    default:
        return kShadeFlat;
    }
}

bool shapeLocked(const Shape* shape)
{
    return shape->hasDisplayFlag(kShapeLocked);
}

// Setting the mode a shape has would still make it its previous one: a
// change of nothing, which must record nothing.
void changeShadingMode(Shape* shape, int mode)
{
    if (shape->shadingMode() != mode)
        shape->setShadingMode(mode);
}

} // namespace

int qtShapeEditWidget::rememberedLayerAction = kWireframeAndLock;

// The buttons must exist before any icon is set. The layer icon is set only here, as it never
// depends on the shape's state; updateIcons handles the other three.
qtShapeEditWidget::qtShapeEditWidget(Shape* shape, WindowServices& services, QWidget* parent)
    : qtSceneEditorWidget(services, parent)
    , rowShape(shape)
{
    QGridLayout* grid = buildButtons();
    // Column 4 lies right of the four buttons in columns 0 to 3 and keeps a small gap there.
    grid->setColumnMinimumWidth(4, 5);
    buildMenus();
    layerButton()->setIcon(icon(kLayerIcon));
    updateIcons();
}

// Builds the four menus once for the life of the row. In the shading menu the shape's own entries
// carry the shading mode itself as their id, while the entries for the others carry ShapeRowId
// values; shadingMenuTriggered relies on that split.
void qtShapeEditWidget::buildMenus()
{
    shadingMenu = newMenu([this](QAction* action) { shadingMenuTriggered(action); });
    addEntry(shadingMenu, "Wireframe", kShadeWireframe);
    addEntry(shadingMenu, "Flat Shade", kShadeFlat);
    addEntry(shadingMenu, "Smooth Shade", kShadeSmooth);
    addEntry(shadingMenu, "Ghosted Shade", kShadeGhosted);
    addEntry(shadingMenu, "Fast Draw", kShadeFastSmooth);
    othersShadingMenu = shadingMenu->addMenu(QStringLiteral("All Others To"));
    addEntry(othersShadingMenu, "Wireframe", kWireframeOthers);
    addEntry(othersShadingMenu, "Flat Shade", kFlatOthers);
    addEntry(othersShadingMenu, "Smooth Shade", kSmoothOthers);
    addEntry(othersShadingMenu, "Ghosted Shade", kGhostOthers);
    addEntry(othersShadingMenu, "Fast Draw", kFastOthers);

    lockingMenu = newMenu([this](QAction* action) { lockingMenuTriggered(action); });
    addEntry(lockingMenu, "Unlock", kUnlockOwn);
    addEntry(lockingMenu, "Lock", kLockOwn);
    addEntry(lockingMenu, "Unlock Others", kUnlockOthers);
    addEntry(lockingMenu, "Lock Others", kLockOthers);

    hidingMenu = newMenu([this](QAction* action) { hidingMenuTriggered(action); });
    addEntry(hidingMenu, "Show", kShowOwn);
    addEntry(hidingMenu, "Hide", kHideOwn);
    addEntry(hidingMenu, "Show Others", kShowOthers);
    addEntry(hidingMenu, "Hide Others", kHideOthers);

    layerMenu = newMenu([this](QAction* action) { layerMenuTriggered(action); });
    // These two arrays and kDefaultChoices run in parallel, six long each. A new layer action
    // needs a line in all three and a higher count in both loops.
    const char* layerTexts[]
        = { "Hide", "Lock", "Wireframe", "Ghost Shaded", "Wireframe and Lock", "Ghost Shade and Lock" };
    const int layerIds[]
        = { kHideOthers, kLockOthers, kWireframeOthers, kGhostOthers, kWireframeAndLock, kGhostAndLock };
    for (int i = 0; i < 6; ++i)
        addEntry(layerMenu, layerTexts[i], layerIds[i]);
    setDefaultMenu = layerMenu->addMenu(QStringLiteral("Set Default"));
    for (int i = 0; i < 6; ++i)
        addEntry(setDefaultMenu, layerTexts[i], kDefaultChoices[i].entry);
}

// Fast draw shares the smooth icon, and a mode without a case leaves the shading button as it was.
void qtShapeEditWidget::updateIcons()
{
    lockingButton()->setIcon(icon(shapeLocked(rowShape) ? kLockedIcon : kUnlockedIcon));
    hidingButton()->setIcon(icon(rowShape->isHidden() ? kHiddenIcon : kShownIcon));
    switch (rowShape->shadingMode()) {
    case kShadeFlat:
        shadingButton()->setIcon(icon(kFlatIcon));
        break;
    case kShadeWireframe:
        shadingButton()->setIcon(icon(kWireIcon));
        break;
    case kShadeGhosted:
        shadingButton()->setIcon(icon(kGhostIcon));
        break;
    case kShadeSmooth:
    case kShadeFastSmooth:
        shadingButton()->setIcon(icon(kSmoothIcon));
        break;
    default:
        break;
    }
}

bool qtShapeEditWidget::targetInScene() const
{
    // Looks only for the pointer in the scene's list and reads nothing from the shape, so the
    // question can be asked after the shape has left.
    return sceneShapes().contains(rowShape);
}

// Collected afresh at each call, so the answer always follows the current scene.
Array<Shape*> qtShapeEditWidget::others() const
{
    Array<Shape*> list;
    for (Shape* shape : sceneShapes())
        if (shape != rowShape)
            list.append(shape);
    return list;
}

bool qtShapeEditWidget::allOthersHidden() const
{
    for (const Shape* shape : others())
        if (!shape->isHidden())
            return false;
    return true;
}

bool qtShapeEditWidget::allOthersLocked() const
{
    for (const Shape* shape : others())
        if (!shapeLocked(shape))
            return false;
    return true;
}

int qtShapeEditWidget::othersCommonShading() const
{
    const Array<Shape*> list = others();
    if (list.isEmpty())
        return -1;
    // The first shape's mode is the candidate and one different shape settles it: flat, flat,
    // ghosted gives -1.
    const int mode = list[0]->shadingMode();
    for (const Shape* shape : list)
        if (shape->shadingMode() != mode)
            return -1;
    return mode;
}

// Decides whether applyLayerAction applies or takes back. For kGhostAndLock every other shape must
// be ghosted and locked and the row's shape unlocked; the row's own shading mode is not looked at.
bool qtShapeEditWidget::layerStateApplied(int id) const
{
    // With no other shapes the action counts as applied, so applyLayerAction takes its undo
    // branch, finds nothing to change and leaves the row's shape alone.
    if (others().isEmpty())
        return true;
    const int mode = layerActionMode(id);
    if (mode >= 0 && othersCommonShading() != mode)
        return false;
    if (layerActionLocks(id))
        return !shapeLocked(rowShape) && allOthersLocked();
    if (id == kHideOthers)
        return !rowShape->isHidden() && allOthersHidden();
    // Reached by the shading-only actions, whose mode the first test has already confirmed.
    return true;
}

void qtShapeEditWidget::setOthersHidden(bool hidden)
{
    for (Shape* shape : others())
        shape->setFlag(kHidden, hidden);
}

void qtShapeEditWidget::setOthersLocked(bool locked)
{
    for (Shape* shape : others())
        shape->setDisplayFlag(kShapeLocked, locked);
}

// Goes through changeShadingMode, so shapes that already have the mode are not touched.
void qtShapeEditWidget::setOthersShading(int mode)
{
    for (Shape* shape : others())
        changeShadingMode(shape, mode);
}

void qtShapeEditWidget::applyLayerAction(int id)
{
    const int mode = layerActionMode(id);
    // Asked before any change, since the steps below alter the very state it looks at.
    if (layerStateApplied(id)) {
        if (id == kHideOthers)
            setOthersHidden(false);
        if (layerActionLocks(id))
            setOthersLocked(false);
        // The others take the row shape's current mode; the modes they had before the action are
        // not remembered.
        if (mode >= 0)
            setOthersShading(rowShape->shadingMode());
        return;
    }
    // The row's own shape is shown as well, so that it is the one left visible.
    if (id == kHideOthers) {
        rowShape->clearFlag(kHidden);
        setOthersHidden(true);
    }
    if (layerActionLocks(id)) {
        rowShape->setDisplayFlag(kShapeLocked, false);
        setOthersLocked(true);
    }
    if (mode >= 0) {
        // If the row's shape already has the mode, it goes to flat to stay distinguishable: for a
        // wireframe row and the wireframe action, the row turns flat and the others wireframe.
        // Layer actions only use wireframe and ghosted, so flat always differs.
        if (rowShape->shadingMode() == mode)
            changeShadingMode(rowShape, kShadeFlat);
        setOthersShading(mode);
    }
}

// Toggles the row's shape alone. With kWireframeAndLock an unlocked flat shape becomes locked and
// wireframe, and a second run makes it unlocked and flat again.
void qtShapeEditWidget::applyLayerActionToOwn(int id)
{
    const int mode = layerActionMode(id);
    if (id == kHideOthers)
        rowShape->setFlag(kHidden, !rowShape->isHidden());
    if (layerActionLocks(id))
        rowShape->setDisplayFlag(kShapeLocked, !shapeLocked(rowShape));
    // Hiding and plain locking end here, as they have no mode to give.
    if (mode < 0)
        return;
    // The shading-only actions set the mode; with a lock they toggle it.
    if (layerActionLocks(id) && rowShape->shadingMode() == mode)
        changeShadingMode(rowShape, kShadeFlat);
    else
        changeShadingMode(rowShape, mode);
}

void qtShapeEditWidget::shadingButtonClicked()
{
    // The mode is read inside the change, so the shape is touched only after editScene has found
    // it in the scene. The other click handlers do the same.
    editScene([this] { changeShadingMode(rowShape, nextShadingStep(rowShape->shadingMode())); });
}

void qtShapeEditWidget::hidingButtonClicked()
{
    editScene([this] { rowShape->setFlag(kHidden, !rowShape->isHidden()); });
}

void qtShapeEditWidget::lockingButtonClicked()
{
    editScene([this] { rowShape->setDisplayFlag(kShapeLocked, !shapeLocked(rowShape)); });
}

// Works as a switch: a second click finds the state applied and takes it back, unless something
// changed in between.
void qtShapeEditWidget::layerButtonClicked()
{
    editScene([this] { applyLayerAction(rememberedLayerAction); });
}

void qtShapeEditWidget::shadingButtonMiddleClicked()
{
    editScene([this] {
        const int mode = rowShape->shadingMode();
        // The others follow the row's mode, or go to wireframe when they all have it already. With
        // a smooth row and mixed others, the first click makes them smooth, the second wireframe
        // and the third smooth again.
        setOthersShading(othersCommonShading() == mode ? int(kShadeWireframe) : mode);
    });
}

void qtShapeEditWidget::hidingButtonMiddleClicked()
{
    editScene([this] {
        rowShape->clearFlag(kHidden);
        // One visible shape among the others is enough to hide them all; they are shown only when
        // every one is hidden. The row's own shape is visible either way.
        setOthersHidden(!allOthersHidden());
    });
}

void qtShapeEditWidget::lockingButtonMiddleClicked()
{
    editScene([this] {
        rowShape->setDisplayFlag(kShapeLocked, false);
        // The same rule for locks: the others are unlocked only if all of them were locked, and
        // the row's shape ends up unlocked in both cases.
        setOthersLocked(!allOthersLocked());
    });
}

// The same remembered action as the left click, turned on the row's own shape instead of the
// others.
void qtShapeEditWidget::layerButtonMiddleClicked()
{
    editScene([this] { applyLayerActionToOwn(rememberedLayerAction); });
}

void qtShapeEditWidget::shadingButtonRightClicked()
{
    popUp(shadingMenu);
}

void qtShapeEditWidget::hidingButtonRightClicked()
{
    popUp(hidingMenu);
}

void qtShapeEditWidget::lockingButtonRightClicked()
{
    popUp(lockingMenu);
}

void qtShapeEditWidget::layerButtonRightClicked()
{
    popUp(layerMenu);
}

void qtShapeEditWidget::shadingMenuTriggered(QAction* action)
{
    // The cast holds because every entry of these menus is made by addEntry, which creates a
    // qsMenuAction.
    const int id = static_cast<qsMenuAction*>(action)->commandId();
    struct OthersMode {
        int id, mode;
    };
    constexpr OthersMode kOthersModes[] = { { kFlatOthers, kShadeFlat }, { kSmoothOthers, kShadeSmooth },
        { kGhostOthers, kShadeGhosted }, { kFastOthers, kShadeFastSmooth }, { kWireframeOthers, kShadeWireframe } };
    // An own entry's id is the mode itself. The range test needs kShadeFlat to be the lowest and
    // kShadeWireframe the highest of the five modes in the menu.
    if (id >= kShadeFlat && id <= kShadeWireframe) {
        editScene([this, id] { changeShadingMode(rowShape, id); });
        return;
    }
    // The change captures a reference into the local table, so it has to run before this handler
    // returns.
    for (const OthersMode& entry : kOthersModes)
        if (entry.id == id)
            editScene([this, &entry] { setOthersShading(entry.mode); });
}

void qtShapeEditWidget::hidingMenuTriggered(QAction* action)
{
    const int id = static_cast<qsMenuAction*>(action)->commandId();
    // Two of the four ids act on the shape, and anything else falls to the others, where every id
    // but kHideOthers shows them. A new entry in this menu would need a branch of its own.
    editScene([this, id] {
        if (id == kHideOwn || id == kShowOwn)
            rowShape->setFlag(kHidden, id == kHideOwn);
        else
            setOthersHidden(id == kHideOthers);
    });
}

void qtShapeEditWidget::lockingMenuTriggered(QAction* action)
{
    const int id = static_cast<qsMenuAction*>(action)->commandId();
    // Built like the hiding menu: the id decides both the target and the new lock state, with
    // kUnlockOthers covered by the else branch.
    editScene([this, id] {
        if (id == kLockOwn || id == kUnlockOwn)
            rowShape->setDisplayFlag(kShapeLocked, id == kLockOwn);
        else
            setOthersLocked(id == kLockOthers);
    });
}

void qtShapeEditWidget::layerMenuTriggered(QAction* action)
{
    const int id = static_cast<qsMenuAction*>(action)->commandId();
    for (const DefaultChoice& choice : kDefaultChoices)
        if (choice.entry == id) {
            // Only stores the choice, for every shape row at once, and returns before editScene,
            // so no scene change and no undo step come of it.
            rememberedLayerAction = choice.action;
            return;
        }
    // Runs the chosen action now, with the same apply or take-back rule as a left click, and
    // leaves the remembered action as it was.
    editScene([this, id] { applyLayerAction(id); });
}
