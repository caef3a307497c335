// The set of things the manipulators and tools move, and the frame (origin
// and three axes) the manipulators are drawn on. Bodies:
// ManipulationContext.cpp (life and filling), ManipulationContextFrame.cpp
// (the frame, its orientation and recentring), ManipulationContextMove.cpp
// (capture and the movements), ManipulationContextMeasure.cpp (measures and
// typed values), ManipulationContextUpdate.cpp (bringing the shapes up to
// date after a movement).
#pragma once

#include "core/Array.h"
#include "core/InnerShape.h"
#include "core/ManipulationSink.h"
#include "core/Point3D.h"

class Edge;
class Face;
class Geometry;
class Matrix4;
class MirrorPlane;
class Shape;
class Vertex;

// While on, the movements turn and move only the frame, scale does nothing
// and the shapes are not brought up to date; a press places the frame on
// the hovered element instead of selecting.
extern bool manipulatorEditMode;
// While off, a new selection leaves the frame's origin where it was.
extern bool manipulatorRepositioning;
// While on, moving vertices of a UV proxy re-solves the unwrapping of the
// islands holding them, so the rest of each island follows the drag.
extern bool liveUvUnwrapping;

// How a new selection orients the frame.
enum OrientationMode : int {
    kOrientStandard = 0, // world axes, or the object's own in object mode
    kOrientWorld = 1,
    kOrientObject = 2,
    kOrientNormal = 3,
    kOrientOff = 4,
};

// Every movement is computed from the start state of the last capture
// (positions, displacements, direction vertices and frame), weighted by
// each vertex's soft-selection weight, so a drag can repeat a value without
// drifting; translateBy and orientAlign alone work on the current positions.
// A movement captures first whenever the vertex list changed since the last
// capture. Every movement ends with updateShapes. Filling always resets,
// so a new selection starts a new manipulation.
class ManipulationContext : public ManipulationSink {
public:
    // The frame (1, 0, 0), (0, 1, 0), (0, 0, 1) about (0, 0, 0).
    ManipulationContext();
    ManipulationContext(const Point3D& x, const Point3D& y, const Point3D& z, const Point3D& origin);
    ManipulationContext(const ManipulationContext&) = delete;
    ManipulationContext& operator=(const ManipulationContext&) = delete;
    // The frame vertices go back to their pool.
    ~ManipulationContext() override;

    // Empties every list and forgets the mirror plane; the frame becomes the
    // start frame. The frame itself and the orientation mode stay.
    void reset();
    // Empties the vertices with their start positions and directions and
    // the faces whose texture coordinates are repaired, before a value tool
    // registers new ones.
    void clearVertices();

    // --- Filling. Each set operation resets first, loads the lists, when
    // recentre is set recentres and reorients the frame, then marks the
    // vertices moved so that the shapes update only what they touch.
    void setVertices(const Array<Vertex*>& list, const Array<Shape*>& shapeList, bool recentre);
    void setEdges(
        const Array<Edge*>& edgeList, const Array<Vertex*>& list, const Array<Shape*>& shapeList, bool recentre);
    void setFaces(
        const Array<Face*>& faceList, const Array<Vertex*>& list, const Array<Shape*>& shapeList, bool recentre);
    // Object mode: the shapes move whole, with their axis frames, mirror
    // planes and the displacement of their levels. The levels take the
    // moved mirror plane at each update and are otherwise reached by
    // (shape, level) alone, so nothing kept points into a level.
    void setObjects(const Array<Shape*>& shapeList, const Array<Vertex*>& list, bool recentre);
    // One vertex, edge or face with its vertices.
    void setElement(Geometry* element, const Array<Shape*>& shapeList, bool recentre);
    // Recentres and reorients the frame on the element (a shape counts as an
    // object) and leaves what is manipulated as it was.
    void placeFrameOnElement(Geometry* element);
    // Append what is not there yet.
    void addShape(Shape* shape) override;
    void addShapes(const Array<Shape*>& list);
    void mergeVertices(const Array<Vertex*>& list);
    // Appends all, without directions.
    void addVertices(const Array<Vertex*>& list);
    // Pads the directions with zero vectors (or cuts them) to the vertex
    // count, then appends the vertex and its direction.
    void addVertex(Vertex* vertex, const Point3D& direction) override;
    // As addVertex for both direction sets; the second set serves negative
    // amounts from now on (sliding toward one side or the other).
    void addVertexWithNegative(Vertex* vertex, const Point3D& direction, const Point3D& negativeDirection);
    // Replaces the faces whose corner texture coordinates are repaired after
    // each move; an empty list repairs nothing.
    void setUvRepairFaces(const Array<Face*>& faces, const Array<FaceUvFrame>& frames) override;
    const Array<Face*>& repairedUvFaces() const { return uvRepairFaces; }

