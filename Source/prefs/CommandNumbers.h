// Every command: its name in code, its number, its text, its short menu
// label and its help, one row each. The numbers are stored in settings,
// bindings and scene files, so each name keeps its number for good; the
// settings tables' buttons name the commands they run from here. A
// command that shows a settings group carries the group's number, and an
// apply command the number its group names: both are read from the group
// list.
#pragma once

#include "prefs/SettingsGroupIds.h"

// The rows of the command table, ascending by number for its binary search.
// Each is named after its text: spaces and punctuation dropped, "+" and "-"
// spelt out, a leading digit spelt as a word. A null label means the menu
// shows the full text.
// clang-format off
#define VANTO_TABLE_COMMANDS(X) \
    X(Copy, 0, "Copy", nullptr, "Copy the selected objects or components to the clipboard.") \
    X(Paste, 1, "Paste", nullptr, "Paste the contents of the clipboard into the scene.") \
    X(Array, 2, "Array", nullptr, "Create copies of the selected objects in a row, each one offset from the last.") \
    X(Instance, 3, "Instance", nullptr, \
        "Create an instance of the selected objects that follows every change made to its source.") \
    X(GroupSelection, 4, "Group Selection", nullptr, "Store the current selection as a named group.") \
    X(MoveSelectionUp, 5, "Move Selection Up", nullptr, "Move the selection to the neighbouring element above it.") \
    X(MoveSelectionDown, 6, "Move Selection Down", nullptr, \
        "Move the selection to the neighbouring element below it.") \
    X(MoveSelectionLeft, 7, "Move Selection Left", nullptr, \
        "Move the selection to the neighbouring element on its left.") \
    X(MoveSelectionRight, 8, "Move Selection Right", nullptr, \
        "Move the selection to the neighbouring element on its right.") \
    X(Exit, 9, "Exit", nullptr, "Close Vanto.") \
    X(Delete, 10, "Delete", nullptr, "When possible, deletes whatever geometry you have selected.") \
    X(HideSelection, 11, "Hide Selection", nullptr, "Hide the selected objects or components.") \
    X(ShowAll, 12, "Show All", nullptr, "Show every hidden object and component.") \
    X(HideUnselected, 13, "Hide Unselected", nullptr, "Hide everything that is not selected.") \
    X(SelectAll, 14, "Select All", nullptr, "Select every object or component of the current selection mode.") \
    X(DeselectInactive, 15, "Deselect Inactive", nullptr, "Deselect the components of objects that are not active.") \
    X(InvertSelection, 16, "Invert Selection", nullptr, "Select what is not selected and deselect what is.") \
    X(ConvertToFaces, 17, "Convert To Faces", "Faces", "Select the faces touching the current selection.") \
    X(ConvertToEdges, 18, "Convert To Edges", "Edges", "Select the edges touching the current selection.") \
    X(ConvertToVertices, 19, "Convert To Vertices", "Vertices", "Select the vertices of the current selection.") \
    X(ExpandSelection, 20, "Expand Selection", nullptr, \
        "Add the neighbours of the selected components to the selection.") \
    X(WalkthroughModeToggle, 21, "Walkthrough Mode Toggle", "Walkthrough Mode", \
        "Turn walkthrough camera mode on or off.") \
    X(ManipulatorEditModeToggle, 22, "Manipulator Edit Mode Toggle", "Manipulator Edit Mode", \
        "Turn manipulator edit mode on or off. In edit mode the manipulator is moved and turned without moving the " \
        "selection.") \
    X(CycleShadingForward, 23, "Cycle Shading Forward", nullptr, \
        "Switch the selected objects to the next shading mode.") \
    X(LeftOrthographicView, 24, "Left Orthographic View", nullptr, \
        "Show the active view from the left without perspective.") \
    X(RightOrthographicView, 25, "Right Orthographic View", nullptr, \
        "Show the active view from the right without perspective.") \
    X(FrontOrthographicView, 26, "Front Orthographic View", nullptr, \
        "Show the active view from the front without perspective.") \
    X(BackOrthographicView, 27, "Back Orthographic View", nullptr, \
        "Show the active view from the back without perspective.") \
    X(TopOrthographicView, 28, "Top Orthographic View", nullptr, \
        "Show the active view from the top without perspective.") \
    X(BottomOrthographicView, 29, "Bottom Orthographic View", nullptr, \
        "Show the active view from the bottom without perspective.") \
    X(FreePerspectiveView, 30, "Free Perspective View", nullptr, \
        "Show the active view through a freely moving perspective camera.") \
    X(FreeOrthographicView, 31, "Free Orthographic View", nullptr, \
        "Show the active view through a freely moving camera without perspective.") \
    X(VertexSelectionMode, 32, "Vertex Selection Mode", "Vertex", \
        "Switch to vertex selection: clicks and area drags select the vertices of the objects shown.") \
    X(EdgeSelectionMode, 33, "Edge Selection Mode", "Edge", \
        "Switch to edge selection: clicks and area drags select edges, and a double click selects an edge loop.") \
    X(FaceSelectionMode, 34, "Face Selection Mode", "Face", \
        "Switch to face selection: clicks and area drags select faces, and a double click selects a face loop.") \
    X(ObjectSelectionMode, 35, "Object Selection Mode", "Object", \
        "Switch to object selection: clicks and area drags select whole objects.") \
    X(LockSceneLightingToCamera, 36, "Lock Scene Lighting To Camera", nullptr, \
        "Keep the scene lights fixed relative to the camera as the view moves.") \
    X(Extrude, 37, "Extrude", nullptr, "Extrude the selected faces, edges or vertices.") \
    X(NoSnapping, 38, "No Snapping", "No Snapping", "Move components freely, without snapping.") \
    X(Bevel, 39, "Bevel", nullptr, "Bevel the selected edges, vertices or faces.") \
    X(CalculateSymmetry, 40, "Calculate Symmetry", nullptr, \
        "Find the mirror partner of every vertex of the selected objects across their symmetry plane.") \
    X(AppendPolygon, 41, "Append Polygon", nullptr, \
        "Draw a new polygon point by point, using existing vertices or new ones.") \
    X(LassoStyleSelection, 42, "Lasso-Style Selection", "Lasso", \
        "Select by drawing a free outline around components.") \
    X(SelectSpecialGeometry, 43, "Select Special Geometry", nullptr, \
        "Select faces, edges or vertices by how many sides, edges or faces they have.") \
    X(AppendEdges, 44, "Append Edges", nullptr, "Draw new edges across existing faces, splitting them.") \
    X(SplitLoop, 45, "Split Loop", nullptr, \
        "Split a loop of faces through the middle by clicking on an edge of the loop.") \
    X(Triangulate, 46, "Triangulate", nullptr, "Split the selected faces into triangles.") \
    X(Subdivide, 47, "Subdivide", nullptr, "Subdivide the selected objects one more level.") \
    X(RefineControlMesh, 48, "Refine Control Mesh", nullptr, \
        "Replace the control mesh of the selected objects by their first subdivision level.") \
    X(CutOptions, groupNumber(SettingsGroup::CutOptions), "Cut Options", nullptr, \
        "Open the options of Cut: how many new edges a cut places across each selected edge's faces.") \
    X(Unsubdivide, 50, "Unsubdivide", nullptr, "Step the selected objects down one subdivision level.") \
    X(MakeSceneLightsDefault, groupNumber(SettingsGroup::DefaultLights), "Make Scene Lights Default", nullptr, \
        "Make the lights of the scene the default lighting of the 3-D views, kept between runs and locked to the " \
        "camera; with no lights in the scene the built-in light comes back.") \
    X(UniversalManipulatorTool, 52, "Universal Manipulator Tool", "Universal", \
        "Move, rotate and scale the selection with one combined manipulator.") \
    X(MoveManipulatorTool, 53, "Move Manipulator Tool", "Move", "Move the selection with the manipulator.") \
    X(RotateManipulatorTool, 54, "Rotate Manipulator Tool", "Rotate", "Rotate the selection with the manipulator.") \
    X(ScaleManipulatorTool, 55, "Scale Manipulator Tool", "Scale", "Scale the selection with the manipulator.") \
    X(SelectLoop, 56, "Select Loop", nullptr, "Select the loop of edges or faces that runs through the selection.") \
    X(CycleShadingReverse, 57, "Cycle Shading Reverse", nullptr, \
        "Switch the selected objects to the previous shading mode.") \
    X(GenerateNormalMap, 58, "Generate Normal Map", nullptr, \
        "Bake a normal map from the selected objects onto the active object's texture coordinates.") \
    X(BooleanSubtract, 59, "Boolean Subtract", nullptr, "Subtract the other selected objects from the first one.") \
    X(BooleanCombine, 60, "Boolean Combine", nullptr, \
        "Join the selected objects into one, removing the parts inside each other.") \
    X(BooleanIntersect, 61, "Boolean Intersect", nullptr, \
        "Keep only the parts that the selected objects have in common.") \
    X(Duplicate, 62, "Duplicate", nullptr, "Make a copy of the selected objects.") \
    X(CreaseEdges, 63, "Crease Edges", nullptr, \
        "Mark the selected edges as creases, so that subdivision keeps them sharp.") \
    X(UncreaseEdges, 64, "Uncrease Edges", nullptr, "Remove the crease from the selected edges.") \
    X(SetObjectAxis, 65, "Set Object Axis", nullptr, "Place the object's axis at the manipulator.") \
    X(Shell, 66, "Shell", nullptr, "Give the selected surface a thickness.") \
    X(MirrorGeometry, 67, "Mirror Geometry", nullptr, \
        "Mirror the selected objects or faces across a plane and join the halves.") \
    X(Undo, 68, "Undo", nullptr, \
        "When possible, reverse the effects of the last action. All actions that change the geometry of objects can " \
        "be undone.") \
    X(Redo, 69, "Redo", nullptr, "Redo the last action that was undone.") \
    X(CombineObjects, 70, "Combine Objects", nullptr, "Join the selected objects into one object.") \
    X(EdgeTool, 71, "Edge Tool", nullptr, "Draw lines of edges point by point.") \
    X(PolygonTool, 72, "Polygon Tool", nullptr, "Draw polygons point by point.") \
    X(Merge, 73, "Merge", nullptr, "Merge the selected vertices, edges or faces.") \
    X(MergeOptions, groupNumber(SettingsGroup::Merge), "Merge Options", nullptr, "Set how merging joins components.") \
    X(UnifyNormals, 75, "Unify Normals", nullptr, \
        "Turn the faces of each object so that their normals point the same way.") \
    X(ReverseNormals, 76, "Reverse Normals", nullptr, "Turn the selected faces over.") \
    X(OrientManipulatorToWorld, 77, "Orient Manipulator To World", "To World", \
        "Align the manipulator with the world axes.") \
    X(OrientSelectionToWorld, 78, "Orient Selection To World", nullptr, \
        "Rotate the selected objects so that their axes match the world axes.") \
    X(OrientManipulatorToNormal, 79, "Orient Manipulator To Normal", "To Normal Vector", \
        "Align the manipulator with the normal of the selection.") \
    X(WireframeMode, 80, "Wireframe Mode", nullptr, "Draw the selected objects as wireframes.") \
    X(FlatShadeMode, 81, "Flat Shade Mode", nullptr, "Draw the selected objects with flat shading.") \
    X(ShowWireframe, 82, "Show Wireframe", nullptr, \
        "Draw the wireframe over the shaded surface of the selected objects.") \
    X(HideWireframe, 83, "Hide Wireframe", nullptr, "Stop drawing the wireframe over the selected objects.") \
    X(UnselectedToWireframe, 84, "Unselected To Wireframe", nullptr, \
        "Draw the objects that are not selected as wireframes.") \
    X(DeInstantiateInstance, 85, "De-Instantiate Instance", nullptr, \
        "Turn the selected instances into objects of their own.") \
    X(NumericalEditor, 86, "Numerical Editor", nullptr, \
        "Open the window for typing exact positions, rotations and sizes.") \
    X(MaterialEditor, 87, "Material Editor", nullptr, "Open the material editor.") \
    X(ClearHigherSubdivision, 88, "Clear Higher Subdivision", nullptr, \
        "Remove the subdivision levels above the shown one.") \
    X(ShowNormals, 89, "Show Normals", nullptr, "Draw the face normals of the selected objects.") \
    X(HideNormals, 90, "Hide Normals", nullptr, "Stop drawing the face normals.") \
    X(FourViewLayout, groupNumber(SettingsGroup::FourViewLayout), "4 View Layout", nullptr, \
        "Split the window into four views.") \
    X(SingleViewLayout, groupNumber(SettingsGroup::SingleViewLayout), "Single View Layout", nullptr, \
        "Show one view filling the window.") \
    X(HorizontalSplitLayout, groupNumber(SettingsGroup::HorizontalSplitLayout), "Horizontal Split Layout", nullptr, \
        "Split the window into a top and a bottom view.") \
    X(VerticalSplitLayout, groupNumber(SettingsGroup::VerticalSplitLayout), "Vertical Split Layout", nullptr, \
        "Split the window into a left and a right view.") \
    X(NewScene, 95, "New Scene", nullptr, "Clear the scene and start a new one.") \
    X(OpenScene, 96, "Open Scene", "Open Scene...", "Open a scene file, replacing the current scene.") \
    X(SaveScene, 97, "Save Scene", nullptr, "Save the scene to its file.") \
    X(SaveSceneAs, 98, "Save Scene As", "Save Scene As...", "Save the scene to a new file.") \
    X(LoadIntoScene, 99, "Load Into Scene", "Load Into Scene...", "Add the objects of a file to the current scene.") \
    X(ToggleCurrentSubdivision, 100, "Toggle Current Subdivision", nullptr, \
        "Switch the selected objects between their base mesh and their subdivided level.") \
    X(SaveSelectedObjects, 101, "Save Selected Objects", "Save Selected Objects...", \
        "Save only the selected objects to a file.") \
    X(Circle, 102, "Circle", nullptr, "Create a circle.") \
    X(Cone, 103, "Cone", nullptr, "Create a cone.") \
    X(Torus, 104, "Torus", nullptr, "Create a torus.") \
    X(Sphere, 105, "Sphere", nullptr, "Create a sphere.") \
    X(Arc, 106, "Arc", nullptr, "Create an arc or a spiral.") \
    X(Grid, 107, "Grid", nullptr, "Create a flat grid.") \
    X(Cube, 108, "Cube", nullptr, "Create a cube.") \
    X(Cylinder, 109, "Cylinder", nullptr, "Create a cylinder.") \
    X(LatheObject, 110, "Lathe Object", nullptr, "Spin the selected outline around an axis to make a surface.") \
    X(ExtrusionObject, 111, "Extrusion Object", nullptr, "Extrude the selected outline straight into a solid.") \
    X(PathExtrusionObject, 112, "Path Extrusion Object", nullptr, "Sweep the selected outline along a path.") \
    X(GeneralSettings, groupNumber(SettingsGroup::GeneralSettings), "General Settings", nullptr, \
        "Open the general settings.") \
    X(ColorSettings, groupNumber(SettingsGroup::ColorSettings), "Color Settings", nullptr, \
        "Open the colour settings of the views and the interface.") \
    X(ButtonSettings, groupNumber(SettingsGroup::ButtonSettings), "Button Settings", nullptr, \
        "Open the editor of the on-screen buttons.") \
    X(KeyboardSettings, groupNumber(SettingsGroup::KeyboardSettings), "Keyboard Settings", nullptr, \
        "Open the editor of the keyboard shortcuts.") \
    X(DisplaySettings, groupNumber(SettingsGroup::DisplaySettings), "Display Settings", nullptr, \
        "Open the display settings.") \
    X(SceneInfo, 118, "Scene Info", nullptr, \
        "Show counts of the objects and components in the scene and in the selection.") \
    X(SelectSpecialOptions, groupNumber(SettingsGroup::SelectSpecialOptions), "Select Special Options", nullptr, \
        "Set which faces, edges or vertices Select Special Geometry picks.") \
    X(OnlineManual, 120, "Online Manual", nullptr, "Open the online manual in your web browser.") \
    X(EnableManipRepositioningToggle, 121, "Enable Manip Repositioning Toggle", "Enable Repositioning", \
        "Allow or forbid moving the manipulator by dragging its centre.") \
    X(RevertToAutosaved, 122, "Revert To Autosaved", nullptr, "Open the most recent autosaved copy of the scene.") \
    X(ShowManipulatorToggle, 123, "Show Manipulator Toggle", "Show Manipulator", "Show or hide the manipulator.") \
    X(InstanceMirrorOptions, groupNumber(SettingsGroup::InstanceMirror), "Instance Mirror Options", nullptr, \
        "Set the mirror plane of new mirror instances.") \
    X(AreaSelectionOptions, groupNumber(SettingsGroup::AreaSelectionOptions), "Area Selection Options", nullptr, \
        "Set how area selection picks components.") \
    X(ContextHelp, 126, "Context Help", nullptr, "Open the window that shows help on the command under the pointer.") \
    X(FocusSelection, 127, "Focus Selection", nullptr, "Turn the view toward the selection.") \
    X(SaveScreenshot, 128, "Save Screenshot", "Save Screenshot...", "Save the active view as an image.") \
    X(Tutorials, 129, "Tutorials", nullptr, "Open the tutorials.") \
    X(Orient, 130, "Orient", nullptr, "Orient the manipulator.") \
    X(ShowWorkGridsToggle, 131, "Show Work Grids Toggle", "Show Work Grids", "Show or hide the reference grids.") \
    X(ShowButtonsToggle, 132, "Show Buttons Toggle", "Show Buttons", "Show or hide the on-screen buttons.") \
    X(PreviousButtonPage, 133, "Previous Button Page", nullptr, "Show the previous page of on-screen buttons.") \
    X(NextButtonPage, 134, "Next Button Page", nullptr, "Show the next page of on-screen buttons.") \
    X(SelectAffectedGroups, 135, "Select Affected Groups", nullptr, \
        "Select the groups that hold any of the selected components.") \
    X(ShowTextures, 136, "Show Textures", nullptr, "Draw the textures of the materials.") \
    X(HideTextures, 137, "Hide Textures", nullptr, "Draw the materials without their textures.") \
    X(BooleanOptions, groupNumber(SettingsGroup::Booleans), "Boolean Options", nullptr, \
        "Set how the boolean commands treat the objects.") \
    X(SlideOptions, groupNumber(SettingsGroup::Slide), "Slide Options", nullptr, \
        "Set how sliding moves the selected components.") \
    X(BevelOptions, groupNumber(SettingsGroup::Bevel), "Bevel Options", nullptr, \
        "Set the default amount of the bevel.") \
    X(InsetOptions, groupNumber(SettingsGroup::InsetScale), "Inset Options", nullptr, \
        "Open the options of Inset Scale: the default amount the rim of the selected faces moves inward.") \
    X(ShellOptions, groupNumber(SettingsGroup::Shell), "Shell Options", nullptr, \
        "Open the options of Shell: the default thickness given to the selected objects.") \
    X(SpinEdge, 143, "Spin Edge", nullptr, "Turn the selected edges to join the next corners of their faces.") \
    X(SetViewportImage, 144, "Set Viewport Image...", nullptr, "Show an image behind the active view.") \
    X(SelectViewportImage, 145, "Select Viewport Image", nullptr, \
        "Select the image behind the active view for moving and scaling.") \
    X(DeleteViewportImage, 146, "Delete Viewport Image", nullptr, "Remove the image behind the active view.") \
    X(ManipulatorOptions, groupNumber(SettingsGroup::ManipulatorOptions), "Manipulator Options", nullptr, \
        "Set the size and behaviour of the manipulators.") \
    X(SurfaceSnapping, 148, "Surface Snapping", "Surface", \
        "Snap moved components onto the surfaces of other objects.") \
    X(ShowViewportImagesToggle, 149, "Show Viewport Images Toggle", "Show Viewport Images", \
        "Show or hide the images behind the views.") \
    X(NoFunction, 150, "No Function", nullptr, \
        "Does nothing: bind it to a key, mouse button or on-screen button to leave that input without a command.") \
    X(ButtonPage1, 151, "Button Page 1", nullptr, "Show page 1 of the on-screen buttons.") \
    X(ButtonPage2, 152, "Button Page 2", nullptr, "Show page 2 of the on-screen buttons.") \
    X(ButtonPage3, 153, "Button Page 3", nullptr, "Show page 3 of the on-screen buttons.") \
    X(ButtonPage4, 154, "Button Page 4", nullptr, "Show page 4 of the on-screen buttons.") \
    X(ButtonPage5, 155, "Button Page 5", nullptr, "Show page 5 of the on-screen buttons.") \
    X(ButtonPage6, 156, "Button Page 6", nullptr, "Show page 6 of the on-screen buttons.") \
    X(ButtonPage7, 157, "Button Page 7", nullptr, "Show page 7 of the on-screen buttons.") \
    X(ButtonPage8, 158, "Button Page 8", nullptr, "Show page 8 of the on-screen buttons.") \
    X(ButtonPage9, 159, "Button Page 9", nullptr, "Show page 9 of the on-screen buttons.") \
    X(SoftSelectionToggle, 160, "Soft Selection Toggle", "Soft Selection", \
        "Turn soft selection on or off. With soft selection, moving components also moves their neighbours, less " \
        "with distance.") \
    X(SoftSelectionOptions, groupNumber(SettingsGroup::SoftSelection), "Soft Selection Options", nullptr, \
        "Set the radius and falloff of the soft selection.") \
    X(SelectNextGroup, 162, "Select Next Group", nullptr, "Select the next stored group.") \
    X(RestoreSymmetry, 163, "Restore Symmetry", nullptr, \
        "Make the selected vertices exact mirror images of their partners.") \
    X(CubeOptions, groupNumber(SettingsGroup::Cube), "Cube Options", nullptr, \
        "Set the size and divisions of new cubes.") \
    X(CylinderOptions, groupNumber(SettingsGroup::Cylinder), "Cylinder Options", nullptr, \
        "Set the size and divisions of new cylinders.") \
    X(SphereOptions, groupNumber(SettingsGroup::Sphere), "Sphere Options", nullptr, \
        "Set the radius and divisions of new spheres.") \
    X(ConeOptions, groupNumber(SettingsGroup::Cone), "Cone Options", nullptr, \
        "Set the size and divisions of new cones.") \
    X(TorusOptions, groupNumber(SettingsGroup::Torus), "Torus Options", nullptr, \
        "Set the radii and divisions of new tori.") \
    X(LatheOptions, groupNumber(SettingsGroup::Lathe), "Lathe Options", nullptr, \
        "Set the axis and sections of the lathe.") \
    X(ExtrusionObjectOptions, groupNumber(SettingsGroup::Extrusion), "Extrusion Object Options", nullptr, \
        "Set the height and sections of extrusion objects.") \
    X(PathExtrusionOptions, groupNumber(SettingsGroup::PathExtrusion), "Path Extrusion Options", nullptr, \
        "Set how outlines follow their path.") \
    X(EdgeToolOptions, groupNumber(SettingsGroup::EdgeToolOptions), "Edge Tool Options", nullptr, \
        "Set the options of the edge tool.") \
    X(PolygonToolOptions, groupNumber(SettingsGroup::PolygonToolOptions), "Polygon Tool Options", nullptr, \
        "Set the options of the polygon tool.") \
    X(CircleOptions, groupNumber(SettingsGroup::Circle), "Circle Options", nullptr, \
        "Set the radius and sides of new circles.") \
    X(ArcOptions, groupNumber(SettingsGroup::Arc), "Arc Options", nullptr, \
        "Set the radius, angle and turns of new arcs.") \
    X(GridOptions, groupNumber(SettingsGroup::Grid), "Grid Options", nullptr, \
        "Set the size and divisions of new grids.") \
    X(MirrorGeometryOptions, groupNumber(SettingsGroup::MirrorGeometry), "Mirror Geometry Options", nullptr, \
        "Set the plane across which geometry is mirrored.") \
    X(Cut, 178, "Cut", nullptr, "Cut the selected objects along a plane.") \
    X(SelectRing, 179, "Select Ring", nullptr, "Select the ring of edges or faces across the selection.") \
    X(FrameSelection, 180, "Frame Selection", nullptr, "Move the view so that the selection fills it.") \
    X(Repeat, 181, "Repeat", nullptr, "Apply the last command called to the current selection.") \
    X(InstanceMirrorToggle, 182, "Instance Mirror Toggle", nullptr, \
        "Create or remove a mirror instance of the selected objects.") \
    X(GhostedShadeMode, 183, "Ghosted Shade Mode", nullptr, "Draw the selected objects see-through.") \
    X(ComponentSnapping, 184, "Component Snapping", "Component", \
        "Snap moved components onto the vertices, edges and faces of other objects.") \
    X(PaintStyleSelection, 185, "Paint-Style Selection", "Paint", "Select by painting over components.") \
    X(AreaStyleSelection, 186, "Area-Style Selection", "Area", "Select by dragging a rectangle around components.") \
    X(Flatten, 187, "Flatten", nullptr, "Move the selected components onto one plane.") \
    X(Deselect, 188, "Deselect", nullptr, "Deselect everything.") \
    X(FlattenOptions, groupNumber(SettingsGroup::Flatten), "Flatten Options", nullptr, \
        "Set the plane that Flatten uses.") \
    X(RenderExternal, 190, "Render External", nullptr, \
        "Export scene to external renderer. Go to Render Options first to specify a renderer.") \
    X(RenderExternalOptions, groupNumber(SettingsGroup::RenderExternalOptions), "Render External Options", nullptr, \
        "Choose the external renderer, its command line and the export format.") \
    X(AddLight, 192, "Add Light", nullptr, "Add a light to the scene.") \
    X(ObjectProperties, 193, "Object Properties", nullptr, "Open the properties of the selected object.") \
    X(LightOptions, groupNumber(SettingsGroup::LightOptions), "Light Options", nullptr, \
        "Set the type, colours and falloff of new lights.") \
    X(UseSceneLightsToggle, 195, "Use Scene Lights Toggle", "Use Scene Lights", \
        "Light the scene with its own lights instead of the default lighting.") \
    X(ShowLightsToggle, 196, "Show Lights Toggle", "Show Lights", "Show or hide the lights in the views.") \
    X(FileFormatSettings, groupNumber(SettingsGroup::FileFormatSettings), "File Format Settings", nullptr, \
        "Set the options of the file formats.") \
    X(AutoOrientManipToWorld, 198, "Auto Orient Manip To World", "To World", \
        "Keep the manipulator aligned with the world axes.") \
    X(AutoOrientManipToObject, 199, "Auto Orient Manip To Object", "To Object", \
        "Keep the manipulator aligned with the axes of the selected object.") \
    X(AutoOrientManipToNormal, 200, "Auto Orient Manip To Normal", "To Normal Vector", \
        "Keep the manipulator aligned with the normal of the selection.") \
    X(AutoOrientManipOff, 201, "Auto Orient Manip Off", "Auto Orienting Off", \
        "Stop aligning the manipulator automatically.") \
    X(AutoOrientManipStandard, 202, "Auto Orient Manip Standard", "Standard", \
        "Align the manipulator with the object in object mode and with the normal otherwise.") \
    X(OrientManipulatorToObject, 203, "Orient Manipulator To Object", "To Object", \
        "Align the manipulator with the axes of the selected object.") \
    X(NormalMapOptions, groupNumber(SettingsGroup::NormalMapOptions), "Normal Map Options", nullptr, \
        "Set the size, samples and distance of normal map baking.") \
    X(LocalMove, 205, "Local Move", nullptr, "Move each selected component along its own normal.") \
    X(ConstrainToXAxis, 206, "Constrain To X Axis", nullptr, "Allow the manipulator to move along the X axis only.") \
    X(ConstrainToYAxis, 207, "Constrain To Y Axis", nullptr, "Allow the manipulator to move along the Y axis only.") \
    X(ConstrainToZAxis, 208, "Constrain To Z Axis", nullptr, "Allow the manipulator to move along the Z axis only.") \
    X(ConstrainToXYPlane, 209, "Constrain To XY Plane", nullptr, \
        "Allow the manipulator to move in the XY plane only.") \
    X(ConstrainToYZPlane, 210, "Constrain To YZ Plane", nullptr, \
        "Allow the manipulator to move in the YZ plane only.") \
    X(ConstrainToXZPlane, 211, "Constrain To XZ Plane", nullptr, \
        "Allow the manipulator to move in the XZ plane only.") \
    X(ConstrainFree, 212, "Constrain Free", nullptr, \
        "Let the manipulator move the selection in every direction again, ending a constraint to a plane or to the " \
        "screen.") \
    X(ConstrainToScreen, 213, "Constrain To Screen", nullptr, "Move the manipulator in the plane of the screen.") \
    X(SubdivisionSettings, groupNumber(SettingsGroup::SubdivisionSettings), "Subdivision Settings", nullptr, \
        "Set the limits and display of subdivision levels.") \
    X(InsetScale, 215, "Inset Scale", nullptr, "Inset the selected faces.") \
    X(LocalScale, 216, "Local Scale", nullptr, "Scale each selected face about its own centre.") \
    X(MouseSettings, groupNumber(SettingsGroup::MouseSettings), "Mouse Settings", nullptr, \
        "Open the editor of the mouse button bindings.") \
    X(ExtrudeOptions, groupNumber(SettingsGroup::Extrude), "Extrude Options", nullptr, \
        "Open the options of Extrude: the default amount the selected faces are pushed out, and whether neighbouring " \
        "faces stay together.") \
    X(SmoothShadeMode, 219, "Smooth Shade Mode", nullptr, "Draw the selected objects with smooth shading.") \
    X(FastShadeMode, 220, "Fast Shade Mode", nullptr, "Draw the selected objects with fast shading.") \
    X(FastShadeWireMode, 221, "Fast Shade Wire Mode", nullptr, \
        "Does nothing; kept so that stored bindings and buttons naming it still read. The shading modes are F5 to " \
        "F8.") \
    X(GhostedWireShadeMode, 222, "Ghosted Wire Shade Mode", nullptr, \
        "Draw the selected objects see-through with their wireframe.") \
    X(Break, 223, "Break", nullptr, "Break the selected vertices or edges apart, giving each face its own.") \
    X(SoftSelectionFalloffUp, 224, "Soft Selection Falloff Up", nullptr, \
        "Make the soft selection fall off more sharply.") \
    X(SoftSelectionFalloffDown, 225, "Soft Selection Falloff Down", nullptr, \
        "Make the soft selection fall off more gently.") \
    X(SoftSelectionRadiusUp, 226, "Soft Selection Radius Up", nullptr, "Enlarge the radius of the soft selection.") \
    X(SoftSelectionRadiusDown, 227, "Soft Selection Radius Down", nullptr, "Reduce the radius of the soft selection.") \
    X(ZoomViewIn, 228, "Zoom View In", nullptr, "Move the camera of the active view closer.") \
    X(ZoomViewOut, 229, "Zoom View Out", nullptr, "Move the camera of the active view farther away.") \
    X(SymmetryOptions, groupNumber(SettingsGroup::Symmetry), "Symmetry Options", nullptr, \
        "Open the options of symmetry: the axis across which partners are found and how far apart two partners may " \
        "lie.") \
    X(Bridge, 231, "Bridge", nullptr, "Join two selected faces or edge loops with a tube of faces.") \
    X(RecenterObjectAxis, 232, "Recenter Object Axis", nullptr, \
        "Move the object's axis to the centre of its bounding box.") \
    X(UndoSelection, 233, "Undo Selection", nullptr, \
        "Undo the selection just made. Changing the geometry of your object may affect the ability to undo a " \
        "selection.") \
    X(RedoSelection, 234, "Redo Selection", nullptr, "Redo the selection that was just undone.") \
    X(GrowSelection, 235, "Grow Selection", nullptr, \
        "Add the neighbours of the selected components to the selection.") \
    X(ShrinkSelection, 236, "Shrink Selection", nullptr, "Remove the components on the border of the selection.") \
    X(SaveAllSettings, 237, "Save All Settings", "Save All Settings...", "Save every setting to a file.") \
    X(LoadAllSettings, 238, "Load All Settings", "Load All Settings...", "Load every setting from a file.") \
    X(TopologyTool, 239, "Topology Tool", nullptr, "Paint new topology over the surfaces of other objects.") \
    X(TopologyToolOptions, groupNumber(SettingsGroup::TopologyToolOptions), "Topology Tool Options", nullptr, \
        "Set the options of the topology tool.") \
    X(SelectPath, 241, "Select Path", nullptr, "Select the shortest path between two selected components.") \
    X(Slide, 242, "Slide", nullptr, "Slide the selected components along their neighbouring edges.") \
    X(Smooth, 243, "Smooth", nullptr, "Smooth the selected components.") \
    X(SmoothOptions, groupNumber(SettingsGroup::Smooth), "Smooth Options", nullptr, \
        "Set the strength and passes of smoothing.") \
    X(FillHole, 245, "Fill Hole", nullptr, "Close the selected holes with new faces.") \
    X(MultiSelectionMode, 246, "Multi Selection Mode", "Multi", "Select vertices, edges and faces together.") \
    X(GridSnapping, 247, "Grid Snapping", "Grid", "Snap moved components to the grid.") \
    X(RecreateUVsUsingXYZCoords, 248, "Recreate UVs Using XYZ Coords", "Using XYZ Coords", \
        "Create texture coordinates from the positions of the vertices.") \
    X(UnwrapUVsUsingLSCM, 249, "Unwrap UVs Using LSCM", nullptr, \
        "Unwrap the texture coordinates of the selected faces with least-squares conformal maps.") \
    X(PaintDisplacement, 250, "Paint Displacement", nullptr, \
        "Paint displacement onto the subdivided surface with a brush.") \
    X(BrushEditor, 251, "Brush Editor", nullptr, "Open the brush editor.") \
    X(SceneEditor, 252, "Scene Editor", nullptr, "Open the tree of the objects, groups and materials of the scene.") \
    X(ToolProperties, 253, "Tool Properties", nullptr, "Open the options of the current tool.") \
    X(CreateProperties, 254, "Create Properties", nullptr, \
        "Open the Create Properties window, where the options of the primitives are set before or after making one.") \
    X(ThreeViewLayoutRight, groupNumber(SettingsGroup::ThreeViewLayoutRight), "3 View Layout (Right)", nullptr, \
        "Show three views with the large one on the right.") \
    X(ThreeViewLayoutLeft, groupNumber(SettingsGroup::ThreeViewLayoutLeft), "3 View Layout (Left)", nullptr, \
        "Show three views with the large one on the left.") \
    X(PinUVVertices, 257, "Pin UV Vertices", nullptr, \
        "Pin the selected texture vertices, so that unwrapping keeps them in place.") \
    X(MarkUVSeamsToggle, 258, "Mark UV Seams Toggle", nullptr, "Mark or unmark the selected edges as texture seams.") \
    X(SymmetryModeToggle, 259, "Symmetry Mode Toggle", nullptr, "Turn symmetric editing on or off.") \
    X(UV2DView, 260, "UV 2D View", nullptr, "Show the texture coordinates of the selection flat in the active view.") \
    X(UV3DView, 261, "UV 3D View", nullptr, "Show the objects in three dimensions in the active view.") \
    X(LiveUVUnwrappingToggle, 262, "Live UV Unwrapping Toggle", "Live UV Unwrapping", \
        "Unwrap the texture coordinates again after every change.") \
    X(LocalMoveOptions, groupNumber(SettingsGroup::LocalMove), "Local Move Options", nullptr, \
        "Set the default amount of local moves.") \
    X(LocalScaleOptions, groupNumber(SettingsGroup::LocalScale), "Local Scale Options", nullptr, \
        "Open the options of Local Scale: the default amount each selected piece is scaled about its own centre.") \
    X(NoManipulatorTool, 265, "No Manipulator Tool", "None", "Hide the manipulator and select without moving.") \
    X(PinUVVerticesToggle, 266, "Pin UV Vertices Toggle", nullptr, "Pin or unpin the selected texture vertices.") \
    X(UnpinUVVertices, 267, "Unpin UV Vertices", nullptr, "Release the pins of the selected texture vertices.") \
    X(MarkUVSeams, 268, "Mark UV Seams", nullptr, "Mark the selected edges as texture seams.") \
    X(UnmarkUVSeams, 269, "Unmark UV Seams", nullptr, "Remove the texture seam mark from the selected edges.") \
    X(GenerateDisplacementMap, 270, "Generate Displacement Map", nullptr, \
        "Bake a displacement map from the selected objects onto the active object's texture coordinates.") \
    X(DisplacementMapOptions, groupNumber(SettingsGroup::DisplacementMapOptions), "Displacement Map Options", nullptr, \
        "Set the size, samples and distance of displacement map baking.") \
    X(SaveIncremental, 272, "Save Incremental", nullptr, "Save the scene under its name with the next number.") \
    X(SaveIncrementalOptions, groupNumber(SettingsGroup::SaveIncrementalOptions), "Save Incremental Options", nullptr, \
        "Open the options of Save Incremental: how many digits the file number has and the highest number it counts " \
        "to.") \
    X(AssignSoftSelectionRadius, 274, "Assign Soft Selection Radius", nullptr, \
        "Set the soft selection radius to the distance between the two selected faces, edges or vertices.") \
    X(SurfaceTool, 275, "Surface Tool", nullptr, "Draw new surfaces point by point on other objects.") \
    X(RecreateUVsPerFace, 276, "Recreate UVs Per Face", "Per Face", \
        "Give every selected face its own full texture square.") \
    X(RecreateUVsUsingPlanarRegions, 277, "Recreate UVs Using Planar Regions", "Using Planar Regions", \
        "Create texture coordinates by projecting regions of nearly flat faces.") \
    X(RecreateUVsUsingLSCMUnwrapping, 278, "Recreate UVs Using LSCM Unwrapping", "Using LSCM Unwrapping", \
        "Create texture coordinates by unwrapping with least-squares conformal maps.") \
    X(RecreateUVsUsingNeighbors, 279, "Recreate UVs Using Neighbors", "Using Neighbors", \
        "Create texture coordinates for the selected faces from their neighbours.") \
    X(ArrangeUVsInBounds, 280, "Arrange UVs In Bounds", nullptr, "Pack the texture islands into the unit square.") \
    X(ScaleUVsToBounds, 281, "Scale UVs To Bounds", nullptr, \
        "Scale and move the UVs of the selection (with none, of the selected objects) so that together they fill the " \
        "unit square.") \
    X(ScaleUVsProportionally, 282, "Scale UVs Proportionally", nullptr, \
        "Scale each UV island of the selected faces (with none, of the selected objects) about its centre so that " \
        "every island has the same ratio of surface area to UV area as the first.") \
    X(RecreateUVsPlanarRegionsOptions, groupNumber(SettingsGroup::RecreateUVsPlanarRegionsOptions), \
        "Recreate UVs Planar Regions Options", nullptr, \
        "Set the angle that bounds a planar region.") \
    X(RecreateUVsOptions, groupNumber(SettingsGroup::RecreateUVsOptions), "Recreate UVs Options", nullptr, \
        "Set how texture coordinates are recreated.") \
    X(MoveAndSew, 285, "Move and Sew", nullptr, "Move texture islands together and sew them at the selected seams.") \
    X(MirrorUVs, 286, "Mirror UVs", nullptr, "Mirror the selected texture coordinates.") \
    X(NudgeUVsUPlus, 287, "Nudge UVs U +", nullptr, "Move the selected texture coordinates a step in U.") \
    X(NudgeUVsVPlus, 288, "Nudge UVs V +", nullptr, "Move the selected texture coordinates a step in V.") \
    X(NudgeUVsUMinus, 289, "Nudge UVs U -", nullptr, "Move the selected texture coordinates a step back in U.") \
    X(NudgeUVsVMinus, 290, "Nudge UVs V -", nullptr, "Move the selected texture coordinates a step back in V.") \
    X(NudgeUVsRotationPlus, 291, "Nudge UVs Rotation +", nullptr, \
        "Rotate the selected texture coordinates a step counter-clockwise.") \
    X(NudgeUVsRotationMinus, 292, "Nudge UVs Rotation -", nullptr, \
        "Rotate the selected texture coordinates a step clockwise.") \
    X(NudgeUVsOptions, groupNumber(SettingsGroup::NudgeUVsOptions), "Nudge UVs Options", nullptr, \
        "Open the options of the Nudge UVs commands: the steps by which they move the UVs along U and V and the " \
        "angle by which they turn them.") \
    X(FlipUVs, 294, "Flip UVs", nullptr, "Flip the selected texture coordinates.") \
    X(ExportUVsToImage, 295, "Export UVs To Image", nullptr, \
        "Draw the texture layout of the selection into an image file.") \
    X(ExportUVsToImageOptions, groupNumber(SettingsGroup::ExportUVsToImageOptions), \
        "Export UVs To Image Options", nullptr, \
        "Set the size and colours of exported texture layouts.") \
    X(SelectAllWithSameMaterial, 297, "Select All With Same Material", "Faces With Same Material", \
        "Select the faces that share the material of the selected ones.") \
    X(SelectAllCreasedEdges, 298, "Select All Creased Edges", "Creased Edges", "Select every creased edge.") \
    X(SelectAllUVSeams, 299, "Select All UV Seams", "UV Seams", "Select every texture seam edge.") \
    X(SurfaceToolOptions, groupNumber(SettingsGroup::SurfaceToolOptions), "Surface Tool Options", nullptr, \
        "Set the options of the surface tool.") \
    X(UnselectedToGhostShading, 301, "Unselected To Ghost Shading", nullptr, \
        "Draw the objects that are not selected see-through.") \
    X(ShowUVSeamsToggle, 302, "Show UV Seams Toggle", "Show UV Seams", "Show or hide the texture seams.") \
    X(ExportScene, 303, "Export Scene...", nullptr, "Export the scene to another file format.") \
    X(SnapManipulatorTool, 304, "Snap Manipulator Tool", "Snap", \
        "Move the selection by snapping it from one point to another.") \
    X(SnapManipulatorToolOptions, groupNumber(SettingsGroup::SnapManipulatorToolOptions), \
        "Snap Manipulator Tool Options", nullptr, \
        "Set the options of the snap manipulator.") \
    X(RemakeSubdividedLine, 307, "Remake Subdivided Line", nullptr, \
        "Make the selected line again from its subdivided form.") \
    X(TestTool, 308, "Test Tool", nullptr, "A tool for trying out the tool interface; it changes nothing.") \
    X(MultiManipulatorTool, 309, "Multi Manipulator Tool", "Multi", \
        "Use the local tools from one stack of handles beside the selection.") \
    X(Tweak, 9001, "Tweak", nullptr, "Click and drag a component to move it at once.") \
    X(ContextMenu, 9002, "Context Menu", nullptr, "Open the menu of the current selection mode at the pointer.") \
    X(SelectThruComplement, 9003, "Select Thru Complement", nullptr, \
        "Switch the selection of everything under the pointer, hidden parts included.") \
    X(SelectThruSubtract, 9004, "Select Thru Subtract", nullptr, \
        "Deselect everything under the pointer, hidden parts included.") \
    X(SelectThruAdd, 9005, "Select Thru Add", nullptr, \
        "Add everything under the pointer to the selection, hidden parts included.") \
    X(SelectThruNew, 9006, "Select Thru New", nullptr, \
        "Select everything under the pointer, hidden parts included, instead of the current selection.") \
    X(SelectVisibleComplement, 9007, "Select Visible Complement", nullptr, \
        "Switch the selection of the visible components under the pointer.") \
    X(SelectVisibleSubtract, 9008, "Select Visible Subtract", nullptr, \
        "Deselect the visible components under the pointer.") \
    X(SelectVisibleAdd, 9009, "Select Visible Add", nullptr, \
        "Add the visible components under the pointer to the selection.") \
    X(SelectVisibleNew, 9010, "Select Visible New", nullptr, \
        "Select the visible components under the pointer instead of the current selection.") \
    X(PanView, 9011, "Pan View", nullptr, "Drag to move the view sideways.") \
    X(ZoomView, 9012, "Zoom View", nullptr, "Drag to move the camera closer or farther.") \
    X(RotateView, 9013, "Rotate View", nullptr, "Drag to turn the camera around the scene.") \
    X(OrlenStyleViewManipulation, 9014, "Orlen-Style View Manipulation", nullptr, \
        "Emulate the way Orlen and several other similar programs handle camera position. While in this mode, " \
        "clicking and dragging the LMB will rotate the view, clicking and dragging the MMB will zoom the camera, and " \
        "clicking and dragging the RMB will pan the camera.") \
    X(ObjOptions, groupNumber(SettingsGroup::ObjOptions), "Obj Options", nullptr, \
        "Open the options of OBJ import and export: scale factors, UVs, groups as objects, and whether the " \
        "subdivided mesh is written.") \
    X(ThreeDsOptions, groupNumber(SettingsGroup::ThreeDsOptions), "3ds Options", nullptr, \
        "Open the options of 3DS import and export: scale factors, conversion to Y up, joining triangles back into " \
        "polygons on import, and whether the subdivided mesh is written.") \
    X(DxfOptions, groupNumber(SettingsGroup::DxfOptions), "Dxf Options", nullptr, \
        "Open the options of DXF import and export: scale factors, whether faces are written as a polygon mesh or as " \
        "separate faces, and whether the subdivided mesh is written.") \
    X(FactOptions, groupNumber(SettingsGroup::FactOptions), "Fact Options", nullptr, \
        "Open the options of FACT import and export: scale factors and whether the subdivided mesh is written.") \
    X(StlOptions, groupNumber(SettingsGroup::StlOptions), "Stl Options", nullptr, \
        "Open the options of STL export: the scale factor and whether the subdivided mesh is written.") \
    X(RibOptions, groupNumber(SettingsGroup::RibOptions), "Rib Options", nullptr, \
        "Open the options of RenderMan RIB export: scale, picture size, header and footer files, camera, lights and " \
        "whether the subdivided mesh is written.") \
    X(PovOptions, groupNumber(SettingsGroup::PovOptions), "Pov Options", nullptr, \
        "Open the options of POV-Ray export: scale, header and footer files, camera, lights, materials and whether " \
        "the subdivided mesh is written.") \
    X(AboutDialog, 100008, "About Dialog", "About...", "Show the program's name and what it is built with.") \
    X(ViewportLayout, 100017, "Viewport Layout", nullptr, \
        "Choose how the window is divided into views: one view, two side by side or one above the other, three, or " \
        "four.") \
    X(ViewportCamera, 100018, "Viewport Camera", nullptr, \
        "Choose the camera of the active view: free perspective, free orthographic, one of the six orthographic " \
        "sides, or the 2-D or 3-D UV view.") \
    X(Boolean, 100019, "Boolean", nullptr, \
        "Subtract the second selected object from the first, combine them, or keep only where they intersect.") \
    X(SelectionMode, 100020, "Selection Mode", nullptr, \
        "Choose what clicks and area drags select: vertices, edges, faces, objects or several kinds at once.") \
    X(ConvertSelectionTo, 100021, "Convert Selection To", nullptr, \
        "Turn the selection into the vertices, edges or faces that touch it.") \
    X(ManipulatorTool, 100022, "Manipulator Tool", nullptr, \
        "Choose the manipulator that moves, turns or scales the selection, or none.") \
    X(SelectionStyle, groupNumber(SettingsGroup::SelectionStyleOptions), "Selection Style", nullptr, \
        "Choose how a drag selects: by painting over elements, by an area rectangle or by a lasso outline.") \
    X(Snapping, 100024, "Snapping", nullptr, \
        "Choose what moved elements snap to: other components, the surface of other objects, the grid, or nothing.") \
    X(OrientManipulator, 100026, "Orient Manipulator", nullptr, \
        "Turn the manipulator onto the selection's normal, the object's axes or the world axes.") \
    X(AutoOrientManipulator, 100027, "Auto Orient Manipulator", nullptr, \
        "Choose how the manipulator orients itself on each new selection (standard, to the normal, the object, the " \
        "world, or not at all) and whether it may be repositioned.") \
    X(ObjectDisplayMode, 100028, "Object Display Mode", nullptr, \
        "Choose how the selected objects are drawn (wireframe, flat, smooth, fast or ghosted shading) and whether " \
        "their wireframe, textures and normals show.") \
    X(Append, 100029, "Append", nullptr, \
        "Draw a new polygon, or new edges across faces, point by point on an object's existing vertices.") \
    X(Mirroring, 100030, "Mirroring", nullptr, \
        "Mirror the selected objects' geometry or mirror instances of them, and find, turn on or restore their " \
        "symmetry.") \
    X(ClearFileHistory, 100116, "Clear File History", nullptr, "Remove every file from the list of recent files.") \
    X(Divide, 100117, "Divide", nullptr, "Divide the selected edges or faces into smaller ones.") \
    X(LocalRotate, 100118, "Local Rotate", nullptr, "Rotate each selected face about its own centre.") \
    X(LocalRotateOptions, 100119, "Local Rotate Options", nullptr, \
        "Open the options of Local Rotate: the default angle by which each selected face turns about its own centre.") \
    X(RecreateUVs, 100121, "Recreate UVs", nullptr, \
        "Make new UVs for the selected objects: from their coordinates, per face, by planar regions, by conformal " \
        "unwrapping or from neighbouring UVs.") \
    X(LSCMUnwrapping, 100122, "LSCM Unwrapping", nullptr, \
        "Unwrap the selected objects onto the UV plane with least-squares conformal maps, keeping pinned UVs in " \
        "place.") \
    X(SelectBy, 100123, "Select By", nullptr, \
        "Select all faces with the same material as the selected ones, all creased edges or all UV seams.") \
    X(File, 100124, "File", nullptr, \
        "Scenes and files: new, open, save, import and export, recent files, and quitting.") \
    X(Edit, 100125, "Edit", nullptr, \
        "Undo and redo edits and the selection, repeat the last command, copy, paste and delete.") \
    X(Create, 100126, "Create", nullptr, \
        "Make primitives, lathes and extrusions, draw with the edge, polygon, surface and topology tools, and array, " \
        "duplicate, combine and instance objects.") \
    X(Modify, 100127, "Modify", nullptr, \
        "Change the mesh: extrude, bevel, inset, cut, merge, bridge, fill, smooth and the other mesh edits.") \
    X(Subdivision, 100128, "Subdivision", nullptr, \
        "Step through subdivision levels, make a level the control mesh, and crease or uncrease edges.") \
    X(Selection, 100129, "Selection", nullptr, \
        "Selection modes and styles, and growing, shrinking, converting and storing the selection.") \
    X(UVsMaterials, 100130, "UVs/Materials", nullptr, \
        "UV unwrapping and editing, materials, and baking normal and displacement maps.") \
    X(Display, groupNumber(SettingsGroup::Display), "Display", nullptr, \
        "Lights, shading, framing and hiding, view layouts and cameras, grids, on-screen buttons, reference pictures " \
        "and rendering.") \
    X(EditorsOptions, 100132, "Editors/Options", nullptr, \
        "The tool windows and the settings of keys, mouse, buttons, colours and display.") \
    X(Help, 100133, "Help", nullptr, \
        "The context help, the help pages, the online manual and the program's About box.") \
    X(Test, 100134, "Test", nullptr, "Commands for trying out parts of the program.") \
    X(CustomPrimitives, 100145, "Custom Primitives", nullptr, \
        "The scenes in the data folder's Primitives folder; choosing one adds its objects to the scene.") \
    X(NudgeUVs, 100146, "Nudge UVs", nullptr, \
        "Move the selected UVs by a fixed step along U or V, or turn them by a fixed angle.")

