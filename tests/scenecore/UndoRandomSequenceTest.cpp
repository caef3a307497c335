// A long random sequence of recorded edits, object state changes among
// them, undone to the start and redone to the end: every record must put
// back exactly what its edit changed, in whatever order the edits came.
#include "core/CoreSettings.h"
#include "core/Edge.h"
#include "core/Face.h"
#include "core/TopologyEdit.h"
#include "core/Vertex.h"
#include "scene/Light.h"
#include "scenecore/GeometryRegion.h"
#include "scenecore/URChangeGeometry.h"
#include "scenecore/URchangeFaceNormals.h"
#include "scenecore/URchangeObjectState.h"
#include "scenecore/URchangeTextures.h"
#include "scenecore/URmovePoints.h"
#include "scenecore/URpaintDisplacement.h"
#include "scenecore/UndoHistory.h"
#include "shapes/Shape.h"
#include "support/MeshFixtures.h"
#include "support/SettingsGuard.h"
#include "tools/Brush.h"
#include "tools/DisplacementFunctions.h"
#include "tools/DisplacementStroke.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// What the scene is: element counts, positions, flags, corner loops by
// vertex index, texture coordinates, and the state the shape shows under.
struct MeshState {
    std::vector<float> positions;
    std::vector<int> edgeFlags;
    // Each face is written as its negated corner count followed by its vertex indices, so a quad
    // on vertices 0, 1, 7 and 6 gives -4, 0, 1, 7, 6. The negative number marks where a face
    // begins.
    std::vector<int> corners;
    std::vector<float> uvs;
    // Nine values for the shape come first, then one for each vertex, then one for each face. The
    // order is fixed, so two states can be compared element by element.
    std::vector<int> objectState;
    std::string name;

    static MeshState of(const Shape& shape)
    {
        MeshState state;
        // Building a std::string from a null pointer is undefined, so a null name is stored as an
        // empty one and the two compare equal.
        state.name = shape.name.c_str() ? shape.name.c_str() : "";
        state.objectState = { shape.flags & (kHidden | kLocked), shape.hasDisplayFlag(kShapeLocked),
            shape.shadingMode(), shape.previousShadingMode(), shape.hasDisplayFlag(kWireOverlay),
            shape.hasDisplayFlag(kShowNormals), shape.showsTexture(), shape.mirrorInstance != nullptr,
            shape.mirrorType };
        for (const Vertex* vertex : shape.vertices)
            state.objectState.push_back(vertex->flags & (kHidden | kLocked));
        for (const Face* face : shape.faces)
            state.objectState.push_back(face->flags & (kHidden | kLocked));
        // Corners are compared by the index of their vertex and not by its address, so a state
        // matches even if undo or redo puts another vertex object in the same place. The map must
        // be complete before the faces are read.
        std::map<const Vertex*, int> indexOf;
        for (int i = 0; i < shape.vertices.count; ++i) {
            const Vertex* vertex = shape.vertices[i];
            indexOf[vertex] = i;
            state.positions.insert(state.positions.end(), { vertex->x, vertex->y, vertex->z });
        }
        // Only these four flags are compared. A difference in any other edge flag does not count
        // as a changed scene.
        for (const Edge* edge : shape.edges)
            state.edgeFlags.push_back(edge->flags & (kSeam | kCrease | kHidden | kLocked));
        for (const Face* face : shape.faces) {
            state.corners.push_back(-face->corners.count);
            for (const FaceCorner& corner : face->corners) {
                // A corner whose vertex is not in the shape's list gets -1000, so a dangling
                // corner shows up as a difference instead of being given index 0 by the map.
                state.corners.push_back(indexOf.count(corner.vertex) ? indexOf[corner.vertex] : -1000);
                state.uvs.insert(state.uvs.end(), { corner.u, corner.v, corner.w });
            }
        }
        return state;
    }
};

// A light's kind, target and values, which only the object-state record
// changes here.
struct LightState {
    // Holds 22 floats: ten for the kind, vertex count, target, attenuations and spot values, then
    // four for each of three colours.
    std::vector<float> numbers;

    static LightState of(const Light& light)
    {
        LightState state;
        const LightValues values = light.values();
        state.numbers = { float(light.kind), float(light.vertices.count), light.target.x, light.target.y,
            light.target.z, values.constantAttenuation, values.linearAttenuation, values.quadraticAttenuation,
            values.spotCutoff, values.spotExponent };
        for (const float* colour : { values.diffuse, values.ambient, values.specular })
            state.numbers.insert(state.numbers.end(), colour, colour + 4);
        return state;
    }
};

