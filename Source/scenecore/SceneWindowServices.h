// The tool windows' door, served by the managers of one scene.
// Bodies: SceneWindowServices.cpp (readings, object state),
// SceneWindowServicesEdits.cpp (materials, numeric entry, brush presets).
#pragma once

#include "scenecore/SceneSettingsServices.h"
#include "scenecore/WindowServices.h"

// Declares the scene's implementation of WindowServices, through which tool windows read and edit
// one scene without dealing with its managers themselves. The private helpers reach the
// application and display managers through the table given at construction. Settings requests go
// to a SceneSettingsServices held inside the object, which is why its full header is included
// while these classes need only be declared.
class ManagerTable;
class SceneApplicationManager;
class SceneDisplayManager;

// Tied to one table for life: the reference member cannot be pointed elsewhere, which also rules
// out copy assignment. Another table needs another object.
class SceneWindowServices final : public WindowServices {
public:
    // The table outlives the services.
    explicit SceneWindowServices(const ManagerTable& managers);

    SceneStatistics statistics() const override;
    const Array<Shape*>& sceneObjects() const override;
    const Array<Group*>& groups() const override;
    const Array<Material*>& materials() const override;
    SelectionView selection() const override;
    ManipulatorFrame manipulatorFrame() const override;
    float selectionExtentAlong(const Point3D& direction) const override;
    float measuredDistance() const override;
    float measuredAngle() const override;
    DisplacementTool& displacementTool() const override;
    String preferencesFolder() const override;
    String imageFileFilter() const override;
    SettingsServices& settings() const override;

    // The caller passes its edit as a function instead of making it beforehand, so the command
    // manager receives it together with the objects concerned.
    void changeObjectState(const Array<Shape*>& objects, const std::function<void()>& change) override;
    void setObjectProperties(Shape& target, const ObjectProperties& wanted, unsigned rows) override;
    // Can change the selection mode as well as the selection, when a chosen group is still in the
    // scene.
    void chooseInSceneList(const SceneListChoice& choice) override;
    void removeGroup(Group* group) override;
    void fillGroupFromSelection(Group& group) override;

    Material* newMaterial() override;
    Material* duplicateMaterial(const Material& material) override;
    void removeMaterial(Material* material) override;
    void makeMaterialDefault(Material* material) override;
    void applyMaterial(Material* material) override;
    void selectFacesUsing(Material* material) override;
    void changeMaterialValues(Material& material, const std::function<void()>& change, bool continuesTyping) override;
    void changeMaterialTexture(Material& material, const String& path) override;

    void beginNumericStep() override;
    void moveSelectionTo(const Point3D& position, bool local) override;
    // Both parameters refer to arrays of exactly three elements, so passing an array of another
    // length does not compile.
    void turnSelection(const Point3D (&axes)[3], const float (&degrees)[3]) override;
    void scaleSelection(const Point3D& pivot, const Point3D& direction, float factor) override;
    void scaleSelectionToSize(const Point3D& pivot, const Point3D& direction, float size) override;
    void setMeasuredDistance(float value) override;
    void setMeasuredAngle(float degrees) override;

    bool loadBrushPreset(bool replace) override;
    void saveBrushPreset() override;

private:
    SceneApplicationManager& application() const;
    SceneDisplayManager& display() const;
    // The one redraw that ends an edit.
    void redraw() const;
    // The update pass, which draws when a manager saw the scene change.
    void update() const;

    const ManagerTable& managers;
    // Mutable because settings() is const yet hands out a non-const reference. That reference
    // points into this object and must not be used after it is destroyed.
    mutable SceneSettingsServices settingsServices;
};