// Ids the table does not name: what the options dialogs run after a change
// (Apply and the group's name, numbered beside the group), the recent-file
// entries of the File menu, the viewport's context menus, and the range of
// the files menus' custom primitives.
#define VANTO_UNLISTED_COMMANDS(X) \
    X(OpenRecentFile0, 100010) \
    X(OpenRecentFile1, 100011) \
    X(OpenRecentFile2, 100012) \
    X(OpenRecentFile3, 100013) \
    X(OpenRecentFile4, 100014) \
    X(ApplyCube, applyCommandOf(SettingsGroup::Cube)) \
    X(ApplySoftSelection, applyCommandOf(SettingsGroup::SoftSelection)) \
    X(ApplyBevel, applyCommandOf(SettingsGroup::Bevel)) \
    X(ApplyExtrude, applyCommandOf(SettingsGroup::Extrude)) \
    X(ApplyLocalMove, applyCommandOf(SettingsGroup::LocalMove)) \
    X(ApplyInsetScale, applyCommandOf(SettingsGroup::InsetScale)) \
    X(ApplyLocalScale, applyCommandOf(SettingsGroup::LocalScale)) \
    X(ApplyShell, applyCommandOf(SettingsGroup::Shell)) \
    X(ApplySlide, applyCommandOf(SettingsGroup::Slide)) \
    X(ApplyCircle, applyCommandOf(SettingsGroup::Circle)) \
    X(ApplyCone, applyCommandOf(SettingsGroup::Cone)) \
    X(ApplyTorus, applyCommandOf(SettingsGroup::Torus)) \
    X(ApplySphere, applyCommandOf(SettingsGroup::Sphere)) \
    X(ApplyArc, applyCommandOf(SettingsGroup::Arc)) \
    X(ApplyGrid, applyCommandOf(SettingsGroup::Grid)) \
    X(ApplyCylinder, applyCommandOf(SettingsGroup::Cylinder)) \
    X(RecreateGrid, 100067) \
    X(ApplyExtrusion, applyCommandOf(SettingsGroup::Extrusion)) \
    X(ApplyPathExtrusion, applyCommandOf(SettingsGroup::PathExtrusion)) \
    X(ApplyColorSettings, applyCommandOf(SettingsGroup::ColorSettings)) \
    X(ApplyDisplaySettings, applyCommandOf(SettingsGroup::DisplaySettings)) \
    X(ApplyLightOptions, applyCommandOf(SettingsGroup::LightOptions)) \
    X(DeleteAllStrokes, 100073) \
    X(ApplyGeneralSettings, applyCommandOf(SettingsGroup::GeneralSettings)) \
    X(ApplyManipulatorOptions, applyCommandOf(SettingsGroup::ManipulatorOptions)) \
    X(ObjectContextMenu, 100135) \
    X(MultiContextMenu, 100136) \
    X(FaceContextMenu, 100137) \
    X(EdgeContextMenu, 100138) \
    X(VertexContextMenu, 100139) \
    X(UvObjectContextMenu, 100140) \
    X(UvFaceContextMenu, 100141) \
    X(UvEdgeContextMenu, 100142) \
    X(UvVertexContextMenu, 100143) \
    X(FirstFileEntry, 200000) \
    X(LastFileEntry, 299999)
