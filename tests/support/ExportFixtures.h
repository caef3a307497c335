// The scene core of the triangle writers' tests (STL, POV-Ray): their
// options by name, and shapes whose levels or faces tell the writers apart.
#pragma once

#include "support/ObjFixtures.h"

namespace export_fixtures {

class ExportScene : public obj_fixtures::ObjScene {
protected:
    bool& option(SettingsGroup group, const char* name)
    {
        return *scene.controller->applicationManager().preferences().prefBoolAddress(group, name);
    }

    // The pooled cube scaled to [-0.5, 0.5]^3.
    Shape* addHalfUnitCube()
    {
        Shape* cube = scene.addCube();
        for (Vertex* vertex : cube->vertices) {
            vertex->x *= 0.5f;
            vertex->y *= 0.5f;
            vertex->z *= 0.5f;
        }
        return cube;
    }

    // A closed cube shown at level 2 after a local edit that left dead
    // slots in the level: two quads merged into one hexagon, whose level
    // faces are fewer than theirs were.
    Shape* addLevelTwoCubeWithDeadSlots()
    {
        Shape* cube = scene.addCube();
        cube->setLevel(2);
        cube->markChanged();
        Array<Edge*> merged;
        merged.append(cube->faces[1]->corners[0].edge);
        cube->deleteEdges(merged);
        cube->updateLevels();
        cube->renewNormals();
        return cube;
    }
};

} // namespace export_fixtures
