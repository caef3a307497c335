// The arrays a level keeps from its callers, handed to the file-local
// helpers of its own implementation (refinement, passes, copy, splice and
// patch) and of the refinement input, which write them or walk them raw in
// hot loops, and to tests that compare or poison whole arrays. Everyone else
// reads through LevelArrays' readers.
#pragma once

#include "shapes/LevelArrays.h"

struct LevelArraysAccess {
    // Level is LevelArrays or const LevelArrays; a const level gives const arrays.
    template <class Level> static auto& positions(Level& level) { return level.positions; }
    template <class Level> static auto& normals(Level& level) { return level.normals; }
    template <class Level> static auto& rows(Level& level) { return level.rows; }
    template <class Level> static auto& vertexFlags(Level& level) { return level.vertexFlags; }
    template <class Level> static auto& faceVertices(Level& level) { return level.faceVertices; }
    template <class Level> static auto& faceEdges(Level& level) { return level.faceEdges; }
    template <class Level> static auto& faceNormals(Level& level) { return level.faceNormals; }
    template <class Level> static auto& faceBase(Level& level) { return level.faceBase; }
    template <class Level> static auto& edgeVertices(Level& level) { return level.edgeVertices; }
    template <class Level> static auto& edgeFaces(Level& level) { return level.edgeFaces; }
    template <class Level> static auto& edgeFlags(Level& level) { return level.edgeFlags; }
};
