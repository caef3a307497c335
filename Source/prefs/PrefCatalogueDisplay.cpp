// Built-in groups of the program-wide settings: general behaviour,
// subdivision limits, the main window's geometry, the colours of the views
// and of the interface, the display settings and the display toggles.
#include "prefs/PrefCatalogue.h"

#include "core/CoreSettings.h"

#include <cfloat>

namespace {

using S = PrefItemRow;

// These rows carry their own default values and point at no program variable, so the table can
// stand at namespace scope. Tables with Outside rows need the settings object first and are built
// inside the function below. Max Index has a lower limit of 0 rather than 1 because 0 is the value
// that switches it off, and it has no upper limit.
const PrefItemRow kSaveIncremental[] = {
    S::intItem("Number Padding", 3).min(1).max(10),
    S::intItem("Max Index (0 to disable)", 100).min(0),
};

// The application manager fills these at shut-down and restores the main
// window from them at start-up.
const PrefItemRow kWindow[] = {
    S::intItem("Window X", 0),
    S::intItem("Window Y", 0),
    S::intItem("Window Width", 0),
    S::intItem("Window Height", 0),
    S::boolItem("Window Maximized", false),
};

// This is the group named "Display", separate from "Display Settings" below and found under its
// own id. Its toggles hold their own values, whereas some of the switches in the other group write
// straight into the core settings.
const PrefItemRow kDisplayToggles[] = {
    S::boolItem("Show Buttons", true),
    S::boolItem("Show Grids", true),
    S::boolItem("Show Manipulators", true),
    S::boolItem("Show Viewport Images", true),
    S::boolItem("Show UV Seams", false),
};

} // namespace

