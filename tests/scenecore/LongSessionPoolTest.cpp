// A long random session with a short undo history: once the scene is emptied
// and the history cleared, what the element and object pools still hand out
// must be what the scene and the history hold, not what the session made.
#include "core/CoreSettings.h"
#include "core/InnerShape.h"
#include "core/ObjectPool.h"
#include "core/SmallBlocks.h"
#include "scene/Light.h"
#include "scene/TextureProxy.h"
#include "shapes/ShapeInstance.h"
#include "support/CommandSceneTest.h"
#include "support/RandomCommands.h"
#include "support/ShapeLevelsAccess.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

struct LiveObjects {
    int vertices = ObjectPool<Vertex>::liveCount();
    int proxyVertices = ObjectPool<ProxyVertex>::liveCount();
    int edges = ObjectPool<Edge>::liveCount();
    int faces = ObjectPool<Face>::liveCount();
    int meshes = ObjectPool<InnerShape>::liveCount();
    int shapes = ObjectPool<Shape>::liveCount();
    int instances = ObjectPool<ShapeInstance>::liveCount();
    int lights = ObjectPool<Light>::liveCount();
    int textureProxies = ObjectPool<TextureProxy>::liveCount();
    // Sanitizer builds give every list buffer a heap block of its own: none here.
    int listBlocks = smallBlocks();

    static int smallBlocks()
    {
        int total = 0;
        for (int sizeClass = 0; sizeClass < small_blocks::kClassCount; ++sizeClass)
            total += small_blocks::liveCount(sizeClass);
        return total;
    }

    int total() const
    {
        return vertices + proxyVertices + edges + faces + meshes + shapes + instances + lights + textureProxies + listBlocks;
    }
    std::string describe() const
    {
        std::ostringstream out;
        out << vertices << " vertices, " << proxyVertices << " texture vertices, " << edges << " edges, " << faces
            << " faces, " << meshes << " meshes, " << shapes << " shapes, " << instances << " instances, " << lights
            << " lights, " << textureProxies << " texture proxies, " << listBlocks << " list blocks";
        return out.str();
    }
};

class LongSession : public CommandSceneTest {
protected:
    // A scene past this many elements is emptied, so the session stays small.
    static constexpr int kSceneElementLimit = 4000;

    // The base meshes and their finest levels, an instance's through its
    // source: one more level of a finely subdivided object costs four times
    // its faces.
    int sceneElements() const
    {
        int total = 0;
        for (const Shape* shape : objects.allShapesList()) {
            total += shape->vertices.count + shape->edges.count + shape->faces.count;
            const Shape* levelled = shape->shapeKind() == kInstanceKind
                ? static_cast<const ShapeInstance*>(shape)->sourceShape()
                : shape;
            if (levelled && levelled->topLevel() > 0)
                total += levelsOf(*levelled).levelFaceCount(levelled->topLevel());
        }
        return total;
    }

    void emptyScene()
    {
        selection.setSelectionMode(kObjectMode);
        selection.clearSelection();
        Array<Geometry*> all;
        for (Shape* shape : objects.allShapesList())
            all.append(shape);
        selection.selectElements(all);
        run(Command::Delete);
    }

    // Empties the scene and both histories.
    void forgetEverything()
    {
        run(Command::NewScene);
        controller.commandManager().editHistory().clear();
        controller.commandManager().selectionHistory().clear();
    }

    // Runs the session and answers the live objects once everything is forgotten.
    LiveObjects afterSession(random_commands::Session& session, int commands)
    {
        for (int ran = 0; ran < commands;) {
            if (objects.shapes3D().isEmpty())
                scene.addCube()->setLevel(2);
            if (session.step() >= 0)
                ++ran;
            if (sceneElements() > kSceneElementLimit)
                emptyScene();
            // Hidden and locked objects cannot be selected for deleting.
            if (sceneElements() > kSceneElementLimit)
                run(Command::NewScene);
        }
        forgetEverything();
        return LiveObjects();
    }
};

TEST_F(LongSession, PoolsHoldNoMoreThanTheSceneAndItsHistoryAfterThousandsOfCommands)
{
    coreSettings().undoLevelLimit = 10;
    forgetEverything();
    const LiveObjects atStart;
    random_commands::Session session(controller, window, 44);
    const LiveObjects afterFirst = afterSession(session, 1000);
    const LiveObjects afterSecond = afterSession(session, 2000);
    EXPECT_EQ(objects.allShapesList().count, 0);
    // The scene and the histories are empty: what stays handed
    // out is what the controller keeps for itself, the same after any session.
    EXPECT_LE(afterSecond.total(), atStart.total() + 100)
        << "at the start: " << atStart.describe() << "\nafter 1000 commands: " << afterFirst.describe()
        << "\nafter 3000: " << afterSecond.describe() << "\nreplay: " << session.replay();
}

} // namespace
