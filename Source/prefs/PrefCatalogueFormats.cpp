// Built-in option groups of the map bakes, the import and export formats,
// the external renderer and the UV commands.
#include "prefs/PrefCatalogue.h"

#include "core/CoreSettings.h"

namespace {

using S = PrefItemRow;

// A side of an image that a command allocates.
constexpr PrefItemRow imageSide(const char* name, int minimum)
{
    // The minimum goes in twice because the two limits work at different points: min() guides
    // editing in the dialog, while hardBounds() clamps a value however it arrives. With a minimum
    // of 1, a stored -5 is read back as 1 and never reaches the allocation.
    return S::intItem(name, 512).min(static_cast<float>(minimum)).hardBounds(minimum, kMaxMapSize);
}

constexpr PrefItemRow raycastSamples()
{
    // The lower hard bound of 1 keeps a sample count of 0 from reaching the bake. The drag step of
    // 1000 suits the default of 1000000, where single steps would hardly show.
    return S::intItem("Raycast Samples", 1000000).min(1).dragStep(1000).hardBounds(1, kMaxRaycastSamples);
}

constexpr PrefItemRow raycastDistance()
{
    // There is no hard bound here, since a distance sizes no allocation; the minimum of 0 applies
    // to editing in the dialog.
    return S::floatItem("Raycast Distance", 1).min(0).length();
}

constexpr PrefItemRow scaleFactor(const char* name)
{
    // A factor of 1 leaves sizes as they are, so a format whose options were never opened neither
    // grows nor shrinks the model.
    return S::floatItem(name, 1).min(0).dragStep(0.05f);
}

// Rows become items in this order. Their names are what look-ups compare, case included, so
// renaming a row also means changing the code that asks for it. "Width" may recur in the normal
// map table because a look-up stays within one group.
const PrefItemRow kDisplacementMap[] = {
    imageSide("Width", 1),
    imageSide("Height", 1),
    raycastSamples(),
    raycastDistance(),
    S::buttonItem("Generate Displacement Map", Command::GenerateDisplacementMap, "Generate"),
};

// A choice is held as its index in the bar-separated list, so 3 under "RGB Order" means GBR. New
// entries belong at the end of a list; inserting one earlier changes what an index already saved
// stands for.
const PrefItemRow kNormalMap[] = {
    imageSide("Width", 1),
    imageSide("Height", 1),
    S::choiceItem("Coordinate Space", 0, "World|Tangent"),
    S::choiceItem("RGB Order", 0, "RGB|RBG|GRB|GBR|BRG|BGR"),
    S::boolItem("Invert Red", false),
    S::boolItem("Invert Green", false),
    S::boolItem("Invert Blue", false),
    raycastSamples(),
    raycastDistance(),
    S::boolItem("Raycast Self", true),
    S::buttonItem("Generate Normal Map", Command::GenerateNormalMap, "Generate"),
};

// Import and export have separate factors and switches, so a model can come in at one scale and
// leave at another.
const PrefItemRow kObj[] = {
    scaleFactor("Import Scale Factor"),
    scaleFactor("Export Scale Factor"),
    S::boolItem("Import UVs", true),
    S::boolItem("Export UVs", true),
    S::boolItem("Import Groups As Objects", true),
    S::boolItem("Export Objects As Groups", true),
    S::boolItem("Export Subdivision Mesh", false),
};

// The subdivision mesh is exported by default here, as for Stl and Pov, while Obj, 3ds, Fact and
// Rib start with it off. Check the default of each table rather than assuming a common one.
const PrefItemRow kDxf[] = {
    scaleFactor("Import Scale Factor"),
    scaleFactor("Export Scale Factor"),
    S::choiceItem("Face Export", 0, "Polygon Mesh|Face"),
    S::boolItem("Export Subdivision Mesh", true),
};

const PrefItemRow k3ds[] = {
    scaleFactor("Import Scale Factor"),
    scaleFactor("Export Scale Factor"),
    S::boolItem("Convert To Y Up", true),
    S::boolItem("De-Triangulate On Import", true),
    S::boolItem("Export Subdivision Mesh", false),
};

const PrefItemRow kFact[] = {
    scaleFactor("Import Scale Factor"),
    scaleFactor("Export Scale Factor"),
    S::boolItem("Export Subdivision Mesh", false),
};

// Only an export factor is offered, as in the Stl and Pov tables. The render size has a dialog
// minimum but no hard bound, unlike the image sides of the map bakes.
const PrefItemRow kRib[] = {
    scaleFactor("Export Scale Factor"),
    S::intItem("Render Width", 800).min(0).dragStep(10),
    S::intItem("Render Height", 600).min(0).dragStep(10),
    S::fileItem("Header File", ""),
    S::fileItem("Footer File", ""),
    S::boolItem("Include Camera", true),
    S::boolItem("Include Lights", true),
    S::boolItem("Export Subdivision Mesh", false),
};

const PrefItemRow kStl[] = {
    scaleFactor("Export Scale Factor"),
    S::boolItem("Export Subdivision Mesh", true),
};

const PrefItemRow kPov[] = {
    scaleFactor("Export Scale Factor"),
    S::fileItem("Header File", ""),
    S::fileItem("Footer File", ""),
    S::boolItem("Include Camera", true),
    S::boolItem("Include Lights", true),
    S::boolItem("Include Materials", true),
    S::boolItem("Export Subdivision Mesh", true),
};

// The format groups, offered as the pages of one options dialog.
const int kFormatPages[] = { groupNumber(SettingsGroup::ObjOptions), groupNumber(SettingsGroup::DxfOptions),
    groupNumber(SettingsGroup::ThreeDsOptions), groupNumber(SettingsGroup::FactOptions),
    groupNumber(SettingsGroup::RibOptions), groupNumber(SettingsGroup::StlOptions),
    groupNumber(SettingsGroup::PovOptions) };

// The sizeof quotient is the number of pages, 7 at present, so a group added to kFormatPages is
// counted without a change here. The item holds an index into that array, not a group number: 0
// opens the Obj page, and a stored 9 is clamped to 6, the Pov page.
const PrefItemRow kFileFormats[] = {
    S::optionPagesItem("File Format", 0, kFormatPages, sizeof kFormatPages / sizeof kFormatPages[0]),
};

// The choices are the extensions of the scene export types in menu order.
const PrefItemRow kRenderExternal[] = {
    S::choiceItem("File Format", 0, "vnb|vna|obj|dxf|3ds|fac|rib|stl|pov"),
    S::fileItem("Render Command", ""),
    // The user's answers about loaded command lines, kept only in the
    // start-up settings (RenderCommandConsent).
    S::boolItem("Render Command Awaits Yes", false).notShown(),
    S::textItem("Agreed Render Commands", "").notShown(),
    S::textItem("Command Line Options", ""),
    S::buttonItem("Render", Command::RenderExternal, "Render"),
};

// The amounts for U and V stop at 0 in the dialog because the direction comes from the plus and
// minus buttons. The rotation has no minimum, so a negative angle can be typed.
const PrefItemRow kNudgeUvs[] = {
    S::floatItem("Nudge U Amount", 1).min(0).dragStep(0.005f),
    S::floatItem("Nudge V Amount", 1).min(0).dragStep(0.005f),
    S::floatItem("Nudge Rotation Degrees", 45).dragStep(1),
    S::buttonItem("Nudge UVs U +", Command::NudgeUVsUPlus, "Nudge U+"),
    S::buttonItem("Nudge UVs U -", Command::NudgeUVsUMinus, "Nudge U-"),
    S::buttonItem("Nudge UVs V +", Command::NudgeUVsVPlus, "Nudge V+"),
    S::buttonItem("Nudge UVs V -", Command::NudgeUVsVMinus, "Nudge V-"),
    S::buttonItem("Nudge UVs Rotation +", Command::NudgeUVsRotationPlus, "Rotate +"),
    S::buttonItem("Nudge UVs Rotation -", Command::NudgeUVsRotationMinus, "Rotate -"),
};

// A side may be 0 here, whereas the map bakes demand at least 1. The drag step is chained on
// afterwards because imageSide() sets none.
const PrefItemRow kExportUvsToImage[] = {
    imageSide("Image Width", 0).dragStep(1),
    imageSide("Image Height", 0).dragStep(1),
    S::colorItem("Background Color", 1, 1, 1),
    S::colorItem("Line Color", 0.5f, 0.5f, 0.5f),
    S::buttonItem("Export UVs To Image", Command::ExportUVsToImage, "Export Image"),
};

} // namespace

