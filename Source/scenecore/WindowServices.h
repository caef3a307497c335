// What the tool windows may read of the scene and ask of it: the one door
// between the windows and the managers. Every edit ends with one redraw (or
// the update pass, for the numeric moves a drag would make), so a window
// never draws by hand; readings change nothing and draw nothing.
#pragma once

#include "core/Array.h"
#include "core/Point3D.h"
#include "core/String.h"
#include "scenecore/SceneStatistics.h"

#include <functional>

class DisplacementTool;
class Edge;
class Face;
class Group;
class Material;
class SettingsServices;
class Shape;
class Vertex;
struct ObjectProperties;

// The current selection as the properties window shows it.
struct SelectionView {
    const Array<Shape*>& objects;
    const Array<Shape*>& activeShapes;
    const Array<Vertex*>& vertices;
    const Array<Edge*>& edges;
    const Array<Face*>& faces;
    int mode;
};

// The manipulator's origin and axes, which numeric entry measures along.
struct ManipulatorFrame {
    Point3D origin;
    Point3D axes[3];
};

// The rows a change of the scene list's selection left and chose.
struct SceneListChoice {
    Array<Shape*> leftObjects;
    Array<Group*> leftGroups;
    // Hidden and locked objects among them stay unselected.
    Array<Shape*> chosenObjects;
    // Those still in the scene select their members, in the last one's mode.
    Array<Group*> chosenGroups;
};

class WindowServices {
public:
    virtual ~WindowServices() = default;

    // Readings.
    virtual SceneStatistics statistics() const = 0;
    virtual const Array<Shape*>& sceneObjects() const = 0;
    virtual const Array<Group*>& groups() const = 0;
    virtual const Array<Material*>& materials() const = 0;
    virtual SelectionView selection() const = 0;
    virtual ManipulatorFrame manipulatorFrame() const = 0;
    virtual float selectionExtentAlong(const Point3D& direction) const = 0;
    virtual float measuredDistance() const = 0;
    virtual float measuredAngle() const = 0;
    virtual DisplacementTool& displacementTool() const = 0;
    virtual String preferencesFolder() const = 0;
    // The file field filter of the images a texture or brush may use.
    virtual String imageFileFilter() const = 0;
    // The settings windows' door, which the window base also reads where a
    // window opens by.
    virtual SettingsServices& settings() const = 0;

    // Object state, as one undo step each.
    virtual void changeObjectState(const Array<Shape*>& objects, const std::function<void()>& change) = 0;
    virtual void setObjectProperties(Shape& target, const ObjectProperties& wanted, unsigned rows) = 0;
    virtual void chooseInSceneList(const SceneListChoice& choice) = 0;
    virtual void removeGroup(Group* group) = 0;
    virtual void fillGroupFromSelection(Group& group) = 0;

    // Materials. A change of values stores the colour settings inside its
    // step, so undo trades what the defaults make of the default material.
    virtual Material* newMaterial() = 0;
    virtual Material* duplicateMaterial(const Material& material) = 0;
    virtual void removeMaterial(Material* material) = 0;
    virtual void makeMaterialDefault(Material* material) = 0;
    virtual void applyMaterial(Material* material) = 0;
    virtual void selectFacesUsing(Material* material) = 0;
    virtual void changeMaterialValues(Material& material, const std::function<void()>& change, bool continuesTyping)
        = 0;
    virtual void changeMaterialTexture(Material& material, const String& path) = 0;

    // Numeric entry: a step is recorded before its first value (drawing
    // nothing, as nothing moved), then each value moves the selection.
    virtual void beginNumericStep() = 0;
    virtual void moveSelectionTo(const Point3D& position, bool local) = 0;
    // Only the last axis with a nonzero angle turns; with none, a turn of 0
    // about the first takes back an earlier turn of the step.
    virtual void turnSelection(const Point3D (&axes)[3], const float (&degrees)[3]) = 0;
    virtual void scaleSelection(const Point3D& pivot, const Point3D& direction, float factor) = 0;
    virtual void scaleSelectionToSize(const Point3D& pivot, const Point3D& direction, float size) = 0;
    virtual void setMeasuredDistance(float value) = 0;
    virtual void setMeasuredAngle(float degrees) = 0;

    // The brush settings preset: false when none was read.
    virtual bool loadBrushPreset(bool replace) = 0;
    virtual void saveBrushPreset() = 0;
};