// The tables are static locals, so the first call builds them in the order written and later calls
// return the same addresses. builtInGroupDefinition hands out pointers into them, which therefore
// stay valid after it returns. It also collects all four areas before it starts searching, so
// looking up any id except the mouse group's runs this function, even when the group belongs to
// another area. The core settings must be usable by that first look-up.
PrefGroupDefinitions generalDisplayAndColorGroups()
{
    // The Outside rows below keep addresses inside this object, taken only once, when the tables
    // are first built. The object must therefore stay in place for as long as any group made from
    // these rows is in use; replacing it by another instance would leave the rows bound to the old
    // one.
    CoreSettings& settings = coreSettings();
    // Undo Level names no default because its starting value is whatever the bound variable holds;
    // the other rows state theirs here. The 0 in a choice row picks the first of the labels
    // separated by bars, so putting a new label in front would change the default. FLT_MAX leaves
    // Unit Scale open upwards to every finite float, so its lower bound is the one that matters.
    static const PrefItemRow general[] = {
        S::choiceItem("Open Windows", 0, "Docked Left|Docked Right|Floating Left|Floating Right|Floating Center"),
        S::intItem("Minutes To Autosave", 15).min(0).dragStep(5),
        // Histories only grow to this depth, but a damaged file must not ask
        // for one that outlives the memory.
        S::intOutside("Undo Level", &settings.undoLevelLimit).min(1).dragStep(1).hardBounds(1, kMaxUndoLevels),
        // The nearest-element search scans this many pixels around the cursor.
        S::intItem("Selection Radius", 30).min(1).dragStep(1).hardBounds(1, kMaxSelectionRadius),
        S::intItem("Manipulator Sensitivity", 7).min(1).dragStep(1),
        S::choiceItem("Units", 0, "Generic|Metric|English"),
        S::floatItem("Unit Scale", 1).min(kMinUnitScale).hardBounds(kMinUnitScale, FLT_MAX),
    };
    // Every row here is bound to a core setting, so none states a default; to change one, change
    // the variable's initial value. The face draw limit has a second row in the display table, and
    // the two should keep the same type and drag step, since both edit one variable.
    static const PrefItemRow subdivision[] = {
        S::intOutside("Max Subdivision Level", &settings.maxSubdivisionLevel)
            .min(1)
            .dragStep(1)
            .hardBounds(1, kMaxSubdivisionLevel),
        S::boolOutside("Propagate Displacement to Base", &settings.propagateDisplacementToBase),
        S::boolOutside(
            "Propagate Displacement to Lower Subdivisions", &settings.propagateDisplacementToLowerSubdivisions),
        // Also an item of the display settings, bound to the same variable.
        S::intOutside("Optimized Face Draw Limit", &settings.optimizedFaceDrawLimit).dragStep(1000),
        S::intOutside("Smooth Shade At SubD Level (0 to disable)", &settings.smoothShadeAtSubdivisionLevel)
            .min(0)
            .dragStep(1),
    };
    // The seven "Window" colours are the interface's colour scheme; the six
    // hidden "Default" items carry the default material through the file.
    static const PrefItemRow colors[] = {
        S::colorItem("Viewport Background", 0.1f, 0.1f, 0.1f),
        S::colorItem("Viewport Background Secondary", 0.1f, 0.1f, 0.1f),
        S::colorItem("Grid", 0.2f, 0.2f, 0.2f),
        S::colorItem("Viewport Text", 1, 1, 1),
        S::colorItem("Viewport Selected", 0.2f, 0.2f, 0.2f),
        S::colorItem("Selection Tools", 1, 1, 1),
        S::colorItem("Manipulator X", 0.7f, 0, 0),
        S::colorItem("Manipulator Y", 0, 0.7f, 0),
        S::colorItem("Manipulator Z", 0, 0, 0.7f),
        S::colorItem("Manipulator Center", 247.0f / 255, 171.0f / 255, 13.0f / 255),
        S::colorItem("Manipulator Selected", 1, 1, 1),
        S::colorOutside("Soft Selection Near", settings.softSelectionNear),
        S::colorOutside("Soft Selection Far", settings.softSelectionFar),
        S::colorOutside("Selection Highlighting", settings.selectionHighlighting),
        S::colorOutside("Shape Wireframe", settings.shapeWireframe),
        S::colorOutside("Selected Shape Wireframe", settings.selectedShapeWireframe),
        S::colorOutside("Selected Instance Wireframe", settings.selectedInstanceWireframe),
        S::colorOutside("Unselected Vertices", settings.unselectedVertices),
        S::colorOutside("Selected Vertices", settings.selectedVertices),
        S::colorOutside("UV Pinned Vertices", settings.uvPinnedVertices),
        S::colorOutside("Vertex Mode Wireframe", settings.vertexModeWireframe),
        S::colorOutside("Unselected Edges", settings.unselectedEdges),
        S::colorOutside("Unselected Creased Edges", settings.unselectedCreasedEdges),
        S::colorOutside("Selected Edges", settings.selectedEdges),
        S::colorOutside("Selected Creased Edges", settings.selectedCreasedEdges),
        S::colorOutside("UV Seam Edges", settings.uvSeamEdges),
        S::colorOutside("Selected Faces", settings.selectedFaces),
        S::colorItem("UV Faces", 1, 1, 1),
        S::colorOutside("Face Mode Wireframe", settings.faceModeWireframe),
        S::colorOutside("Multi Mode Wireframe", settings.multiModeWireframe),
        S::colorItem("Window", 0.5f, 0.5f, 0.5f),
        S::colorItem("Window Light", 0.6f, 0.6f, 0.6f),
        S::colorItem("Window Dark", 0.4f, 0.4f, 0.4f),
        S::colorItem("Window Text", 0, 0, 0),
        S::colorItem("Window Highlight", 0.7f, 0.7f, 0.7f),
        S::colorItem("Window Title Bar", 0, 0, 0),
        S::colorItem("Window Title Text", 0.7f, 0.7f, 0.7f),
        S::colorItem("Default Diffuse", 0.8f, 0.8f, 0.8f).notShown(),
        S::colorItem("Default Ambient", 0.8f, 0.8f, 0.8f).notShown(),
        S::colorItem("Default Specular", 0, 0, 0).notShown(),
        S::colorItem("Default Emissive", 0, 0, 0).notShown(),
        S::floatItem("Default Shininess", 1).notShown(),
        S::fileItem("Default Texture Map", "").notShown(),
    };
    // Rows bound to core settings are mixed with rows that hold their own value and default. With
    // the default near plane ratio of 0.001, a far plane at 1000 puts the near plane at 1; at the
    // upper limit of 0.5 it would lie at 500. The usual drag step of 0.0005 is 500 times the
    // smallest ratio allowed, which is why that row also names a much finer minimum step. The work
    // grid's width and spacing are marked as lengths, while the UV grid's are plain numbers.
    static const PrefItemRow display[] = {
        S::floatOutside("Edge Width", &settings.edgeWidth).min(1).max(10).dragStep(1),
        S::floatOutside("Vertex Size", &settings.vertexSize).min(1).max(10).dragStep(1),
        S::floatOutside("Selected Edge Width", &settings.selectedEdgeWidth).min(1).max(10).dragStep(1),
        S::floatOutside("Selected Vertex Size", &settings.selectedVertexSize).min(1).max(10).dragStep(1),
        S::floatOutside("Edge Alpha", &settings.edgeAlpha).min(0).max(1).dragStep(0.01f),
        S::floatOutside("Face Alpha", &settings.faceAlpha).min(0).max(1).dragStep(0.01f),
        S::floatOutside("Normals Length", &settings.normalsLength),
        // The camera takes this as a half-angle: its tangent sizes the near
        // plane, which turns over from 90 degrees on.
        S::floatItem("Camera Field Of View", 20).min(1).max(89).dragStep(0.5f).hardBounds(1, 89),
        // The near plane is this share of the far plane; at 0 or below the
        // projection has no depth range left.
        S::floatItem("Near Clipping Plane Ratio", 0.001f)
            .min(0.000001f)
            .max(0.5f)
            .dragStep(0.0005f)
            .minDragStep(0.000001f)
            .hardBounds(0.000001, 0.5),
        S::floatItem("Walkthrough Mode Speed", 1).min(0),
        S::floatItem("Work Grid Width", 10).min(0.001f).length().hardBounds(0.001, kMaxWorkGridSize),
        S::floatItem("Work Grid Spacing", 1)
            .min(kMinGridSpacing)
            .length()
            .hardBounds(kMinGridSpacing, kMaxWorkGridSize),
        S::intItem("Work Grid Heavy Step", 5).min(1).dragStep(1).hardBounds(1, kMaxGridHeavyStep),
        S::floatItem("Work Grid Alpha", 0.1f).min(0).max(1),
        S::floatItem("UV Grid Width", 1).min(1).hardBounds(1, kMaxUvGridSize),
        S::floatItem("UV Grid Spacing", 1).min(kMinGridSpacing).hardBounds(kMinGridSpacing, kMaxUvGridSize),
        S::floatItem("UV Grid Alpha", 0.1f).min(0).max(1),
        S::floatItem("UV Grid Texture Alpha", 0.5f).min(0).max(1),
        S::choiceOutside("Texture Resolution", &settings.textureResolution, "128|512|1024|2048"),
        S::intOutside("Optimized Face Draw Limit", &settings.optimizedFaceDrawLimit).dragStep(1000),
        S::choiceItem("Rotate Camera Around", 0, "Selection|Framed Selection"),
        S::boolItem("Backface Culling", false),
        S::boolOutside("Show Subdivision Cages", &settings.showSubdivisionCages),
        S::boolOutside("Show Selection Subdivision Cages", &settings.showSelectionSubdivisionCages),
        S::boolItem("Show Selection Highlighting", true),
        S::boolOutside("Triangulate Quads", &settings.triangulateQuads),
        S::boolItem("Draw Viewport Gradient", false),
    };
    // groupDefinition takes the item count from the array's type, so a row added to a table above
    // is counted without further edits: the five rows of kWindow give an itemCount of 5. The order
    // here is free, because kBuiltInGroupOrder decides the order in which groups are made. Each id
    // should occur once across all areas, since the look-up stops at the first match, and a
    // built-in group left out of every area is looked up as null.
    static const PrefGroupDefinition groups[] = {
        groupDefinition(SettingsGroup::SaveIncrementalOptions, "Save Incremental Options", kSaveIncremental),
        groupDefinition(SettingsGroup::GeneralSettings, "General Settings", general),
        groupDefinition(SettingsGroup::SubdivisionSettings, "Subdivision Settings", subdivision),
        groupDefinition(SettingsGroup::WindowOptions, "Window Options", kWindow),
        groupDefinition(SettingsGroup::ColorSettings, "Color Settings", colors),
        groupDefinition(SettingsGroup::DisplaySettings, "Display Settings", display),
        groupDefinition(SettingsGroup::Display, "Display", kDisplayToggles),
    };
    // Only a pointer and the count, 7 here, are copied out. The array has to remain static, or the
    // pointer would dangle as soon as the function returned.
    return groupDefinitions(groups);
}