// The sizes are checked first because the loop indexes both lists. A failed ASSERT leaves only
// this function, so the caller goes on, but the comparisons below it are skipped. Positions may
// differ by 1e-5, while everything else must be equal.
void expectSame(const MeshState& a, const MeshState& b, const char* when)
{
    ASSERT_EQ(a.positions.size(), b.positions.size()) << when;
    for (size_t i = 0; i < a.positions.size(); ++i)
        ASSERT_NEAR(a.positions[i], b.positions[i], 1e-5f) << when << " coordinate " << i;
    EXPECT_EQ(a.edgeFlags, b.edgeFlags) << when;
    EXPECT_EQ(a.corners, b.corners) << when;
    EXPECT_EQ(a.uvs, b.uvs) << when;
    EXPECT_EQ(a.objectState, b.objectState) << when;
    EXPECT_EQ(a.name, b.name) << when;
}

// Makes random edits on one shape and one light and hands a record of each to the history. Each
// edit builds its record first, then changes the scene, then records it, because the record has to
// see the state before the change. The shape and the light are held by reference and must outlive
// the object.
class RandomEdits {
public:
    RandomEdits(Shape& target, Light& lamp)
        : shape(target)
        , light(lamp)
    {
        shapes.append(&shape);
        // Object state changes cover the light as well, while point moves and face turns are given
        // the list with the shape alone.
        stateShapes.append(&shape);
        stateShapes.append(&light);
    }

    void run(UndoHistory& history, int steps)
    {
        for (int step = 0; step < steps; ++step) {
            // pick(10) gives 0 to 9, so default stands for 9 alone and each kind of edit is
            // equally likely. A step may still record nothing, as when a deletion finds too few
            // faces.
            switch (pick(10)) {
            case 0:
                moveSomeVertices(history);
                break;
            case 8:
                paintAStroke(history);
                break;
            case 1:
                deleteAFace(history);
                break;
            case 2:
                triangulateAFace(history);
                break;
            case 3:
                editTextures(history);
                break;
            case 4:
                extrudeAFace(history);
                break;
            case 5:
                deleteAnEdge(history);
                break;
            case 6:
                extrudeAnEdge(history);
                break;
            case 7:
                turnAFace(history);
                break;
            default:
                changeObjectState(history);
                break;
            }
        }
    }

private:
    // Both bounds of the distribution are inclusive, so pick(2) gives 0 or 1. n must be at least
    // 1, since an empty list would give the invalid range 0 to -1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    float offset() { return std::uniform_real_distribution<float>(-0.5f, 0.5f)(random); }
    Array<Face*> oneFace()
    {
        Array<Face*> list;
        list.append(shape.faces[pick(shape.faces.count)]);
        return list;
    }

