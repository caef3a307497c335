// The displacement tool's controls: the middle-button drag that resizes the
// brush or changes its strength, the brushes' shortcut keys, and the
// commands that change what the tool paints on.
#include "display/Viewport.h"
#include "scenecore/CommandIds.h"
#include "scenecore/CommandPhase.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/ToolWindowSet.h"
#include "scenecore/VantoWindow.h"
#include "tools/DisplacementTool.h"
#include "tools/DragValueTracker.h"
#include "tools/SceneToolManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float kSmallestScreenRadius = 1;
// A pixel of vertical drag multiplies (1 + the strength change) by this.
constexpr float kStrengthBase = 1.005f;

float clampedScreenRadius(float radius)
{
    return std::min(std::max(radius, kSmallestScreenRadius), kLargestScreenRadius);
}

} // namespace

// Keeps the radius in the brush's own unit, pixels or world length, together with the strength.
// Each resize step computes from these press values instead of the previous step, so rounding and
// clamping do not add up over a drag.
void DisplacementTool::beginResize(int x, int y)
{
    brushSizeTracker.begin(x, y);
    resizing = true;
    strokeActive = false;
    Brush* brush = currentBrush();
    radiusAtPress = brush->radiusType() == kScreenRadius ? brush->screenRadius(nullptr, nullptr)
                                                         : brush->worldRadius(nullptr, nullptr);
    strengthAtPress = brush->strength();
}

void DisplacementTool::resize(int x, int y, Viewport* viewport)
{
    Brush& brush = *currentBrush();
    const bool screenRadius = brush.radiusType() == kScreenRadius;
    // The radius goes back to its press value first, so a drag that the tracker now reads as a
    // strength change leaves no radius change behind.
    if (screenRadius)
        brush.setScreenRadius(radiusAtPress);
    else
        brush.setWorldRadius(radiusAtPress);
    const int v = brushSizeTracker.valueAt(x, y);
    const bool strength = !brushSizeTracker.followsX();
    if (!strength) {
        if (screenRadius) {
            // From a radius of 100, a value of 30 gives 130, and a value of -150 is clamped to 1.
            brush.setScreenRadius(clampedScreenRadius(radiusAtPress + float(v)));
        } else if (viewport) {
            // The length is converted without its sign, which is put back when the radius is set.
            // The scale is taken at surfacePoint, so the change matches the pixels dragged at the
            // painted depth.
            const float change = viewport->pixelsToWorldLength(float(std::abs(v)), surfacePoint);
            // A world radius never shrinks below what one pixel spans at the
            // painted depth, so it can always be dragged back up.
            const float smallest = std::max(viewport->pixelsToWorldLength(1, surfacePoint), 1e-6f);
            brush.setWorldRadius(std::max(radiusAtPress + (v > 0 ? change : -change), smallest));
        }
    } else if (v != 0) {
        // The change grows exponentially with distance: 20 pixels give 1.005^20 - 1, about 0.105.
        // A strength of 0.5 then becomes about 0.395 for a positive value and 0.605 for a negative
        // one; the result is floored at 0.
        const float step = std::pow(kStrengthBase, float(std::abs(v))) - 1;
        brush.setStrength(std::max(0.0f, strengthAtPress - (v > 0 ? step : -step)));
    }
    refreshBrushWindow();
    char label[32] = "";
    if (strength)
        snprintf(label, sizeof label, "%g", double(brush.strength()));
    // The circle stays where the button went down while the mouse moves, so its size can be
    // compared with the surface there. The label is empty unless the strength is being changed.
    placeBrushCursor(pressX, pressY, int(brush.screenRadius(viewport, &surfacePoint)), true, label);
    lastX = x;
    lastY = y;
}

bool DisplacementTool::adjustSize(int steps)
{
    Brush* brush = currentBrush();
    if (brush->radiusType() != kScreenRadius)
        return false;
    // Steps multiply, so a negative count shrinks the brush: from 100, two steps give 110.25 and
    // minus two about 90.7. The brush keeps the fraction; the circle drops it.
    const float radius = brush->screenRadius(nullptr, nullptr) * std::pow(1.05f, float(steps));
    brush->setScreenRadius(clampedScreenRadius(radius));
    placeBrushCursor(cursor.x, cursor.y, int(brush->screenRadius(nullptr, nullptr)), cursor.highlighted);
    refreshBrushWindow();
    return true;
}

void DisplacementTool::refreshBrushWindow()
{
    if (!managers)
        return;
    // The brush editor window may not exist, in which case there is nothing to refresh.
    if (VantoWindow* window = applicationManagerOf(*managers).toolWindows().window(kBrushEditorWindow))
        window->refresh();
}

bool DisplacementTool::keyEvent(int key, int modifiers, int phase, int)
{
    // A key of 0 is refused because it would match any brush whose shortcutKey is 0.
    if (modifiers != 0 || key == 0)
        return false;
    Brush* chosen = nullptr;
    // When several brushes share a key, the first in list order wins.
    for (Brush* brush : brushList) {
        if (brush->shortcutKey == key) {
            chosen = brush;
            break;
        }
    }
    if (!chosen)
        return false;
    switch (phase) {
    case kPhasePress:
        setCurrentBrush(chosen);
        keyHeld = false;
        refreshBrushWindow();
        break;
    // Only a repeat tells a held key from a tap; a tap leaves keyHeld false, and its brush stays
    // current after the release.
    case kPhaseFirstRepeat: keyHeld = true; break;
    case kPhaseReleaseHold:
        // A held key painted with its brush for a while; the one before comes back.
        if (keyHeld && formerBrush) {
            // setCurrentBrush swaps the roles, so the brush that was held becomes formerBrush in
            // turn.
            setCurrentBrush(formerBrush);
            refreshBrushWindow();
        }
        keyHeld = false;
        break;
    default: break;
    }
    return true;
}

bool DisplacementTool::handleCommand(int commandId, int)
{
    const Command command = static_cast<Command>(commandId);
    if (command == Command::Subdivide || command == Command::Unsubdivide
        || command == Command::ToggleCurrentSubdivision) {
        cachesStale = true;
        // False is returned below even for these commands, so the tool only takes note and the
        // command still runs.
        needsRedraw = true;
    } else if (commandId >= commandNumber(Command::VertexSelectionMode)
        && commandId <= commandNumber(Command::ObjectSelectionMode)) {
        toolManagerOf(*managers).endTemporaryTools();
    }
    return false;
}

// Marks the pick picture stale a second time, after the command: one rebuilt between handleCommand
// and the change would still show the old level.
void DisplacementTool::commandExecuted(int commandId, int)
{
    const Command command = static_cast<Command>(commandId);
    if (command == Command::Subdivide || command == Command::Unsubdivide
        || command == Command::ToggleCurrentSubdivision)
        cachesStale = true;
}
