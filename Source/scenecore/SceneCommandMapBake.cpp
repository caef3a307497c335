// Generate Normal Map and Generate Displacement Map: the last of the chosen
// objects takes the bake from the surfaces of the others (and from its own
// subdivided level) into an image file. Nothing in the scene changes.
#include "scene/Image.h"
#include "scene/ImageFileTypes.h"
#include "scene/MapBake.h"
#include "scenecore/FailureText.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "shapes/LevelSurface.h"
#include "shapes/Shape.h"

#include <memory>
#include <vector>

namespace {

// The channel swaps that take (R, G, B) to each "RGB Order" choice.
struct ChannelSwaps {
    int count;
    int pairs[2][2];
};
const ChannelSwaps kSwapsOfOrder[] = {
    { 0, {} }, // RGB
    { 1, { { 1, 2 } } }, // RBG
    { 1, { { 0, 1 } } }, // GRB
    { 2, { { 0, 2 }, { 0, 1 } } }, // GBR
    { 2, { { 0, 1 }, { 0, 2 } } }, // BRG
    { 1, { { 0, 2 } } }, // BGR
};

// The target, the surfaces it bakes from and the file chosen for it.
class MapBakeCommand {
public:
    MapBakeCommand(const ManagerTable& table, bool normalMap)
        : managers(table)
        , application(applicationManagerOf(table))
        , normal(normalMap)
    {
    }

    void run()
    {
        if (chooseObjects() && chooseFile())
            bake();
    }

private:
    const char* mapName() const { return normal ? "normal map" : "displacement map"; }

    bool chooseObjects()
    {
        objects.assign(selectionManagerOf(managers).selectedObjects());
        if (objects.isEmpty())
            objects.assign(objectManagerOf(managers).shapes3D());
        if (objects.isEmpty()) {
            application.showMessage(
                String("At least one object must be selected to generate a ").concat(String(mapName())), 0);
            return false;
        }
        // Every mesh shape is given a UV proxy, so a mesh among the objects
        // is one that has UV mapping.
        bool hasUv = false;
        for (const Shape* object : objects)
            hasUv = hasUv || object->shapeKind() == kShapeKind;
        if (!hasUv) {
            application.showMessage(String("None of the selected shapes have UV mapping to generate the ")
                                        .concat(String(mapName()))
                                        .concat(String(".  First use Create UV Proxy from the Materials menu.")),
                0);
            return false;
        }
        return true;
    }

    bool chooseFile()
    {
        StringArray types;
        imageSaveTypes(types);
        path = application.fileDialogs().saveDialog(
            String(normal ? "Save Normal Map As" : "Save Displacement Map As"), types, String(), String());
        return !path.isEmpty();
    }

    void bake()
    {
        const SettingsGroup group = normal ? SettingsGroup::NormalMapOptions : SettingsGroup::DisplacementMapOptions;
        Shape& target = *objects.last();
        std::vector<std::unique_ptr<LevelSurface>> surfaces;
        for (int i = 0; i + 1 < objects.count; ++i)
            surfaces.push_back(std::make_unique<LevelSurface>(*objects[i]));
        // One object bakes its subdivided surface onto its own base mesh.
        if (target.currentLevel() > 0 && (!normal || application.preferences().prefBool(group, "Raycast Self")))
            surfaces.push_back(std::make_unique<LevelSurface>(target, target.currentLevel()));
        // The bakes change only number fields and put back the normals they
        // borrow, so the shown meshes may be handed over as they are.
        Array<InnerShape*> sources;
        for (const auto& surface : surfaces)
            sources.append(const_cast<InnerShape*>(&surface->mesh()));

        Image image(application.preferences().prefInt(group, "Width"),
            application.preferences().prefInt(group, "Height"), kImageRGB);
        const int budget = application.preferences().prefInt(group, "Raycast Samples");
        const float distance = application.preferences().prefFloat(group, "Raycast Distance");
        if (normal) {
            const bool tangent = application.preferences().prefInt(group, "Coordinate Space") == 1;
            if (!generateNormalMap(target, image, sources, tangent, budget, distance))
                return refuse();
            arrangeChannels(image);
        } else if (!generateDisplacementMap(target, image, sources, budget, distance)) {
            return refuse();
        }
        saveImageOrSay(image, path, String("the ").concat(mapName()).c_str(), application);
    }

    void arrangeChannels(Image& image) const
    {
        const char* inversions[] = { "Invert Red", "Invert Green", "Invert Blue" };
        for (int channel = 0; channel < 3; ++channel)
            if (application.preferences().prefBool(SettingsGroup::NormalMapOptions, inversions[channel]))
                image.invertChannel(channel, false);
        const int order = application.preferences().prefInt(SettingsGroup::NormalMapOptions, "RGB Order");
        if (order < 0 || order >= int(sizeof(kSwapsOfOrder) / sizeof(kSwapsOfOrder[0])))
            return;
        for (int i = 0; i < kSwapsOfOrder[order].count; ++i)
            image.swapChannels(kSwapsOfOrder[order].pairs[i][0], kSwapsOfOrder[order].pairs[i][1]);
    }

    void refuse() const
    {
        application.showMessage(String("The ").concat(String(mapName())).concat(String(" could not be generated")), 0);
    }

    const ManagerTable& managers;
    SceneApplicationManager& application;
    bool normal;
    Array<Shape*> objects;
    String path;
};

} // namespace

void SceneCommandManager::generateNormalMap()
{
    MapBakeCommand(*managerTable(), true).run();
    requestRedraw();
}

void SceneCommandManager::generateDisplacementMap()
{
    MapBakeCommand(*managerTable(), false).run();
    requestRedraw();
}