// clang-format on

#define VANTO_COMMAND_ENUMERATOR(name, id) name = id,
// Takes all five columns of a table row because the row macro passes them, but keeps just the
// first two: X(Copy, 0, "Copy", nullptr, "...") becomes Copy = 0, and the texts vanish from the
// enumeration. A column added to the table has to be added here as well, or the expansion no
// longer compiles. The comma belongs to the expansion, since the rows themselves are separated by
// nothing but line continuations.
#define VANTO_TABLE_COMMAND_ENUMERATOR(name, id, text, label, help) name = id,
// The fixed underlying type int lets a stored number be cast to Command and back unchanged even
// when no enumerator has that value, which the file entries rely on: 200005 lies between
// FirstFileEntry and LastFileEntry and has no name of its own. The compiler rejects a repeated
// name but accepts a repeated number, which would make two names equal, so a new number must be
// checked against both lists and against the numbers derived from the settings groups. The values
// leave wide gaps (309 is followed by 9001), so they do not suit as array indexes.
enum class Command : int {
    // Stands for the absence of a command and has no row in the table. It cannot be zero, because
    // 0 is Copy; a value-initialized Command is therefore Copy and not None, and a variable that
    // may hold no command has to be set to None explicitly. It also differs from NoFunction,
    // number 150, which is a real row that a user can bind to an input.
    None = -1,
    // Both lists expand into one enumeration, so a name may appear in just one of them. No comma
    // stands between the two macros because each expanded entry brings its own, and the last one
    // is allowed to trail. Each entry states its value, so moving or inserting a row renumbers no
    // other command. Values taken from groupNumber and applyCommandOf have to be constant
    // expressions, as enumerators require; changing a group's number in the group list changes the
    // command's number with it, and so the meaning of numbers already stored.
    VANTO_TABLE_COMMANDS(VANTO_TABLE_COMMAND_ENUMERATOR) VANTO_UNLISTED_COMMANDS(VANTO_COMMAND_ENUMERATOR)
};
#undef VANTO_TABLE_COMMAND_ENUMERATOR
#undef VANTO_COMMAND_ENUMERATOR

// The number a binding, a button or the dispatcher carries.
constexpr int commandNumber(Command command)
{
    // An enum class does not convert to int by itself, so the cast is spelt out once here; with
    // int as the underlying type it loses nothing. Command::Cut gives 178 and Command::None gives
    // -1, so a caller that looks the number up or stores it must allow for the negative value. The
    // result is no proof of a table row either, as the unlisted commands pass through in the same
    // way. Being constexpr, it can also be used where a constant is required, such as a case label
    // or a static table.
    return static_cast<int>(command);
}
