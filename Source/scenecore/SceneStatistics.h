// How large the scene and the current selection are: the numbers the scene
// information window shows. Reads only.
#pragma once

class Face;
class SceneObjectManager;
class SceneSelectionManager;

struct SceneStatistics {
    // Every 3-D object, hidden and locked ones, lights and instances too.
    // Only plain meshes add faces: an instance shows its source's mesh and
    // a light has none (its position and target are handles, not vertices).
    int objects = 0;
    int faces = 0;
    // Live faces of the level each object shows.
    int isoFaces = 0;
    int triangles = 0;

    // The shapes that hold the selection, and its elements: the selected
    // ones of each kind, or in object mode every element of the selected
    // meshes. Vertices a face or edge selection covers are not selected.
    int selectedObjects = 0;
    int selectedFaces = 0;
    int selectedEdges = 0;
    int selectedVertices = 0;
    int selectedTriangles = 0;

    // The selection's faces by the corners of their outer loop.
    int threeSidedFaces = 0;
    int fourSidedFaces = 0;
    int manySidedFaces = 0;
};

SceneStatistics gatherSceneStatistics(const SceneObjectManager& objects, const SceneSelectionManager& selection);

// The triangles the face is drawn and exported as: every corner of the
// outer loop and of each hole, less two, plus two per hole; 0 for a face
// of fewer than three corners.
int faceTriangleCount(const Face& face);