    // --- The frame.
    Vertex* origin() const { return pivot; }
    Vertex* xAxis() const { return axes[0]; }
    Vertex* yAxis() const { return axes[1]; }
    Vertex* zAxis() const { return axes[2]; }
    void setOrigin(const Point3D& point);
    Point3D startOrigin() const { return startPivot; }
    void setAxes(const Point3D& x, const Point3D& y, const Point3D& z);
    // keepMode: the orientation mode stays; otherwise it becomes world.
    void useWorldAxes(bool keepMode);
    // The own axes of the one shape manipulated (else of the one object);
    // world axes when there is not exactly one.
    void useObjectAxes();
    // World axes, or the object's own in object mode.
    void useStandardAxes();
    // A frame whose Y is the selection's average normal; the object's own
    // axes in object mode.
    void useNormalAxes();
    // Orients the frame by the orientation mode.
    void reorient();
    // Orients the frame as that OrientationMode would, leaving the mode alone.
    void orientBy(int mode);
    // The shape's own axis frame takes the frame's origin and axes.
    void giveFrameTo(Shape& shape) const;
    // The origin to the centre of what is manipulated: the objects' (mean)
    // axis origin, else the box of the first vertex and every fully selected
    // one. Nothing while repositioning is off.
    void recentre();
    // The average normal of the faces, else the edges, else the vertices;
    // (0, 1, 0) when that is zero or nothing is manipulated.
    Point3D averageNormal() const;
    // Y along n; X across n and a second direction taken from the selection
    // (the first side of the last face, or the last two vertices), or a
    // fixed skew of n when there is none or it runs parallel to n.
    void frameFromNormal(const Point3D& n);
    float amount() const { return applied; }
    // The vertices moveByAmount can move: all but the frame points without
    // a direction, which stay where they are at any amount.
    Array<Vertex*> verticesAnAmountMoves() const;
    bool hasVertices() const { return !vertices.isEmpty(); }
    int orientationMode() const { return orienting; }
    // Where the mode is kept, for the on-screen buttons that show it.
    const int* orientationModeAddress() const { return &orienting; }
    void setOrientationMode(int mode) { orienting = mode; }

    // --- Movement.
    // Records the current positions, displacements, direction vertices and
    // frame as the start of a manipulation; the amount becomes 0.
    void captureStart();
    // Moves every vertex to start + direction x (its weight x amount).
    // Negative amounts use the second direction set when one was registered.
    void moveByAmount(float newAmount);
    // The same for one shape's vertices, from the starts recorded here; the
    // texture coordinates mended are those of its own repair faces.
    void moveShapeByAmount(Shape* shape, float newAmount) override;
    // The origin to the point; the vertices by its offset from the start origin.
    void moveTo(const Point3D& point);
    // The origin and the vertices by offset from their start.
    void translateFromStart(const Point3D& offset);
    // translateFromStart by local coordinates along the start axes.
    void moveInFrame(const Point3D& local);
    // The origin and the vertices by offset from where they are now.
    void translateBy(const Point3D& offset);
    // Turns the axes from the start axes, and the vertices from their start
    // positions about the pivot by their weight times degrees; direction
    // vertices turn by the whole angle. recapture: this turn starts a new
    // manipulation.
    void rotate(const Point3D& pivot, const Point3D& axis, float degrees, bool recapture);
    void rotateAboutOrigin(const Point3D& axis, float degrees);
    // Turns the frame from its start until axis index (0 X, 1 Y, 2 Z) runs
    // along direction, and the vertices about the origin with it.
    void alignAxis(int index, const Point3D& direction);
    // Turns the vertices from where they are now about the pivot by the turn
    // that takes from onto to.
    void orientAlign(const Point3D& pivot, const Point3D& from, const Point3D& to);
    // Scales from the start positions about the pivot along direction (or
    // across it when perpendicular; a zero direction scales uniformly), each
    // vertex by weight x (factor - 1) + 1. Instances among the objects scale
    // their placement. Nothing in edit mode.
    void scale(const Point3D& pivot, const Point3D& direction, float factor, bool perpendicular);

    // --- Measuring and typed values (ManipulationContextMeasure.cpp). The
    // measures read the current positions; the setters start again from
    // the captured start, so a value typed twice gives the same result.
    // Objects: the summed distances between consecutive axis origins; else
    // faces: between each centroid and the previous face's plane; else
    // edges: their summed shortest distances; else the length of the path
    // through the selected vertices in order. 0 for a single element.
    float measureDistance() const;
    // Degrees between the arms at an apex (two edges sharing a vertex, or
    // three selected vertices, the second the apex); else 180 minus the
    // angle between the normals of exactly two faces; else 0.
    float measureAngle() const;
    // The width of the vertices along direction, the objects' frame points
    // left out; 0 for fewer than two vertices or a zero direction.
    float extentAlong(const Point3D& direction) const;
    // Scales along direction about the pivot until the extent is size;
    // nothing while the extent at the start is 0, or in edit mode.
    void scaleToSize(const Point3D& pivot, const Point3D& direction, float size);
    // Moves the later objects, the second face, the later edges or the
    // vertices until measureDistance gives value; nothing in edit mode.
    void setDistance(float value);
    // Turns the second arm about the apex, or the second face about the
    // edge it shares with the first, until measureAngle gives degrees;
    // faces sharing no edge, and arms in one line, stay.
    void setAngle(float degrees);

