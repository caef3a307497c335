// The Lathe's options on a fresh start make a whole solid, and a settings
// file that holds other values keeps them.
#include "core/ObjectPool.h"
#include "prefs/SettingsGroupIds.h"
#include "scene/Primitives.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/SelectionMode.h"
#include "support/ScriptedWindows.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The program started on a documents folder of its own, with the settings
// file given written there first ("" for none: a fresh data folder).
struct StartedProgram {
    explicit StartedProgram(const std::string& settings)
    {
        if (!settings.empty()) {
            const std::string preferences = documents.path() + "Vanto Data/Preferences/";
            EXPECT_EQ(std::system(("mkdir -p '" + preferences + "'").c_str()), 0);
            writeWholeFile(preferences + "vantodata.vnp", settings);
        }
        controller.initialize();
    }

    void expectLatheOptions(int sections, float degrees, float tolerance)
    {
        PreferenceStore& preferences = controller.applicationManager().preferences();
        EXPECT_EQ(preferences.prefInt(SettingsGroup::Lathe, "Sections"), sections);
        EXPECT_EQ(preferences.prefFloat(SettingsGroup::Lathe, "Degrees"), degrees);
        EXPECT_EQ(preferences.prefFloat(SettingsGroup::Lathe, "Merge Tolerance"), tolerance);
    }

    TemporaryFolder documents;
    ScopedDocumentsFolder hook { documents.path() };
    ScriptedApplicationWindow window;
    SceneController controller { &window };
};

// A half circle of radius 1 from (0, 1, 0) round (1, 0, 0) to (0, -1, 0):
// both ends on the Y axis, about which the Lathe turns by default.
Shape* halfCircleProfile()
{
    ArcOptions options;
    options.radius = options.innerRadius = 1;
    options.degrees = 180;
    options.sections = 8;
    Shape* arc = ObjectPool<Shape>::createAs<ArcSpiral>(options);
    for (Vertex* vertex : arc->vertices)
        vertex->setCoordinates(vertex->z, vertex->x, vertex->y);
    arc->renewPositionsAndNormals();
    return arc;
}

} // namespace

TEST(LatheDefaults, AFreshStartTurnsAnArcIntoAClosedSolid)
{
    StartedProgram program("");
    program.expectLatheOptions(16, 360, 0.001f);

    SceneController& controller = program.controller;
    SceneObjectManager& objects = controller.objectManager();
    objects.addShape(halfCircleProfile());
    controller.selectionManager().setSelectionMode(kObjectMode);
    controller.runCommand(commandNumber(Command::SelectAll), String(), 0, 0, 0);
    controller.runCommand(commandNumber(Command::LatheObject), String(), 0, 0, 0);
    ASSERT_EQ(objects.shapes3D().count, 2);
    const Shape& solid = *objects.shapes3D().last();
    // The two poles shared by every column, 7 inner profile points in each
    // of 16 columns, 8 bands of 16 faces; every edge between two faces.
    EXPECT_EQ(solid.vertices.count, 2 + 7 * 16);
    EXPECT_EQ(solid.faces.count, 8 * 16);
    for (const Edge* edge : solid.edges)
        ASSERT_EQ(edge->faces.count, 2);
}

TEST(LatheDefaults, ASettingsFileKeepsTheValuesItHolds)
{
    StartedProgram program("<preffile>\n<prefgrp name=\"Lathe Options\" id=\"169\">\n"
                           "<item type=\"int\" name=\"Sections\" val=\"5\"></item>\n"
                           "<item type=\"float\" name=\"Degrees\" val=\"90\"></item>\n"
                           "<item type=\"float\" name=\"Merge Tolerance\" val=\"0.25\"></item>\n"
                           "</prefgrp>\n</preffile>\n");
    program.expectLatheOptions(5, 90, 0.25f);
}
