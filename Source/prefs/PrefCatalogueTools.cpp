// Built-in option groups of the modelling tools, the manipulators and the
// selection tools.
//
// Options that a later tool or manager keeps in a variable of its own are
// held by the item here; the owner reads them through the store, or takes
// the value's address from it, so the item stays the one storage.
#include "prefs/PrefCatalogue.h"

namespace {

using S = PrefItemRow;

// Type 1 selects Surface. The radius is dragged by a rate and the falloff by a fixed step; the two
// are separate limits with separate flags, so a row may carry either or both.
const PrefItemRow kSoftSelection[] = {
    S::boolItem("Enabled", false),
    S::choiceItem("Type", 1, "Spherical|Surface"),
    S::floatItem("Radius", 2).min(0).dragRate(0.05f).length(),
    S::floatItem("Falloff", 1).min(0).max(2).dragStep(0.01f),
    S::buttonItem("Radius From Sel", Command::AssignSoftSelectionRadius, "Radius From Sel"),
};

// This row sets a step, a rate and a smallest step together. An item stores each in its own slot
// with its own flag bit, so none replaces another.
const PrefItemRow kBevel[] = {
    S::floatItem("Default Amount", 0.1f).min(0).dragStep(0.01f).dragRate(0.25f).minDragStep(0.001f).length(),
    S::buttonItem("Bevel", Command::Bevel, "Bevel"),
};

// The range of -1 to 1 lets the dialog take a slide in either direction, where the bevel amount
// stops at 0.
const PrefItemRow kSlide[] = {
    S::floatItem("Default Amount", 0.2f).min(-1).max(1).dragStep(0.01f).length(),
    S::buttonItem("Slide", Command::Slide, "Slide"),
};

// With no minimum, a negative amount can be entered.
const PrefItemRow kExtrude[] = {
    S::floatItem("Default Amount", 0.1f).dragRate(0.1f).length(),
    S::boolItem("Keep Faces Together", true),
    S::buttonItem("Extrude", Command::Extrude, "Extrude"),
};

// The smallest drag step is 0.01, ten times that of the inset and local scale rows.
const PrefItemRow kLocalMove[] = {
    S::floatItem("Default Amount", 0.1f).dragRate(0.05f).minDragStep(0.01f).length(),
    S::buttonItem("Local Move", Command::LocalMove, "Local Move"),
};

const PrefItemRow kInsetScale[] = {
    S::floatItem("Default Amount", 0.1f).dragRate(0.1f).minDragStep(0.001f).length(),
    S::buttonItem("Inset Scale", Command::InsetScale, "Inset Scale"),
};

// The amount is not marked as a length, unlike those of the neighbouring tools, because a scale is
// a ratio and must not be converted with the display units.
const PrefItemRow kLocalScale[] = {
    S::floatItem("Default Amount", 0.1f).dragRate(0.1f).minDragStep(0.001f),
    S::buttonItem("Local Scale", Command::LocalScale, "Local Scale"),
};

const PrefItemRow kShell[] = {
    S::floatItem("Default Amount", 0.2f).dragRate(0.1f).length(),
    S::buttonItem("Shell", Command::Shell, "Shell"),
};

// The iteration count is hard-bounded, so a large number in a settings file cannot keep the
// command running for an unbounded number of passes; 0 is accepted. The preservation limits of 0
// and 1 apply to editing in the dialog.
const PrefItemRow kSmooth[] = {
    S::intItem("Iterations", 5).min(0).hardBounds(0, kMaxSmoothIterations),
    S::floatItem("Volume Preservation", 0.1f).min(0).max(1).dragStep(0.05f),
    S::buttonItem("Smooth", Command::Smooth, "Smooth"),
};

const PrefItemRow kGolfHole[] = {
    S::floatItem("Degree Tolerance", 7).dragStep(0.25f),
};

// The local axes come first here, so index 0 is Local X and World X is 3. In the lathe and
// extrusion lists 0 is World X, so code that turns an index into an axis has to be written per
// list.
const PrefItemRow kFlatten[] = {
    S::choiceItem("Axis", 0, "Local X|Local Y|Local Z|World X|World Y|World Z|Selection Normal"),
    S::buttonItem("Flatten", Command::Flatten, "Flatten"),
};

// The signed axes follow the positive ones: an index of 3 or more is the negative side of axis
// index - 3, so 4 is World -Y.
const PrefItemRow kMirrorGeometry[] = {
    S::choiceItem("Mirror From Axis", 0, "World X|World Y|World Z|World -X|World -Y|World -Z"),
    S::floatItem("Tolerance", 0).min(0).length(),
    S::boolItem("Enable Symmetry", true),
    S::buttonItem("Mirror", Command::MirrorGeometry, "Mirror"),
};

// This list has three entries under the same item name as the six in the table above. An index of
// 4 brought over from there would be clamped to 2, Local Z, and lose its sign.
const PrefItemRow kInstanceMirror[] = {
    S::choiceItem("Mirror From Axis", 0, "Local X|Local Y|Local Z"),
    S::floatItem("Tolerance", 0).min(0).length(),
    S::buttonItem("Toggle Mirror", Command::InstanceMirrorToggle, "Toggle Mirror"),
};

// The tolerance starts above 0, unlike those of the two mirror tables, so points that differ
// slightly from a perfect mirror image can still be paired.
const PrefItemRow kSymmetry[] = {
    S::choiceItem("Symmetry Axis", 0, "Local X|Local Y|Local Z"),
    S::floatItem("Tolerance", 0.002f).min(0).length(),
    S::buttonItem("Calculate", Command::CalculateSymmetry, "Calculate"),
};

const PrefItemRow kMerge[] = {
    S::floatItem("Vertex Tolerance", 0.01f),
};

// One switch serves all three operations, so changing it for a subtraction also affects the next
// intersection or combination.
const PrefItemRow kBooleans[] = {
    S::boolItem("Delete Originals", true),
    S::buttonItem("Subtract", Command::BooleanSubtract, "Subtract"),
    S::buttonItem("Intersect", Command::BooleanIntersect, "Intersect"),
    S::buttonItem("Combine", Command::BooleanCombine, "Combine"),
};

// Subsegments split every new edge, so they size what the tool builds.
const PrefItemRow kEdgeTool[] = {
    S::intItem("Subsegments", 0).min(0).hardBounds(0, kMaxSections),
    S::buttonItem("Initialize Tool", Command::EdgeTool, "Initialize Tool"),
};

// The row repeats the edge tool's, but each group makes its own item, so the two tools keep
// separate counts.
const PrefItemRow kPolygonTool[] = {
    S::intItem("Subsegments", 0).min(0).hardBounds(0, kMaxSections),
    S::buttonItem("Initialize Tool", Command::PolygonTool, "Initialize Tool"),
};

// The two switches describe the state at tool startup, so they have to be read when the tool
// begins.
const PrefItemRow kSurfaceTool[] = {
    S::boolItem("Enable Surface Snapping on Tool Startup", true),
    S::boolItem("Ghost Shade Unselected Objects on Tool Startup", true),
    S::buttonItem("Initialize Tool", Command::SurfaceTool, "Initialize Tool"),
};

// A face needs at least 3 sides, hence the minimum; it guides the dialog and is not a hard bound,
// so a value set by code is not clamped to it. The offset has no limits and may be negative.
const PrefItemRow kTopologyTool[] = {
    S::intItem("Maximum Face Size", 6).min(3),
    S::floatItem("Offset", 0),
    S::floatItem("Merge Tolerance", 0.01f).min(0).dragStep(0.001f).length(),
    S::boolItem("Use Auto Tolerance", true),
    S::buttonItem("Delete All Strokes", Command::DeleteAllStrokes, "Delete All Strokes"),
    S::buttonItem("Topology Tool", Command::TopologyTool, "Initialize"),
};

// These rows carry neither limits nor drag settings, so the code that reads the size and offset
// must accept whatever was entered.
const PrefItemRow kManipulator[] = {
    S::intItem("Manipulator Size", 80),
    S::floatItem("Manipulator Handle Offset", 0.8f),
    S::boolItem("Show Planar Handles", true),
};

const PrefItemRow kSnapManipulator[] = {
    S::floatItem("Rotation Snapping Angle", 15).dragStep(1),
    S::floatItem("Distance Snapping Amount", 0.5f).dragStep(0.1f).length(),
};

// The twelve types run in three blocks of four, with the comparisons in the same order in each
// block. The index is therefore 4 * block + comparison: 6 is 4 * 1 + 2, "Vertices with edges <".
// The bar that ends a line of the literal is needed, since adjacent literals are joined and two
// entries would otherwise merge into one.
const PrefItemRow kSelectSpecial[] = {
    S::choiceItem("Type", 0,
        "Faces with sides =|Faces with sides !=|Faces with sides <|Faces with sides >|"
        "Vertices with edges =|Vertices with edges !=|Vertices with edges <|Vertices with edges >|"
        "Edges with faces =|Edges with faces !=|Edges with faces <|Edges with faces >"),
    // The count that the chosen type compares with.
    S::intItem("", 0).min(0),
    S::buttonItem("Select Special Geometry", Command::SelectSpecialGeometry, "Select"),
};

// A fresh start holds 0 below the minimum: the dialog clamps only what the
// user edits, and the cut command clamps at use.
const PrefItemRow kCut[] = {
    S::intItem("Cut Sections", 0).min(1).hardBounds(0, kMaxSections),
};

// The selection manager's region style: 0 area, 1 paint, 2 lasso.
const PrefItemRow kSelectionStyle[] = {
    S::intItem("Selection Style", 1),
};

const PrefItemRow kAreaSelection[] = {
    S::boolItem("Only Select Fully Enclosed", false),
};

// No row in these tables is bound to an outside variable, so the list can stand at file scope
// instead of being built inside the function. A new options table takes effect once it is entered
// here under its own settings group.
const PrefGroupDefinition kGroups[] = {
    groupDefinition(SettingsGroup::SoftSelection, "Soft Selection", kSoftSelection),
    groupDefinition(SettingsGroup::Bevel, "Bevel", kBevel),
    groupDefinition(SettingsGroup::Slide, "Slide", kSlide),
    groupDefinition(SettingsGroup::Extrude, "Extrude", kExtrude),
    groupDefinition(SettingsGroup::LocalMove, "Local Move", kLocalMove),
    groupDefinition(SettingsGroup::InsetScale, "Inset Scale", kInsetScale),
    groupDefinition(SettingsGroup::LocalScale, "Local Scale", kLocalScale),
    groupDefinition(SettingsGroup::Shell, "Shell", kShell),
    groupDefinition(SettingsGroup::Smooth, "Smooth", kSmooth),
    groupDefinition(SettingsGroup::GolfHole, "Golf Hole", kGolfHole),
    groupDefinition(SettingsGroup::Flatten, "Flatten", kFlatten),
    groupDefinition(SettingsGroup::MirrorGeometry, "Mirror Geometry", kMirrorGeometry),
    groupDefinition(SettingsGroup::InstanceMirror, "Instance Mirror", kInstanceMirror),
    groupDefinition(SettingsGroup::Symmetry, "Symmetry", kSymmetry),
    groupDefinition(SettingsGroup::Merge, "Merge", kMerge),
    groupDefinition(SettingsGroup::Booleans, "Booleans", kBooleans),
    groupDefinition(SettingsGroup::EdgeToolOptions, "Edge Tool Options", kEdgeTool),
    groupDefinition(SettingsGroup::PolygonToolOptions, "Polygon Tool Options", kPolygonTool),
    groupDefinition(SettingsGroup::SurfaceToolOptions, "Surface Tool Options", kSurfaceTool),
    groupDefinition(SettingsGroup::TopologyToolOptions, "Topology Tool Options", kTopologyTool),
    groupDefinition(SettingsGroup::ManipulatorOptions, "Manipulator Options", kManipulator),
    groupDefinition(SettingsGroup::SnapManipulatorToolOptions, "Snap Manipulator Tool Options", kSnapManipulator),
    groupDefinition(SettingsGroup::SelectSpecialOptions, "Select Special Options", kSelectSpecial),
    groupDefinition(SettingsGroup::CutOptions, "Cut Options", kCut),
    groupDefinition(SettingsGroup::SelectionStyleOptions, "Selection Style Options", kSelectionStyle),
    groupDefinition(SettingsGroup::AreaSelectionOptions, "Area Selection Options", kAreaSelection),
};

} // namespace

PrefGroupDefinitions toolOptionGroups()
{
    return groupDefinitions(kGroups);
}
