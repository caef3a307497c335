// Array levels patched after a base edit beside the levels the stack
// patches after the same edit: slot for slot the same arrays, and a patch
// only a rebuild can follow refused before anything is written.
#include "shapes/LevelArraysPatch.h"
#include "shapes/PatchClassification.h"
#include "shapes/Shape.h"
#include "support/LocalEdits.h"
#include "support/MeshFixtures.h"
#if VANTO_HAVE_OPENSUBDIV
#include "support/ReferenceAgreement.h"
#include "support/ShapeLevelsAccess.h"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <vector>

using namespace mesh_fixtures;
using namespace local_edits;

namespace {

// Checks that array levels patched on their own after a base edit end up the same as the levels a
// Shape patches inside itself. Stacks builds both sides from one mesh, and its edit() changes the
// base once, patches the arrays first and then lets the shape update. contentsOf() flattens a
// level into a list of numbers, so the tests compare two levels, or one stack before and after a
// refused patch, with a plain equality. The remaining tests cover a second patch on top of the
// first, refused edits, and edges extruded twice through the shape's own patching.
void buildBentGrid(InnerShape& mesh)
{
    mesh_fixtures::buildBentGrid(mesh, 8, 0.05f);
}

// The levels of a shape and array levels built beside them, with the base
// order the arrays' maps were made from, as the stack keeps it.
struct Stacks {
    Shape shape;
    std::vector<LevelArrays> levels;
    PatchBaseOrder order;
    bool movedBase = false; // an edit moved a vertex it kept

    // Needs top to be at least 1, since levels[0] is refined without a check. levels[i] holds
    // level i + 1: the first is refined from the base, each later one from the one before it.
    Stacks(void (*build)(InnerShape&), int top)
    {
        build(shape);
        shape.setShadingMode(kShadeSmooth);
        shape.renewNormals();
        shape.setLevel(top);
        levels.resize(size_t(top));
        EXPECT_TRUE(levels[0].refineFrom(shape));
        for (size_t i = 1; i < levels.size(); ++i)
            levels[i].refineFrom(levels[i - 1]);
        for (LevelArrays& level : levels)
            level.renewNormals(true);
        // Recorded while the base is still unedited, because positions in these lists stand for
        // the base elements that the maps were built with.
        for (Edge* edge : shape.edges)
            order.edges.append(edge);
        for (Vertex* vertex : shape.vertices)
            order.vertices.append(vertex);
    }

