// The scene files read into and written from the scene: the formats'
// scene file readers and writers, their records filled from the managers
// and what they read added to the scene.
#pragma once

#include "formats/SceneFileBinary.h"
#include "formats/SceneFileText.h"

class ManagerTable;

// Write the scene's objects (with selectedOnly only the selected ones),
// materials and groups and the views' reference images as the formats'
// writers do; a name the text file had to cut is told in the status bar.
bool writeBinaryScene(AtomicFile& file, const String& scenePath, const ManagerTable& managers, bool selectedOnly);
bool writeTextScene(AtomicFile& file, const String& scenePath, const ManagerTable& managers, bool selectedOnly);

// Read the file as the formats' readers do, then add what it held to the
// scene (nothing is cleared) and give the views their pictures; a picture
// that is missing or cannot be loaded gives ReferenceImageNotLoaded when no
// earlier problem was met, the other views still taking theirs. A file of a
// newer version is told in the status bar. A refused file leaves the scene
// untouched.
bool readBinaryScene(const char* path, const ManagerTable& managers, BinarySceneProblem* problem = nullptr,
    uint64_t levelFaceBudget = machineLevelFaceBudget());
bool readTextScene(const char* path, const ManagerTable& managers, TextSceneProblem* problem = nullptr,
    uint64_t levelFaceBudget = machineLevelFaceBudget());