    void moveSomeVertices(UndoHistory& history)
    {
        Array<Vertex*> moved;
        // Four draws may hit the same vertex, so between one and four different vertices move,
        // each by one offset.
        for (int i = 0; i < 4; ++i)
            moved.appendUnique(shape.vertices[pick(shape.vertices.count)]);
        auto* record = new URmovePoints(moved, shapes, false, false);
        for (Vertex* vertex : moved)
            vertex->setCoordinates(vertex->x + offset(), vertex->y + offset(), vertex->z + offset());
        history.recordCommand(record);
    }
    // A push stroke of three samples on one face, as the displacement tool
    // paints it, without a view to pick from.
    void paintAStroke(UndoHistory& history)
    {
        Brush brush;
        brush.setWorldRadius(1.5f);
        brush.setStrength(100);
        DisplacementStroke stroke;
        // The stroke is begun before any sample changes the shape, and the record comes from
        // end(), so this edit builds none beforehand.
        stroke.begin(shape);
        const Face& face = *shape.faces[pick(shape.faces.count)];
        SampleFootprint footprint;
        footprint.face = shape.faces.indexOf(const_cast<Face*>(&face));
        // The centre and normal are read once, before the loop, so all three samples are applied
        // at the same spot even as the face moves beneath them.
        footprint.centre = face.centroid();
        footprint.normal = face.normal;
        footprint.up = Point3D(0, 1, 0);
        footprint.fill = 1.5f;
        BrushSample sample;
        sample.face = footprint.face;
        sample.normal = face.normal;
        sample.radius = 1.5f;
        sample.invert = pick(2) != 0;
        DisplacementPush push;
        for (int i = 0; i < 3; ++i) {
            stroke.gather(brush, footprint);
            push.apply(stroke.surface(), stroke, sample);
            // Runs after each push so that the stroke's surface takes in the points just moved
            // before the next gather reads it.
            stroke.surface().followMoves(stroke.visitedFaces());
        }
        // end() may return null, and then the step adds nothing to the history.
        if (URpaintDisplacement* record = stroke.end())
            history.recordCommand(record);
    }
    // The edits that change topology hand what they drop to the record;
    // those given touched faces are held to their region. As the commands
    // do, an edit that does not close itself runs inside a TopologyEdit
    // told its region.
    template <class Edit>
    void changeGeometry(UndoHistory& history, Edit edit, const Array<Geometry*>& touched = Array<Geometry*>(),
        bool closesItself = false)
    {
        // Must come before the edit, since it has to take in the shape while it is still
        // unchanged.
        auto* record = new URChangeGeometry(shape, true, touched);
        DroppedElements dropped;
        if (closesItself) {
            edit(dropped);
        } else {
            // The inner block ends the TopologyEdit before the elements are renumbered, so its
            // destructor has already run by then. Edits that close themselves skip this wrapper.
            TopologyEdit topology(shape);
            topology.touches(touched);
            edit(dropped);
        }
        shape.renumberElements();
        history.recordCommand(record);
    }
    void deleteAFace(UndoHistory& history)
    {
        // With 11 faces one may still go, leaving 10, but below that the step does nothing. This
        // keeps faces in the shape for the other edits to pick from.
        if (shape.faces.count <= 10)
            return;
        const Array<Face*> face = oneFace();
        changeGeometry(
            history, [&](DroppedElements& dropped) { shape.deleteFaces(face, &dropped); },
            facesElseEdges(face, Array<Edge*>()));
    }
    void extrudeAFace(UndoHistory& history)
    {
        // The face is picked before changeGeometry is called because the same list serves twice,
        // as the region given to the record and as the face to extrude.
        const Array<Face*> face = oneFace();
        changeGeometry(
            history, [&](DroppedElements&) { shape.extrudeFacesTogether(face); }, facesElseEdges(face, Array<Edge*>()),
            true);
    }
    Array<Edge*> oneEdge()
    {
        Array<Edge*> list;
        list.append(shape.edges[pick(shape.edges.count)]);
        return list;
    }
    void deleteAnEdge(UndoHistory& history)
    {
        // The limit counts faces and not edges, because deleting an edge also affects the faces
        // that use it.
        if (shape.faces.count <= 10)
            return;
        const Array<Edge*> edge = oneEdge();
        changeGeometry(
            history, [&](DroppedElements& dropped) { shape.deleteEdges(edge, &dropped); },
            facesElseEdges(Array<Face*>(), edge));
    }
    void extrudeAnEdge(UndoHistory& history)
    {
        const Array<Edge*> edge = oneEdge();
        Array<Edge*> made;
        changeGeometry(
            history, [&](DroppedElements&) { shape.extrudeEdges(edge, made); }, facesElseEdges(Array<Face*>(), edge),
            true);
    }
    void triangulateAFace(UndoHistory& history)
    {
        // The face is picked inside the edit, after the record is made, so no touched region is
        // passed and the record gets the empty default.
        changeGeometry(history, [&](DroppedElements& dropped) { shape.triangulateFaces(oneFace(), &dropped); });
    }
    void editTextures(UndoHistory& history)
    {
        auto* record = new URchangeTextures(shape);
        Face* face = shape.faces[pick(shape.faces.count)];
        // Taken by reference, so the offsets change the face's own corner and not a copy.
        FaceCorner& corner = face->corners[pick(face->corners.count)];
        corner.u += offset();
        corner.v += offset();
        // A corner may have no edge. Toggling the flag, instead of setting it, makes the sequence
        // both add seams and remove them.
        if (corner.edge)
            corner.edge->setFlag(kSeam, !corner.edge->hasFlag(kSeam));
        history.recordCommand(record);
    }
    void turnAFace(UndoHistory& history)
    {
        const Array<Face*> list = oneFace();
        auto* record = new URchangeFaceNormals(list, shapes);
        shape.reverseFaces(list);
        history.recordCommand(record);
    }

