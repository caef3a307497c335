// Built-in option groups of the primitive generators and of new lights.
#include "prefs/PrefCatalogue.h"

#include "core/CoreSettings.h"

namespace {

using S = PrefItemRow;

// A section count sizes the shape a generator allocates.
constexpr PrefItemRow sections(const char* name, int value, int minimum)
{
    // One minimum serves both the dialog and the hard bound, so the two cannot drift apart. With a
    // minimum of 3, as for the circle, a stored 2 becomes 3, and a huge count is cut to
    // kMaxSections before anything is allocated.
    return S::intItem(name, value).min(minimum).hardBounds(minimum, kMaxSections);
}

// A size of a new shape, typed and shown as a length.
constexpr PrefItemRow size(const char* name, float value)
{
    // A size has no hard bound because it changes where points lie, not how many there are.
    return S::floatItem(name, value).min(0).dragStep(0.05f).length();
}

// The sides are spelled out instead of using size() because they drag in steps of 0.5, ten times
// the step that size() gives.
const PrefItemRow kCube[] = {
    S::floatItem("Height", 1).min(0).dragStep(0.5f).length(),
    S::floatItem("Width", 1).min(0).dragStep(0.5f).length(),
    S::floatItem("Depth", 1).min(0).dragStep(0.5f).length(),
    sections("Height Sections", 1, 1),
    sections("Width Sections", 1, 1),
    sections("Depth Sections", 1, 1),
    S::buttonItem("Create", Command::Cube, "Create"),
};

// Three is the fewest sections that can enclose an area, hence the minimum.
const PrefItemRow kCircle[] = {
    S::boolItem("Fill", false),
    S::boolItem("Spokes", false),
    size("Radius", 1),
    sections("Sections", 5, 3),
    S::buttonItem("Create", Command::Circle, "Create"),
};

// A top radius of 0 makes the default a pointed cone; raising it gives a truncated one.
const PrefItemRow kCone[] = {
    S::boolItem("Spokes", false),
    size("Top Radius", 0),
    size("Bottom Radius", 1),
    size("Height", 2),
    sections("Sections", 12, 3),
    sections("Height Sections", 1, 1),
    S::buttonItem("Create", Command::Cone, "Create"),
};

// Both counts need at least 3 because a torus closes on itself in both directions.
const PrefItemRow kTorus[] = {
    size("Inner Radius", 1),
    size("Outer Radius", 2),
    sections("Radial Sections", 10, 3),
    sections("Circumference Sections", 10, 3),
    S::buttonItem("Create", Command::Torus, "Create"),
};

const PrefItemRow kSphere[] = {
    size("Radius", 1),
    sections("Sections", 12, 2),
    sections("Height Sections", 6, 2),
    S::buttonItem("Create", Command::Sphere, "Create"),
};

// The default of 360 degrees is a whole turn. An arc need not close, so a single section is
// allowed, unlike the circle's 3.
const PrefItemRow kArc[] = {
    size("Radius", 1),
    size("Inner Radius", 1),
    size("Height", 1),
    S::floatItem("Degrees", 360).min(0).dragStep(2.5f),
    sections("Sections", 20, 1),
    S::buttonItem("Create", Command::Arc, "Create"),
};

// Height and its section count both start at 0, which gives a flat grid. This is the one count in
// these tables whose minimum is 0, so code that divides by it has to handle zero first.
const PrefItemRow kGrid[] = {
    size("Width", 1),
    size("Depth", 1),
    size("Height", 0),
    sections("Width Sections", 1, 1),
    sections("Depth Sections", 1, 1),
    sections("Height Sections", 0, 0),
    S::buttonItem("Create", Command::Grid, "Create"),
};

// A whole turn in enough sections to look round, and a tolerance that
// finds a profile's ends on the axis without welding a small profile.
const PrefItemRow kLathe[] = {
    S::boolItem("Cap Ends", false),
    sections("Sections", 16, 1),
    S::floatItem("Degrees", 360).min(0).dragStep(1),
    S::floatItem("Merge Tolerance", 0.001f).min(0).dragStep(0.005f),
    S::choiceItem("Axis", 1, "World X|World Y|World Z|Local X|Local Y|Local Z|Endpoints"),
    S::buttonItem("Create", Command::LatheObject, "Create"),
};

// Index 1 is World Y, as in the lathe's list. The lists part at index 3, which is Normal here and
// Local X there, so an index cannot be carried from one to the other.
const PrefItemRow kExtrusion[] = {
    size("Height", 1),
    sections("Sections", 1, 1),
    S::choiceItem("Axis", 1, "World X|World Y|World Z|Normal"),
    S::buttonItem("Create", Command::ExtrusionObject, "Create"),
};

// No section count is offered here, so this table has no hard-bounded row.
const PrefItemRow kPathExtrusion[] = {
    S::boolItem("Cap Ends", false),
    S::floatItem("Scale", 1).min(0).dragStep(0.05f),
    S::floatItem("Rotation", 1).min(0).dragStep(1),
    S::buttonItem("Create", Command::PathExtrusionObject, "Create"),
};

// The height starts with 4 sections, where the cone and the cube start with 1.
const PrefItemRow kCylinder[] = {
    S::boolItem("Spokes", false),
    size("Radius", 1),
    size("Height", 2),
    sections("Sections", 12, 1),
    sections("Height Sections", 4, 1),
    S::buttonItem("Create", Command::Cylinder, "Create"),
};

} // namespace

