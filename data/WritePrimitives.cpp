// Builds the models that ship in the data folder's Primitives/ folder (a
// table and a pillow) and writes each as a scene file at build time, so the
// repository holds no model made elsewhere.
// Usage: WritePrimitives <"Vanto Data" folder>
#include "core/AtomicFile.h"
#include "core/ObjectPool.h"
#include "core/Vertex.h"
#include "formats/SceneFileBinary.h"
#include "scene/Primitives.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneFiles.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/VantoApplicationWindow.h"

#include <cstdio>

namespace {

// A box of that size whose centre lies at the point (a new box stands on y = 0).
Shape* placedBox(const char* name, const BoxOptions& options, const Point3D& centre)
{
    Shape* shape = ObjectPool<Shape>::createAs<Box>(options);
    const float lift = centre.y - options.height / 2;
    for (Vertex* vertex : shape->vertices)
        vertex->setCoordinates(vertex->x + centre.x, vertex->y + lift, vertex->z + centre.z);
    shape->renewPositionsAndNormals();
    shape->centerAxisOnBounds();
    shape->name = name;
    return shape;
}

void addTable(SceneObjectManager& objects)
{
    objects.addShape(placedBox("Table Top", { 2.0f, 0.1f, 1.2f, 4, 1, 3 }, Point3D(0, 0.95f, 0)));
    const float legX[] = { -0.9f, 0.9f, 0.9f, -0.9f };
    const float legZ[] = { -0.5f, -0.5f, 0.5f, 0.5f };
    for (int leg = 0; leg < 4; ++leg)
        objects.addShape(placedBox("Table Leg", { 0.1f, 0.9f, 0.1f, 1, 3, 1 }, Point3D(legX[leg], 0.45f, legZ[leg])));
}

// Two sections across each side round evenly when the pillow is subdivided.
void addPillow(SceneObjectManager& objects)
{
    objects.addShape(placedBox("Pillow", { 1.6f, 0.5f, 1.0f, 2, 1, 2 }, Point3D(0, 0, 0)));
}

struct ShippedPrimitive {
    const char* fileName;
    void (*build)(SceneObjectManager&);
};

const ShippedPrimitive kShippedPrimitives[] = { { "Table.vnb", addTable }, { "Pillow.vnb", addPillow } };

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <\"Vanto Data\" folder>\n", argv[0]);
        return 2;
    }
    VantoApplicationWindow window;
    SceneController controller(&window);
    const String folder = String(argv[1]).concat("/Primitives/");
    for (const ShippedPrimitive& primitive : kShippedPrimitives) {
        controller.objectManager().clearScene();
        primitive.build(controller.objectManager());
        const String path = folder.concat(primitive.fileName);
        AtomicFile file(path);
        if (!file.open() || !writeBinaryScene(file, path, controller.managerTable(), false) || !file.commit()) {
            std::fprintf(stderr, "could not write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
