// The parts of a scene that not every file format keeps, found in the scene
// and named for the user.
#pragma once

#include "core/String.h"

class SceneObjectManager;

// One bit each; a format's row in the format table says which it keeps.
enum ScenePart : unsigned {
    kScenePartCreases = 1u << 0,
    kScenePartLevels = 1u << 1, // a shape shown above its base mesh
    kScenePartHoles = 1u << 2, // faces with holes, which others write as several faces
    kScenePartPins = 1u << 3, // UV vertices pinned for unwrapping
    kScenePartObjects = 1u << 4, // more than one object, which others join into one
    kScenePartSharedNames = 1u << 5, // objects named alike in the file, which its reader joins
    kScenePartMaterials = 1u << 6, // faces on a material other than the default
    kScenePartLights = 1u << 7,
    kScenePartDisplacement = 1u << 8, // painted on a shape's levels, shown or not
    kScenePartUvs = 1u << 9, // texture coordinates of a mapped mesh
    kScenePartLooseEdges = 1u << 10, // edges that border no face
    kScenePartPoints = 1u << 11, // objects of points alone, without an edge
    kScenePartUnusedVertices = 1u << 12, // points of a mesh with edges that no edge ends at
};
constexpr unsigned kEveryScenePart = (1u << 13) - 1;

// How a writer names an object in its file, where its reader joins the
// objects of one name.
using ObjectNameInFile = String (*)(const String& objectName);

// Which of the wanted parts the 3D objects, lights and UV proxies a save
// writes hold (with selectedOnly those of the selected objects, and the
// mesh of a selected instance): a part not wanted is not looked for, and the
// look stops once every wanted part is found. Objects share a name when
// nameInFile gives them one (when null, when their own names are equal).
unsigned scenePartsOf(
    const SceneObjectManager& objects, bool selectedOnly, ObjectNameInFile nameInFile, unsigned wanted);

// Whether the objects a save writes hold something a model file keeps of
// its own: a face, or where keeps says so a loose edge
// (kScenePartLooseEdges) or a point of an object without faces, which is
// written as a point (kScenePartPoints).
bool holdsWhatAFileKeeps(const SceneObjectManager& objects, bool selectedOnly, unsigned keeps);

// The parts named in a list for a sentence: "creases and subdivision levels";
// empty for none.
String scenePartNames(unsigned parts);