PrefGroupDefinitions primitiveAndLightGroups()
{
    // New lights take these values; the colour items hold the red, green
    // and blue of colours whose alpha stays 1.
    CoreSettings& settings = coreSettings();
    // Rows made with an Outside function are bound to members of the core settings, so an edit in
    // the dialog changes the value that new lights take, with no copying step. "Lock Lights To
    // Camera" and "Use Custom Lights" are held by their own items and have to be read through the
    // group. The colour rows receive the array's address and cover its first three floats.
    static const PrefItemRow lights[] = {
        S::choiceOutside("Type", &settings.lightType, "Point|Spot|Directional"),
        S::colorOutside("Diffuse Color", settings.lightDiffuse),
        S::colorOutside("Ambient Color", settings.lightAmbient),
        S::colorOutside("Specular Color", settings.lightSpecular),
        S::floatOutside("Constant Falloff", &settings.lightConstantFalloff).min(0).dragStep(0.01f),
        S::floatOutside("Linear Falloff", &settings.lightLinearFalloff).min(0).dragStep(0.01f),
        S::floatOutside("Quadratic Falloff", &settings.lightQuadraticFalloff).min(0).dragStep(0.01f),
        S::floatOutside("Spot Cutoff", &settings.lightSpotCutoff).min(0).max(180).dragStep(0.5f),
        S::floatOutside("Spot Exponent", &settings.lightSpotExponent).min(0).dragStep(0.05f),
        S::boolItem("Lock Lights To Camera", false),
        S::boolItem("Use Custom Lights", false),
        S::boolOutside("Show Lights", &settings.showLights),
        S::buttonItem("Create", Command::AddLight, "Create"),
    };
    // The light rows must be declared before this table, which refers to them. Both are static, so
    // they are built once and remain valid after the function returns.
    static const PrefGroupDefinition groups[] = {
        groupDefinition(SettingsGroup::Cube, "Cube", kCube),
        groupDefinition(SettingsGroup::Circle, "Circle", kCircle),
        groupDefinition(SettingsGroup::Cone, "Cone", kCone),
        groupDefinition(SettingsGroup::Torus, "Torus", kTorus),
        groupDefinition(SettingsGroup::Sphere, "Sphere", kSphere),
        groupDefinition(SettingsGroup::Arc, "Arc", kArc),
        groupDefinition(SettingsGroup::Grid, "Grid", kGrid),
        groupDefinition(SettingsGroup::Lathe, "Lathe", kLathe),
        groupDefinition(SettingsGroup::Extrusion, "Extrusion", kExtrusion),
        groupDefinition(SettingsGroup::PathExtrusion, "Path Extrusion", kPathExtrusion),
        groupDefinition(SettingsGroup::Cylinder, "Cylinder", kCylinder),
        groupDefinition(SettingsGroup::LightOptions, "Light Options", lights),
    };
    return groupDefinitions(groups);
}