    // The arrays' patch, then the stack's own; answers whether both patched.
    bool edit(const std::function<void(Shape&)>& change)
    {
        // Coordinates are copied rather than pointers kept, since the edit changes the vertices in
        // place.
        std::vector<Point3D> before;
        for (const Vertex* vertex : shape.vertices)
            before.push_back(*vertex);
        shape.markChanged();
        change(shape);
        // Vertices are paired by list position up to the shorter count, so appended ones do not
        // count as moved. Once set, the flag stays set through later edits of the same Stacks.
        for (int i = 0; i < shape.vertices.count && size_t(i) < before.size(); ++i)
            movedBase = movedBase || shape.vertices[i]->distanceTo(before[size_t(i)]) > 0;
        // A failure here returns before the arrays are patched and before updateLevels runs, so
        // the two sides must not be compared afterwards.
        if (!readLooseElements(levels[0], order))
            return false;
        // Has to come before updateLevels: the snapshot must still show the shape's levels as they
        // were before their own patch.
        PatchClassification classification(shape, levelsOf(shape).snapshot(), order);
        // The answer is kept instead of returned at once, so the shape finishes its update even
        // when the arrays refuse the patch.
        const bool patched = patchLevelArrays(levels, classification);
        shape.updateLevels();
        shape.renewNormals();
        // patchedFaces() is null when the shape did not patch, so a match reached by a rebuild
        // does not pass for a patch.
        return patched && levelsOf(shape).patchedFaces() != nullptr;
    }
};

// Everything of a level a patch writes.
std::vector<double> contentsOf(const LevelArrays& level)
{
    // A double holds every int and float exactly, so equal lists mean equal values with no
    // tolerance. Dead slots are listed too, so whatever they still hold must agree as well.
    std::vector<double> all;
    // The free counts are included because a slot that is dropped without being handed back would
    // not show in the slot counts.
    for (int count : { level.vertexSlotCount(), level.edgeSlotCount(), level.faceSlotCount(),
             level.mappedBaseFaceCount(), level.mappedBaseEdgeCount(), level.mappedBaseVertexCount(),
             level.freeVertexCount(), level.freeEdgeCount() })
        all.push_back(count);
    Array<StencilTerm> terms;
    for (int v = 0; v < level.vertexSlotCount(); ++v) {
        all.insert(all.end(),
            { level.position(v).x, level.position(v).y, level.position(v).z, double(level.vertexFlagsOf(v)) });
        terms.resize(0);
        level.stencilRows().stencilOf(v, terms);
        // Terms go in as the row stores them, so the same terms in another order count as a
        // difference.
        for (const StencilTerm& term : terms)
            all.insert(all.end(), { double(term.source), term.weight });
    }
    for (int e = 0; e < level.edgeSlotCount(); ++e)
        all.insert(all.end(),
            { double(level.edgeVertex(e, 0)), double(level.edgeVertex(e, 1)), double(level.edgeFaceCount(e)),
                double(level.edgeFlagsOf(e)) });
    for (int f = 0; f < level.faceSlotCount(); ++f)
        for (int k = 0; k < 4; ++k)
            all.insert(all.end(), { double(level.faceVertex(f, k)), double(level.faceEdge(f, k)) });
    // The three maps from base faces, edges and vertices into the level are part of the contents,
    // because a later patch starts from them.
    for (int b = 0; b < level.mappedBaseFaceCount(); ++b)
        all.insert(all.end(), { double(level.firstChildFace(b)), double(level.baseFaceCornerCount(b)) });
    for (int b = 0; b < level.mappedBaseEdgeCount(); ++b)
        all.push_back(level.firstChildEdge(b));
    for (int b = 0; b < level.mappedBaseVertexCount(); ++b)
        all.push_back(level.counterpartOf(b));
    return all;
}

// Everything of the arrays a refused patch must leave as it was.
std::vector<double> contentsOf(const std::vector<LevelArrays>& levels)
{
    std::vector<double> all;
    for (const LevelArrays& level : levels) {
        const std::vector<double> one = contentsOf(level);
        all.insert(all.end(), one.begin(), one.end());
    }
    return all;
}

// The arrays patched beside the stack hold what the stack's levels hold.
void expectSameStacks(const Stacks& stacks)
{
    // Levels count from 1 in the shape and from 0 in the vector, hence the level - 1.
    for (int level = 1; level <= int(stacks.levels.size()); ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        EXPECT_EQ(contentsOf(stacks.levels[size_t(level - 1)]), contentsOf(*levelsOf(stacks.shape).arrays(level)));
    }
}

bool hasCrease(const InnerShape& mesh)
{
    for (const Edge* edge : mesh.edges)
        if (edge->hasFlag(kCrease))
            return true;
    return false;
}

// Unlinks the face from its edges before recycling it, as the corners must still be readable then.
// Edges and vertices stay in the mesh even when this was their last face.
void deleteFace(InnerShape& mesh, Face* face)
{
    for (const FaceCorner& corner : face->corners)
        corner.edge->faces.removeFirst(face);
    mesh.faces.removeFirst(face);
    face->recycle();
}

// Cuts a face from its first corner to its third, so a quad becomes two triangles. The ASSERT
// leaves only this helper, not the test; the caller notices through its own checks.
void splitAcross(InnerShape& mesh, Face* face)
{
    Array<Vertex*> path;
    path.append(face->corners[0].vertex);
    path.append(face->corners[2].vertex);
    ASSERT_NE(mesh.splitFacesAtVertices(path, face), nullptr);
    // The cut adds a side that the faces now share, so the edges are brought up to date before the
    // levels are patched.
    mesh.buildEdgesFromFaces();
}

// The vertex is shared, so every face around it changes shape. It moves by about 0.37, the root of
// 0.04 + 0.01 + 0.09, which makes Stacks::edit set movedBase.
void moveCorner(Face* face)
{
    Vertex& corner = *face->corners[0].vertex;
    corner.setCoordinates(corner.x + 0.2f, corner.y - 0.1f, corner.z + 0.3f);
}

// Lambdas without captures convert to the plain function pointers here. Each change gets the shape
// in its freshly built state and names faces by their position at that moment.
const struct {
    const char* name;
    void (*build)(InnerShape&);
    void (*change)(Shape&);
} kEdits[] = {
    { "cube, corners rotated", [](InnerShape& m) { buildCube(m); }, [](Shape& s) { turnCorners(s.faces[2]); } },
    { "cube, corner of a rotated face moved", [](InnerShape& m) { buildCube(m); },
        [](Shape& s) {
            // The turn comes first, so moveCorner takes the corner that is first after the turn,
            // not before it.
            turnCorners(s.faces[3]);
            moveCorner(s.faces[3]);
        } },
    { "cube, face extruded", [](InnerShape& m) { buildCube(m); }, [](Shape& s) { extrudeFace(s, s.faces[1], 0.4f); } },
    { "cube, face deleted", [](InnerShape& m) { buildCube(m); }, [](Shape& s) { deleteFace(s, s.faces[4]); } },
    { "cube, face split", [](InnerShape& m) { buildCube(m); }, [](Shape& s) { splitAcross(s, s.faces[0]); } },
    { "open box, top added at the border", buildOpenBox,
        [](Shape& s) {
            addFace(s, { 4, 5, 6, 7 });
            s.buildEdgesFromFaces();
        } },
    { "open box, border face rotated", buildOpenBox, [](Shape& s) { turnCorners(s.faces[1]); } },
    { "creased cube, face rotated", buildCreasedCube, [](Shape& s) { turnCorners(s.faces[5]); } },
    { "non-manifold edge, neighbour rotated", buildNonManifoldEdge, [](Shape& s) { turnCorners(s.faces[2]); } },
    { "grid, faces apart rotated and moved", buildBentGrid,
        [](Shape& s) {
            turnCorners(s.faces[9]);
            moveCorner(s.faces[9]);
            turnCorners(s.faces[54]);
        } },
    { "grid, inner faces deleted and split", buildBentGrid,
        [](Shape& s) {
            deleteFace(s, s.faces[10]);
            splitAcross(s, s.faces[30]);
        } },
    { "grid, faces apart deleted and replaced", buildBentGrid,
        [](Shape& s) {
            // The positions fall from 50 to 5, so neither deletion shifts a face that is named
            // after it.
            deleteFace(s, s.faces[50]);
            replaceFaceObject(s, s.faces[30]);
            deleteFace(s, s.faces[12]);
            replaceFaceObject(s, s.faces[5]);
        } },
    { "grid, edge split", buildBentGrid, [](Shape& s) { splitEdge(s, s.faces[20]->corners[1].edge); } },
    { "sphere, quad replaced", [](InnerShape& m) { buildSphere(m, 4, 6); },
        [](Shape& s) { replaceFaceObject(s, s.faces[8]); } },
};

} // namespace

