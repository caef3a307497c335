// Bevel in object mode over a scene of small shapes shown at high levels:
// forty boxes of six faces shown at levels 2 to 6 in turn and one box of 22
// faces at level 8, about 1.7 million level faces in all, every object
// selected, then the Bevel command (every edge of every shape bevelled,
// opened by the default amount) and its Undo, each once in a fresh process.
//
// Against them, each in its own process as well: the same shapes bevelled
// at level 0 and then shown at their levels (the levels the bevelled
// shapes show, built from nothing), and the levels of the scene as it
// stands built from nothing. The edit should cost what the shapes it
// leaves show, in time and in peak memory, not a multiple of it.
//
// Then rows of 10, 20, 40 and 80 cubes shown at level 5, all selected and
// bevelled, against the levels of the same bevelled cubes built from
// nothing: the ratio must stay flat as the rows grow, since one object's
// bevel must not renew the objects bevelled before it.
#include "ColdProcess.h"

#include "core/ObjectPool.h"
#include "scene/Primitives.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionMode.h"
#include "shapes/LevelView.h"
#include "shapes/Shape.h"
#include "tools/SceneToolManager.h"

#include <functional>
#include <memory>
#include <string>

namespace {

constexpr int kSmallBoxes = 40;
constexpr int kTopLevel = 8;

struct ShownShape {
    Shape* shape;
    int level;
};

// The scene, every object selected in object mode, each shape at level 0
// until show() steps it up.
struct BevelScene {
    std::unique_ptr<SceneController> controller = std::make_unique<SceneController>(nullptr);
    Array<ShownShape> shown;

    BevelScene()
    {
        // The tools reach the scene through the managers they are started with.
        controller->toolManager().initialize();
        for (int i = 0; i < kSmallBoxes; ++i)
            add(box(1, 1, 1, float(i % 8) * 2.0f, float(i / 8) * 2.0f), 2 + i % 5);
        // 2 nx ny + nz (2 nx + 2 ny) = 22 faces.
        add(box(1, 2, 3, -4.0f, 0.0f), kTopLevel);
        selectAll();
    }

    // A row of unit cubes, each to be shown at the level given.
    BevelScene(int cubes, int level)
    {
        controller->toolManager().initialize();
        for (int i = 0; i < cubes; ++i)
            add(box(1, 1, 1, float(i % 10) * 2.0f, float(i / 10) * 2.0f), level);
        selectAll();
    }

    void selectAll()
    {
        SceneSelectionManager& selection = controller->selectionManager();
        selection.setSelectionMode(kObjectMode);
        run(Command::SelectAll);
    }

    static Shape* box(int nx, int ny, int nz, float x, float z)
    {
        BoxOptions options;
        options.width = options.height = options.depth = 1;
        options.widthSections = nx;
        options.heightSections = ny;
        options.depthSections = nz;
        Shape* shape = new Box(options);
        for (Vertex* vertex : shape->vertices)
            vertex->setCoordinates(vertex->x + x, vertex->y, vertex->z + z);
        shape->renewPositionsAndNormals();
        return shape;
    }

    void add(Shape* shape, int level)
    {
        controller->objectManager().addShape(shape);
        shown.append(ShownShape { shape, level });
    }

    void show()
    {
        for (const ShownShape& entry : shown)
            entry.shape->setLevel(entry.level);
    }

    int shownLevelFaces() const
    {
        int count = 0;
        for (const ShownShape& entry : shown)
            count += entry.shape->levelView(entry.shape->currentLevel()).liveFaceCount();
        return count;
    }

    void run(Command command) { controller->runCommand(commandNumber(command), String(), 0, 0, 0); }
};

// The scene bevelled as shown against the levels the bevelled shapes show,
// built from their base alone, each in a fresh process.
void registerBevelAgainstShowing(const std::string& name, const std::function<BevelScene*()>& make, int runs)
{
    cold_process::addColdCase("BevelShown" + name, [make] {
        BevelScene* scene = make();
        scene->show();
        return cold_process::ColdWork([scene] {
            scene->run(Command::Bevel);
            return scene->shownLevelFaces();
        });
    });
    cold_process::addColdCase("ShowBevelled" + name, [make] {
        BevelScene* scene = make();
        scene->run(Command::Bevel);
        return cold_process::ColdWork([scene] {
            scene->show();
            return scene->shownLevelFaces();
        });
    });
    cold_process::registerColdComparison("BevelShown" + name, "BevelShown" + name, "ShowBevelled" + name, runs);
}

void registerCases()
{
    using cold_process::addColdCase;
    using cold_process::registerColdComparison;
    constexpr int kRuns = 3;
    registerBevelAgainstShowing(
        "Objects", [] { return new BevelScene; }, kRuns);
    addColdCase("UndoBevelOfShownObjects", [] {
        auto* scene = new BevelScene;
        scene->show();
        scene->run(Command::Bevel);
        return cold_process::ColdWork([scene] {
            scene->run(Command::Undo);
            return scene->shownLevelFaces();
        });
    });
    addColdCase("ShowObjects", [] {
        auto* scene = new BevelScene;
        return cold_process::ColdWork([scene] {
            scene->show();
            return scene->shownLevelFaces();
        });
    });
    registerColdComparison("UndoBevelOfShownObjects", "UndoBevelOfShownObjects", "ShowObjects", kRuns);
    constexpr int kCubeLevel = 5;
    for (const int cubes : { 10, 20, 40, 80 })
        registerBevelAgainstShowing(
            "Cubes" + std::to_string(cubes), [cubes] { return new BevelScene(cubes, kCubeLevel); }, kRuns);
}

} // namespace

int main(int argc, char** argv)
{
    registerCases();
    return cold_process::runMain(argc, argv);
}
