// Cuts new edges into a mesh point by point, or cuts the selected objects
// along a knife line drawn across the view.
#pragma once

#include "tools/ModeLockingTool.h"

class Edge;
class Face;
class Shape;

// One clicked point of a path.
struct CutPoint {
    Vertex* vertex = nullptr;
    // The edge the vertex was inserted into, with its ends; null otherwise.
    // The split may have taken that edge out of the mesh: it is only ever
    // told apart from null.
    Edge* edge = nullptr;
    Vertex* edgeStart = nullptr;
    Vertex* edgeEnd = nullptr;
    // The face a free point lies in; null otherwise.
    Face* face = nullptr;
    // An existing vertex or a point on an edge: a path between two cuts.
    bool anchored = false;
    // A knife-line end, on no element.
    bool offMesh = false;
};

// A press on a vertex takes it; on an edge, it inserts a vertex there at
// once (one undo step) that slides along the edge while the button is held;
// inside a face, it places a free point in that face. A release with the
// path's first and last points anchored splits the faces between them (one
// undo step) and the path goes on from its last point. A path begun inside a
// face stays in that face and becomes, on Return, a hole in it filled by a
// new face. A press off the mesh draws a knife line instead; its release cuts
// every selected object along the plane the line sweeps away from the eye.
//
// The tool owns the vertices it takes for free points and knife ends until
// a cut puts them into a mesh; those no cut took go back to the pool when
// the path ends.
class SplitTool : public ModeLockingTool {
public:
    SplitTool() = default;

    // Right button: as Return. Any other press is consumed.
    bool mousePress(int x, int y, int button, int modifiers, int boundCommand, Viewport* viewport) override;
    bool mouseDrag(int x, int y, Viewport* viewport) override;
    bool mouseRelease(int x, int y, Viewport* viewport) override;
    // Drops the last point; a vertex already inserted into an edge stays.
    bool onDeleteKey() override;
    // Commits a path begun inside a face, else ends the path; with no path,
    // ends the tool.
    bool onEnterKey() override;
    // Ends the path and lets the history step back.
    bool handleUndo() override;
    // A command that recorded a step may have taken the path's vertices out
    // of the mesh: the path ends.
    void commandExecuted(int commandId, int phase) override;
    bool snapsVertices() override { return true; }
    bool collectVertices(Array<Vertex*>& out) override;
    void drawOverlay() override;
    // Multi mode and the cut cursor; Undo of the start ends the tool. With
    // no selected object it ends at once and records nothing.
    bool start() override;
    // The selection mode from before the start comes back.
    void end() override;

    const Array<CutPoint>& path() const { return cutPoints; }

private:
    void reset();
    // Steps of a press on the mesh.
    void startKnifeLine(int x, int y, Viewport* viewport);
    void addEdgePoint(Edge* edge, int x, int y, Viewport* viewport);
    void addFacePoint(Face* face, int x, int y, Viewport* viewport);
    void appendPoint(const CutPoint& point);
    // A vertex from the pool that the tool holds until a cut takes it.
    Vertex* takeVertex();
    // Those the shape now holds are the shape's.
    void releaseVerticesTakenBy(const Shape& shape);
    // Back to the pool when the tool holds it and no point of the path does.
    void returnVertex(Vertex* vertex);
    void placeLastPoint(int x, int y, Viewport* viewport);
    // Steps of a release.
    void snapEdgePointOntoEnd();
    bool cutAlongPath();
    void cutAlongKnifeLine(Viewport* viewport);
    void afterEdit();
    // Ends a path that an edit of another has outlived; true when it did.
    bool dropOutlivedPath();
    void markPathCurrent();

    Array<CutPoint> cutPoints;
    Array<Vertex*> takenVertices;
    Shape* cutShape = nullptr;
    Face* firstFace = nullptr;
    Face* lastFace = nullptr;
    Vertex* edgeStart = nullptr;
    Vertex* edgeEnd = nullptr;
    bool dragging = false;
    bool startedInFace = false;
    bool inFace = false;
    // The edit history's newest step when the path last changed; a step
    // recorded since by anything else may have taken the path's vertices
    // out of the mesh.
    int pathMark = -1;
};