TEST(LevelArraysPatch, PatchedArraysMatchTheStacksPatchedLevels)
{
    for (const auto& edit : kEdits) {
        for (int top = 1; top <= 3; ++top) {
            SCOPED_TRACE(std::string(edit.name) + ", level " + std::to_string(top));
            // A new pair for every edit and depth, so no case starts from slots that another one
            // freed.
            Stacks stacks(edit.build, top);
            // After a refused patch the arrays still describe the old base, so comparing them
            // would only add noise.
            ASSERT_TRUE(stacks.edit(edit.change));
            expectSameStacks(stacks);
#if VANTO_HAVE_OPENSUBDIV
            // Where the patch is known to fall short, moved vertices and
            // creases, the two disabled SubdivisionPatch tests show it.
            if (!stacks.movedBase && !hasCrease(stacks.shape) && reference_agreement::refinesAlike(stacks.shape)) {
                // The helper answers with a text of the differences, and an empty one means
                // agreement.
                EXPECT_EQ(reference_agreement::levelsUnlikeOpenSubdiv(stacks.shape), "");
            }
#endif
            // Stops at the first failing edit and depth. It also catches an ASSERT that failed
            // inside a helper, which ends the helper but not this loop.
            if (HasFailure())
                return;
        }
    }
}

// Two edits in a row: the second patch reads the maps and free slots the
// first one left.
TEST(LevelArraysPatch, SecondPatchFollowsTheFirst)
{
    Stacks stacks(buildBentGrid, 3);
    ASSERT_TRUE(stacks.edit([](Shape& s) { extrudeFace(s, s.faces[27], 0.3f); }));
    // After the first patch the maps follow the edited base, so the order is read anew from it.
    // With the old lists the second edit would be measured against a base that is gone.
    stacks.order.edges.resize(0);
    stacks.order.vertices.resize(0);
    for (const Edge* edge : stacks.shape.edges)
        stacks.order.edges.append(const_cast<Edge*>(edge));
    for (const Vertex* vertex : stacks.shape.vertices)
        stacks.order.vertices.append(const_cast<Vertex*>(vertex));
    ASSERT_TRUE(stacks.edit([](Shape& s) {
        deleteFace(s, s.faces[27]);
        turnCorners(s.faces[28]);
    }));
    expectSameStacks(stacks);
}