    // What the scene tree, the hiding keys and the object properties window
    // change: a name, the hidden and lock flags, the shading mode, the wire,
    // normals and texture display, the mirror instance, the locks of
    // elements, a face hidden as H hides it (the edits after it then close
    // over hidden neighbours), and a light's kind, target and values.
    void changeObjectState(UndoHistory& history)
    {
        // The record is given both the shape and the light whichever case is drawn, so it is built
        // before the choice is known.
        auto* record = new URchangeObjectState(stateShapes);
        // pick(11) gives 0 to 10, so default is reached only by 10.
        switch (pick(11)) {
        case 0:
            shape.name = String(("Shape " + std::to_string(pick(1000))).c_str());
            break;
        case 1:
            shape.setFlag(kHidden, !shape.isHidden());
            break;
        case 2:
            shape.setDisplayFlag(kShapeLocked, !shape.hasDisplayFlag(kShapeLocked));
            break;
        case 3:
            shape.setShadingMode(pick(5));
            break;
        case 4: {
            Face* face = shape.faces[pick(shape.faces.count)];
            face->setFlag(kLocked, !face->hasFlag(kLocked));
            break;
        }
        case 5: {
            Vertex* vertex = shape.vertices[pick(shape.vertices.count)];
            vertex->setFlag(kLocked, !vertex->hasFlag(kLocked));
            break;
        }
        case 6:
            // Nothing in this class clears a face's hidden flag, so hidden faces add up over the
            // sequence, and later edits meet more of them.
            shape.faces[pick(shape.faces.count)]->setFlag(kHidden);
            shape.propagateHidden();
            break;
        case 7: {
            const uint8_t flag = pick(2) ? kWireOverlay : kShowNormals;
            shape.setDisplayFlag(flag, !shape.hasDisplayFlag(flag));
            // Sets a random value and does not toggle, so the texture display may stay as it was.
            shape.setShowsTexture(pick(2) != 0);
            break;
        }
        case 8:
            shape.setInstanceMirroring(!shape.mirrorInstance, pick(6));
            break;
        case 9:
            light.target.setCoordinates(offset(), offset(), offset());
            light.makeKind(pick(3));
            break;
        default: {
            // This is a copy, so the changes reach the light only through setValues. The diffuse
            // component is replaced by a number from -0.5 up to 0.5, while the cutoff and the
            // attenuation drift from their earlier values.
            LightValues values = light.values();
            values.diffuse[pick(4)] = offset();
            values.spotCutoff += offset();
            values.linearAttenuation += offset();
            light.setValues(values);
            break;
        }
        }
        history.recordCommand(record);
    }

    Shape& shape;
    Light& light;
    Array<Shape*> shapes;
    Array<Shape*> stateShapes;
    // The fixed seed makes a failure repeatable. The engine's numbers are set by the standard, but
    // how the distributions turn them into picks is not, so another standard library may run a
    // different sequence.
    std::mt19937 random { 27 };
};

TEST(UndoRandomSequence, UndoingEverythingGivesTheStartAndRedoingEverythingTheEnd)
{
    SettingsGuard guard;
    constexpr int kSteps = 300;
    // One more than the 300 steps, so no step is pushed out as the oldest and undo can get all the
    // way back to the start.
    coreSettings().undoLevelLimit = kSteps + 1;
    Shape grid;
    mesh_fixtures::buildGrid(grid, 6);
    for (Face* face : grid.faces)
        for (FaceCorner& corner : face->corners) {
            // Gives corners texture coordinates that depend on position, so x = 3 becomes u = 0.5,
            // and a corner restored with another's coordinates can be noticed.
            corner.u = corner.vertex->x / 6;
            corner.v = corner.vertex->y / 6;
        }
    grid.renumberElements();
    Light light;
    const MeshState start = MeshState::of(grid);
    const LightState lightStart = LightState::of(light);
    URChangeGeometry::checkRegions = true;
    // The counter is static and may already hold counts from elsewhere, so the test compares it
    // with this value and not with 0.
    const int violationsBefore = URChangeGeometry::regionViolations;
    {
        // Lives in an inner block so that its records are destroyed while the grid and the light
        // still exist.
        UndoHistory history;
        // The temporary and its shape lists are gone once this statement ends, so the undo and
        // redo below work from the records alone.
        RandomEdits(grid, light).run(history, kSteps);
        const MeshState end = MeshState::of(grid);
        const LightState lightEnd = LightState::of(light);
        // Counts the recorded steps instead of using kSteps, because some steps record nothing.
        // More than 150 must be left, or the test would prove too little.
        const int steps = history.undoCount();
        EXPECT_GT(steps, kSteps / 2);
        for (int i = 0; i < steps; ++i)
            history.undoLast();
        expectSame(MeshState::of(grid), start, "after undoing all");
        EXPECT_EQ(LightState::of(light).numbers, lightStart.numbers) << "after undoing all";
        // Uses the same count as the undo loop. A command whose undo fails is destroyed and not
        // put on the redo list, so a failure there would also leave the redo short of the end
        // state.
        for (int i = 0; i < steps; ++i)
            history.redoNext();
        expectSame(MeshState::of(grid), end, "after redoing all");
        EXPECT_EQ(LightState::of(light).numbers, lightEnd.numbers) << "after redoing all";
    }
    // Reached even when a comparison above failed, because a failed ASSERT inside expectSame
    // returns only from that function. The static switch therefore does not stay on for later
    // tests.
    URChangeGeometry::checkRegions = false;
    EXPECT_EQ(URChangeGeometry::regionViolations, violationsBefore) << "an edit changed more than its region";
}

} // namespace