    // --- Bringing the shapes up to date.
    // Symmetry partners follow, border vertices that began on an instance
    // mirror's seam stay on it, texture coordinates of the repair faces are
    // mended and the normals of what moved are recomputed. Nothing without
    // shapes; in edit mode only moveByAmount and orientAlign move vertices
    // and come here.
    void updateShapes();
    // Object mode: the objects' next normal update covers every face.
    // Otherwise each vertex is marked moved through the shape holding it
    // (Shape::markMoved) and each shape collects the faces around them.
    void markMoved();
    // With several shapes, one pass over their vertices tells whose each
    // moved vertex is (kept until the vertex list changes).
    void markMovedOnOwners();
    // Leaving edit mode with one object manipulated gives that object's own
    // frame the context's, unless it is a light; the mode stays off without
    // shapes.
    void toggleManipulatorEditMode(bool on);
    // Shapes leaving the scene: when any of them is manipulated, every list
    // empties (the frame stays where it is), and edit mode, left with
    // nothing to place the frame on, ends without handing the frame over.
    void forgetShapes(const Array<Shape*>& leaving);

    Array<Vertex*> vertices; // everything that moves
    Array<Vertex*> selectedVertices; // the vertices given in vertex mode
    Array<Vertex*> framePoints; // object mode: the base's axis origin and mirror-plane point
    Array<Shape*> shapes;
    Array<Edge*> edges;
    Array<Face*> faces;
    Array<Shape*> objects; // not empty exactly in object mode
    // Object mode: the base's axis and mirror-normal vertices; they turn,
    // never move.
    Array<Vertex*> directionVertices;
    MirrorPlane* mirrorPlane = nullptr; // the first shape's, taken at each update
    Array<Point3D> startPositions; // parallel to vertices
    Array<Point3D> directions; // parallel to vertices
    Array<Point3D> negativeDirections; // parallel to vertices while hasNegativeDirections
    // Positions and normals of directionVertices at the capture.
    Array<Point3D> startDirectionPositions;
    Array<Point3D> startDirectionNormals;
    Array<Face*> uvRepairFaces;
    Array<FaceUvFrame> uvRepairFrames;
    bool hasNegativeDirections = false;

private:
    // A level of an object whose displacement vectors turn and scale with
    // it, from the vectors it held at the capture.
    struct DisplacedLevel {
        Shape* shape = nullptr;
        int level = 0;
        Array<Point3D> startVectors;
    };

    // Puts the element (a shape into objects) into the emptied lists.
    void loadElement(Geometry* element);
    // Recentres and reorients when asked, then marks the vertices moved.
    void finishFill(bool recentre);
    void captureIfNeeded();
    // Every vertex and the origin back to the start, for the typed values.
    void restoreStart();
    // The turn shared by rotate and alignAxis: the axes from their start,
    // then, outside edit mode, the displacements, the vertices about the
    // pivot and the direction vertices, and the shapes' update.
    void turnFromStart(const Point3D& pivot, const Point3D& axis, float degrees);
    // Steps of updateShapes: partners follow the manipulated vertices across
    // their own shape's symmetry plane; border vertices that started on an
    // instance mirror's plane stay on it.
    void followSymmetry();
    void keepSeamsOnInstanceMirrors();
    // vertexOwners anew unless it still matches the vertex list.
    void findVertexOwners();
    // UV proxies: live unwrapping around the dragged vertices, then the
    // positions back into the source's texture coordinates.
    void followUvProxies(bool objectMode);
    // Every vertex to start + offset x weight, unless in edit mode.
    void offsetFromStart(const Point3D& offset);
    // The displaced levels' vectors from their start by the turn or scale.
    void transformDisplacement(const Matrix4& transform);

    Array<DisplacedLevel> displacedLevels;
    // Parallel to vertices once found: the index in shapes of the shape
    // holding each vertex, -1 for none. Emptied whenever the vertex or
    // shape list is replaced or grows a shape.
    Array<int> vertexOwners;
    Vertex* pivot;
    Vertex* axes[3];
    Point3D startPivot;
    Point3D startAxes[3];
    float applied = 0; // the last amount moved by, 0 after a capture
    int orienting = kOrientStandard;
};