// What only a rebuild can follow is refused before anything is written.
TEST(LevelArraysPatch, RefusedEditsLeaveTheArraysAsTheyWere)
{
    const struct {
        const char* name;
        void (*change)(Shape&);
        bool spoilOrder;
    } kRefused[] = {
        { "new vertex on no face", [](Shape& s) { addVertex(s, 9, 9, 9); }, false },
        { "face given a hole",
            [](Shape& s) {
                Face* face = s.faces[40];
                Array<Vertex*> loop;
                for (float x : { 0.4f, 0.6f })
                    for (float y : { 0.4f, 0.6f })
                        loop.append(addVertex(s, face->corners[0].vertex->x + x, face->corners[0].vertex->y + y, 0));
                // The loops make (0.4, 0.4), (0.4, 0.6), (0.6, 0.4), (0.6, 0.6), which crosses
                // itself. Swapping the last two gives a ring around the hole.
                std::swap(loop[2], loop[3]);
                face->holes.append(Face(loop));
                s.buildEdgesFromFaces();
            },
            false },
        { "maps made from another base", [](Shape& s) { turnCorners(s.faces[3]); }, true },
    };
    for (const auto& refused : kRefused) {
        SCOPED_TRACE(refused.name);
        Stacks stacks(buildBentGrid, 2);
        // Read before the order is spoiled, so the refusal has to come from patchLevelArrays and
        // not from this step.
        ASSERT_TRUE(readLooseElements(stacks.levels[0], stacks.order));
        // Dropping the last vertex makes the order one shorter than the base behind the maps. The
        // edit beside it only turns corners, which the first test shows can be patched.
        if (refused.spoilOrder)
            stacks.order.vertices.resize(stacks.order.vertices.count - 1);
        const std::vector<double> before = contentsOf(stacks.levels);
        stacks.shape.markChanged();
        refused.change(stacks.shape);
        PatchClassification classification(stacks.shape, levelsOf(stacks.shape).snapshot(), stacks.order);
        EXPECT_FALSE(patchLevelArrays(stacks.levels, classification));
        // The comparison covers both levels, so a patch that wrote level 1 and gave up on level 2
        // would fail here.
        EXPECT_EQ(contentsOf(stacks.levels), before);
    }
}

// Edges an edit appends carry no index until the base is numbered again;
// the patch must still count them as the base's and not fall back to a
// rebuild of every level.
TEST(LevelArraysPatch, EdgesExtrudedFromABorderArePatchedNotRebuilt)
{
    Shape shape;
    buildBentGrid(shape);
    shape.setShadingMode(kShadeSmooth);
    shape.renewNormals();
    shape.setLevel(1);
    Array<Edge*> edges;
    // An edge with one face lies on the border; the isEmpty test keeps only the first one found.
    for (Edge* edge : shape.edges)
        if (edge->faces.count == 1 && edges.isEmpty())
            edges.append(edge);
    ASSERT_EQ(edges.count, 1);
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE("extrusion " + std::to_string(step + 1));
        Array<Edge*> made;
        // No markChanged or updateLevels surrounds this call, so the state read below is what
        // extrudeEdges itself leaves.
        shape.extrudeEdges(edges, made);
        ASSERT_FALSE(made.isEmpty());
        EXPECT_NE(levelsOf(shape).patchedFaces(), nullptr);
        // The second round extrudes the edges that the first one appended, which is the case this
        // test is about.
        edges = made;
    }
}
