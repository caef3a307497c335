// A scene core for the OBJ tests: options by name, export to and import
// from text, a textured cube with its UV proxy, and a cube whose levels a
// local edit left with dead slots.
#pragma once

#include "core/ObjectPool.h"
#include "formats/ObjFormat.h"
#include "formats/ObjOptions.h"
#include "formats/ReadModel.h"
#include "formats/SceneForExport.h"
#include "scene/TextureProxy.h"
#include "scenecore/FileDispatch.h"
#include "scenecore/FormatRecords.h"
#include "scenecore/ManagerTable.h"
#include "scenecore/SceneApplicationManager.h"
#include "support/LevelDeadSlots.h"
#include "support/SceneFileFixtures.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace obj_fixtures {

class ObjScene : public ::testing::Test {
protected:
    ~ObjScene() override { scene_file_fixtures::emptyScene(objects()); }

    SceneObjectManager& objects() { return scene.controller->objectManager(); }
    const ManagerTable& managers() { return scene.controller->managerTable(); }
    bool& option(const char* name)
    {
        return *scene.controller->applicationManager().preferences().prefBoolAddress(SettingsGroup::ObjOptions, name);
    }
    float& scaleOption(const char* name)
    {
        return *scene.controller->applicationManager().preferences().prefFloatAddress(SettingsGroup::ObjOptions, name);
    }
    ObjOptions readOptions()
    {
        return ObjOptions(*scene.controller->applicationManager().preferences().preferenceGroup(ObjOptions::kGroup));
    }
    SceneForExport wholeScene()
    {
        return sceneForExport(objects(), false);
    }

    // The OBJ text the scene exports to the file name in the test folder.
    std::string exported(const std::string& name = "scene.obj", bool selectedOnly = false)
    {
        const std::string path = scene.documents.file(name);
        EXPECT_EQ(exportFile(path.c_str(), managers(), selectedOnly), ExportProblem::None);
        return readWholeFile(path);
    }

    // Imports the text as a file of that name (beside the files written before).
    ObjProblem imported(const std::string& text, const std::string& name = "read.obj")
    {
        const std::string path = scene.documents.file(name);
        writeWholeFile(path, text);
        ObjProblem problem = ObjProblem::CannotOpen;
        ReadModel made;
        EXPECT_TRUE(importObj(path.c_str(), readOptions(), made, &problem));
        objects().addShapes(made.shapes);
        objects().addMaterials(made.materials);
        return problem;
    }

    // A cube named "Cube", each face's corners at (0, 0), (1, 0), (1, 1) and
    // (0, 1) of the texture, and its UV proxy.
    Shape* addTexturedCube()
    {
        Shape* cube = scene.addCube();
        cube->name = "Cube";
        const float uv[4][2] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
        for (Face* face : cube->faces)
            for (int k = 0; k < 4; ++k) {
                face->corners[k].u = uv[k][0];
                face->corners[k].v = uv[k][1];
            }
        objects().addShape(ObjectPool<TextureProxy>::create(cube, kUvKeep, Array<Face*>()));
        return cube;
    }

    // A cube shown at level 2 after a face was taken out, which patches the
    // levels and leaves the face's slots dead.
    LevelView cubeWithDeadLevelSlots()
    {
        Shape* cube = scene.addCube();
        cube->setLevel(2);
        takeFaceOutOfLevels(*cube, cube->faces[1]);
        const LevelView view = cube->levelView(2);
        EXPECT_LT(view.liveVertexCount(), view.vertexCount());
        EXPECT_LT(view.liveFaceCount(), view.faceCount());
        return view;
    }

    SceneFixture scene;
};

inline std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The lines that start with the keyword and a space.
inline std::vector<std::string> linesWith(const std::string& text, const std::string& keyword)
{
    std::vector<std::string> found;
    for (const std::string& line : linesOf(text))
        if (line.compare(0, keyword.size() + 1, keyword + " ") == 0)
            found.push_back(line);
    return found;
}

} // namespace obj_fixtures
