// A scene core for the exchange-format tests (3DS, FACT): options of one
// settings group by name, export to bytes, import from bytes, and the level
// edit that leaves dead slots in a shape's level arrays.
#pragma once

#include "scenecore/FileDispatch.h"
#include "scenecore/ManagerTable.h"
#include "scenecore/SceneApplicationManager.h"
#include "shapes/Shape.h"
#include "support/LevelDeadSlots.h"
#include "support/SceneFileFixtures.h"
#include "support/SceneFixture.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace exchange_fixtures {

class ExchangeScene : public ::testing::Test {
protected:
    explicit ExchangeScene(SettingsGroup optionsGroup)
        : group(optionsGroup)
    {
    }
    ~ExchangeScene() override { scene_file_fixtures::emptyScene(objects()); }

    SceneObjectManager& objects() { return scene.controller->objectManager(); }
    const ManagerTable& managers() { return scene.controller->managerTable(); }
    bool& option(const char* name)
    {
        return *scene.controller->applicationManager().preferences().prefBoolAddress(group, name);
    }
    float& scaleOption(const char* name)
    {
        return *scene.controller->applicationManager().preferences().prefFloatAddress(group, name);
    }

    // The bytes the scene exports to the file name in the test folder.
    std::string exported(const std::string& name, bool selectedOnly = false)
    {
        const std::string path = scene.documents.file(name);
        EXPECT_EQ(exportFile(path.c_str(), managers(), selectedOnly), ExportProblem::None);
        return readWholeFile(path);
    }

    // Imports the bytes as a file of that name; answers the reader's problem text.
    std::string imported(const std::string& bytes, const std::string& name, bool expectRead = true)
    {
        const std::string path = scene.documents.file(name);
        writeWholeFile(path, bytes);
        String problem;
        EXPECT_EQ(importFile(path.c_str(), managers(), &problem), expectRead);
        return problem.c_str();
    }

    // A cube on level 2 whose top face was taken out afterwards, leaving
    // dead vertex and face slots.
    Shape* addCubeWithDeadLevelSlots()
    {
        Shape* cube = scene.addCube();
        cube->setLevel(2);
        takeFaceOutOfLevels(*cube, cube->faces[1]);
        return cube;
    }

    SettingsGroup group;
    SceneFixture scene;
};

// Big-endian and little-endian numbers at an offset of a byte string.
inline uint32_t bigEndianAt(const std::string& bytes, size_t at, int size = 4)
{
    uint32_t value = 0;
    for (int i = 0; i < size; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + size_t(i)]);
    return value;
}

inline float floatFromBits(uint32_t bits)
{
    float value;
    memcpy(&value, &bits, 4);
    return value;
}

} // namespace exchange_fixtures