PrefGroupDefinitions uvBakeFormatAndRenderGroups()
{
    // The settings object is fetched before the tables below, since their rows take the addresses
    // of its members.
    CoreSettings& settings = coreSettings();
    // These rows are built on the first call instead of at file scope, because the addresses come
    // from a function call at run time. Being static, they outlive the call, and the bound
    // variables must in turn outlive the items made from them.
    static const PrefItemRow planarRegions[] = {
        S::floatOutside("Degree Tolerance", &settings.degreeTolerance).min(0).max(180).dragStep(1),
        S::buttonItem("Recreate UVs Using Planar Regions", Command::RecreateUVsUsingPlanarRegions, "Recreate UVs"),
    };
    // One spacing value sits beside five ways of rebuilding the UVs. The first text of a button
    // row is the item's name and the last its short caption. The planar command also appears in
    // the table above, which is harmless because item names need to be distinct only within a
    // group.
    static const PrefItemRow recreateUvs[] = {
        S::floatOutside("Layout Spacing", &settings.layoutSpacing).min(0).max(1).dragStep(0.005f),
        S::buttonItem("Recreate UVs Using XYZ Coords", Command::RecreateUVsUsingXYZCoords, "XYZ"),
        S::buttonItem("Recreate UVs Per Face", Command::RecreateUVsPerFace, "Per Face"),
        S::buttonItem("Recreate UVs Using Planar Regions", Command::RecreateUVsUsingPlanarRegions, "Planar"),
        S::buttonItem("Recreate UVs Using LSCM Unwrapping", Command::RecreateUVsUsingLSCMUnwrapping, "LSCM"),
        S::buttonItem("Recreate UVs Using Neighbors", Command::RecreateUVsUsingNeighbors, "Neighbors"),
    };
    // Each entry ties a settings group to its title and its rows. A table that is not entered here
    // yields no group, and a format also needs its entry in kFormatPages to appear as a page of
    // the file format dialog.
    static const PrefGroupDefinition groups[] = {
        groupDefinition(SettingsGroup::DisplacementMapOptions, "Displacement Map Options", kDisplacementMap),
        groupDefinition(SettingsGroup::NormalMapOptions, "Normal Map Options", kNormalMap),
        groupDefinition(SettingsGroup::ObjOptions, "Obj Options", kObj),
        groupDefinition(SettingsGroup::DxfOptions, "Dxf Options", kDxf),
        groupDefinition(SettingsGroup::ThreeDsOptions, "3ds Options", k3ds),
        groupDefinition(SettingsGroup::FactOptions, "Fact Options", kFact),
        groupDefinition(SettingsGroup::RibOptions, "Rib Options", kRib),
        groupDefinition(SettingsGroup::StlOptions, "Stl Options", kStl),
        groupDefinition(SettingsGroup::PovOptions, "Pov Options", kPov),
        groupDefinition(SettingsGroup::FileFormatSettings, "File Format Settings", kFileFormats),
        groupDefinition(SettingsGroup::RenderExternalOptions, "Render External Options", kRenderExternal),
        groupDefinition(
            SettingsGroup::RecreateUVsPlanarRegionsOptions, "Recreate UVs Planar Regions Options", planarRegions),
        groupDefinition(SettingsGroup::RecreateUVsOptions, "Recreate UVs Options", recreateUvs),
        groupDefinition(SettingsGroup::NudgeUVsOptions, "Nudge UVs Options", kNudgeUvs),
        groupDefinition(SettingsGroup::ExportUVsToImageOptions, "Export UVs To Image Options", kExportUvsToImage),
    };
    return groupDefinitions(groups);
}
