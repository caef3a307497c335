// Cutting a face along a vertex path, with and without holes and symmetry.
#include "core/InnerShape.h"
#include "core/ObjectPool.h"

#include "support/ElementLists.h"
#include "support/MeshFixtures.h"
#include "support/MeshInvariants.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using mesh_fixtures::addFace;
using mesh_fixtures::addVertex;

namespace {

// Everything a cut could touch, to show that a refusal touched nothing.
struct Snapshot {
    // Pointers are compared, not positions: these two lists record which vertices the mesh holds,
    // in what order, and who partners whom. A vertex moved in place would not show.
    std::vector<const Vertex*> vertices;
    std::vector<const Vertex*> partners;
    std::vector<std::tuple<const Vertex*, const Vertex*, std::vector<const Face*>>> edges;
    // Loops are flattened, each outline followed by its holes, and texture coordinates are
    // compared exactly because an untouched corner keeps its values to the bit.
    std::vector<std::vector<std::tuple<const Vertex*, const Edge*, float, float, float>>> loops;

    explicit Snapshot(const InnerShape& mesh)
    {
        for (const Vertex* vertex : mesh.vertices) {
            vertices.push_back(vertex);
            partners.push_back(vertex->mirrorPartner);
        }
        for (const Edge* edge : mesh.edges)
            edges.emplace_back(edge->vertex1, edge->vertex2,
                std::vector<const Face*>(edge->faces.begin(), edge->faces.end()));
        for (const Face* face : mesh.faces) {
            addLoop(*face);
            for (const Face& hole : face->holes)
                addLoop(hole);
        }
    }
    void addLoop(const Face& loop)
    {
        loops.emplace_back();
        for (const FaceCorner& c : loop.corners)
            loops.back().emplace_back(c.vertex, c.edge, c.u, c.v, c.w);
    }
    bool operator==(const Snapshot& other) const
    {
        return vertices == other.vertices && partners == other.partners && edges == other.edges
            && loops == other.loops;
    }
};

std::vector<const Vertex*> loopOf(const Face* face)
{
    std::vector<const Vertex*> out;
    for (const FaceCorner& corner : face->corners)
        out.push_back(corner.vertex);
    return out;
}

// One quad (0, 0) (1, 0) (1, 1) (0, 1) in z = 0 with the face's default
// texture coordinates (0, 0), (0, 1), (1, 1), (1, 0).
struct Quad {
    InnerShape mesh;
    Face* face = nullptr;
    Vertex* v[4];
    Quad()
    {
        mesh_fixtures::buildGrid(mesh, 1);
        face = mesh.faces[0];
        // v follows the face's loop, not the mesh's list: the grid stores vertices row by row, so
        // v[2] at (1, 1) is mesh.vertices[3].
        for (int i = 0; i < 4; ++i)
            v[i] = face->corners[i].vertex;
    }
};

} // namespace

TEST(InnerShapeSplitFaces, AQuadCutBetweenOppositeCornersBecomesTwoTriangles)
{
    struct Case {
        const char* name;
        int from, to;
        bool giveFace;
    };
    const Case cases[] = {
        { "low to high, face given", 0, 2, true },
        { "high to low, face found", 2, 0, false },
        { "other diagonal", 3, 1, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Quad q;
        const int edgesBefore = q.mesh.edges.count;
        Face* made = q.mesh.splitFacesAtVertices(listOf<Vertex>({ q.v[c.from], q.v[c.to] }), c.giveFace ? q.face : nullptr);

        ASSERT_NE(made, nullptr);
        EXPECT_EQ(q.mesh.faces.count, 2);
        EXPECT_EQ(q.mesh.faces.last(), made);
        EXPECT_EQ(q.mesh.edges.count, edgesBefore + 1);
        EXPECT_EQ(q.mesh.vertices.count, 4);
        // The result doesn't depend on the direction of the path, so the expectations are built
        // from the sorted corner indexes. For the cut from 3 to 1, lo is 1 and hi is 3: the new
        // face is 1, 2, 3 and the old one keeps 0, 1, 3.
        const int lo = std::min(c.from, c.to);
        const int hi = std::max(c.from, c.to);
        // The new triangle holds the corners from the lower index up to the higher.
        EXPECT_EQ(loopOf(made), (std::vector<const Vertex*>{ q.v[lo], q.v[lo + 1], q.v[hi] }));
        std::vector<const Vertex*> rest;
        for (int i = 0; i < 4; ++i)
            if (i <= lo || i >= hi)
                rest.push_back(q.v[i]);
        EXPECT_EQ(loopOf(q.face), rest);
        EXPECT_EQ(made->material, q.face->material);
        EXPECT_GT(made->normal.z, 0.99f);
        EXPECT_TRUE(mesh_invariants::holds(q.mesh));
        Edge* cut = q.mesh.edges.last();
        EXPECT_FALSE(cut->hasFlag(kBorder));
        EXPECT_EQ(cut->faces.count, 2);
    }
}

TEST(InnerShapeSplitFaces, InnerVerticesJoinTheMeshInPathOrderAndGetNoTextureCoordinates)
{
    Quad q;
    Vertex* a = ObjectPool<Vertex>::create(0.3f, 0.5f, 0.0f);
    Vertex* b = ObjectPool<Vertex>::create(0.7f, 0.5f, 0.0f);
    const int edgesBefore = q.mesh.edges.count;

    Face* made = q.mesh.splitFacesAtVertices(listOf<Vertex>({ q.v[0], a, b, q.v[2] }), nullptr);

    ASSERT_NE(made, nullptr);
    ASSERT_EQ(q.mesh.vertices.count, 6);
    EXPECT_EQ(q.mesh.vertices[4], a);
    EXPECT_EQ(q.mesh.vertices[5], b);
    // Four vertices on the path make three new edges: 0 to a, a to b and b to 2.
    EXPECT_EQ(q.mesh.edges.count, edgesBefore + 3);
    EXPECT_EQ(q.mesh.faces.last(), made);
    // The new face walks the outline from 0 to 2 and returns along the path backwards, while the
    // old one walks the path forwards in place of corner 1. That way both keep the winding.
    EXPECT_EQ(loopOf(made), (std::vector<const Vertex*>{ q.v[0], q.v[1], q.v[2], b, a }));
    EXPECT_EQ(loopOf(q.face), (std::vector<const Vertex*>{ q.v[0], a, b, q.v[2], q.v[3] }));
    EXPECT_TRUE(mesh_invariants::holds(q.mesh));

    // The path's end corners keep their coordinates in both faces, inner ones get zero.
    const float expected[4][2] = { { 0, 0 }, { 0, 1 }, { 1, 1 }, { 1, 0 } };
    for (const Face* face : { made, q.face }) {
        for (const FaceCorner& corner : face->corners) {
            // -1 marks a corner that isn't one of the quad's own, which is how a and b are told
            // from the ends.
            int at = -1;
            for (int i = 0; i < 4; ++i)
                if (corner.vertex == q.v[i])
                    at = i;
            const float u = at >= 0 ? expected[at][0] : 0.0f;
            const float v = at >= 0 ? expected[at][1] : 0.0f;
            EXPECT_EQ(corner.u, u);
            EXPECT_EQ(corner.v, v);
            EXPECT_EQ(corner.w, 0.0f);
        }
    }
}

// A split tool may hand over an inner vertex that an earlier cut already
// put into the mesh; it must not be listed twice.
TEST(InnerShapeSplitFaces, AnInnerVertexTheMeshHoldsIsNotAppendedAgain)
{
    Quad q;
    Vertex* inner = addVertex(q.mesh, 0.5f, 0.4f, 0.0f);
    ASSERT_NE(q.mesh.splitFacesAtVertices(listOf<Vertex>({ q.v[0], inner, q.v[2] }), q.face), nullptr);
    EXPECT_EQ(q.mesh.vertices.count, 5);
    EXPECT_TRUE(mesh_invariants::holds(q.mesh));
}

TEST(InnerShapeSplitFaces, ARefusedCutChangesNothing)
{
    struct Case {
        const char* name;
        std::vector<int> path; // quad corners; 4 is a fresh inner vertex, 5 a vertex off the face
        bool giveFace;
    };
    const std::vector<Case> cases = {
        { "no vertex", {}, true },
        { "a single vertex", { 0 }, true },
        { "along an existing side", { 0, 1 }, true },
        { "along the closing side", { 3, 0 }, false },
        { "from a corner to itself", { 2, 2 }, true },
        { "a closed path of three", { 1, 4, 1 }, true },
        { "a vertex repeated in a row", { 0, 4, 4, 2 }, true },
        { "an end off the face", { 0, 4, 5 }, true },
        { "no face holds both ends", { 0, 5 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Quad q;
        // inner belongs to no mesh at this point, and a refusal must leave it so; that is why the
        // test recycles it itself at the end of each case.
        Vertex* inner = ObjectPool<Vertex>::create(0.5f, 0.5f, 0.0f);
        // off is in the mesh but in no face, and it is added before the snapshot so that it counts
        // as part of the state to keep.
        Vertex* off = addVertex(q.mesh, 5, 5, 0);
        Array<Vertex*> path;
        for (int i : c.path)
            path.append(i < 4 ? q.v[i] : (i == 4 ? inner : off));
        const Snapshot before(q.mesh);

        // The check and the cut must agree, and the snapshot comparison after both covers a change
        // made by either.
        EXPECT_FALSE(q.mesh.canSplitFaceAtVertices(path, c.giveFace ? q.face : nullptr));
        EXPECT_EQ(q.mesh.splitFacesAtVertices(path, c.giveFace ? q.face : nullptr), nullptr);

        EXPECT_TRUE(Snapshot(q.mesh) == before);
        inner->recycle();
    }
}

TEST(InnerShapeSplitFaces, AHoleGoesWithTheFaceThatContainsIt)
{
    for (const bool holeInNewFace : { true, false }) {
        SCOPED_TRACE(holeInNewFace ? "hole below the diagonal" : "hole above the diagonal");
        Quad q;
        // Triangle holes, wound against the face, well inside one half.
        const float x = holeInNewFace ? 0.7f : 0.2f;
        // The diagonal is y = x. A hole at (0.7, 0.2) lies below it, in the new triangle 0, 1, 2;
        // one at (0.2, 0.7) lies above it, in the part the old face keeps.
        const float y = holeInNewFace ? 0.2f : 0.7f;
        Array<Vertex*> hole;
        hole.append(addVertex(q.mesh, x, y, 0));
        hole.append(addVertex(q.mesh, x, y + 0.1f, 0));
        hole.append(addVertex(q.mesh, x + 0.1f, y, 0));
        q.face->holes.append(Face(hole));
        // The edges are built again because the grid was made before the hole existed, and the
        // hole's sides need edges of their own.
        q.mesh.buildEdgesFromFaces();
        q.face->updateNormal();
        const Point3D normalBefore = q.face->normal;

        Face* made = q.mesh.splitFacesAtVertices(listOf<Vertex>({ q.v[0], q.v[2] }), q.face);

        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->holes.count, holeInNewFace ? 1 : 0);
        EXPECT_EQ(q.face->holes.count, holeInNewFace ? 0 : 1);
        // The z of the old face's normal must come through the cut exactly; the normal is copied
        // beforehand because the face itself is altered.
        EXPECT_EQ(q.face->normal.z, normalBefore.z);
        EXPECT_TRUE(mesh_invariants::holds(q.mesh));
    }
}

TEST(InnerShapeSplitFaces, EndsOnHolesCutThroughThem)
{
    struct Case {
        const char* name;
        bool fromOutline; // else from a hole corner
        bool newFace;
    };
    const Case cases[] = { { "outline to hole makes a keyhole", true, false },
        { "hole corner to hole corner cuts a piece off", false, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Quad q;
        Array<Vertex*> hole;
        hole.append(addVertex(q.mesh, 0.25f, 0.25f, 0));
        hole.append(addVertex(q.mesh, 0.25f, 0.75f, 0));
        hole.append(addVertex(q.mesh, 0.75f, 0.75f, 0));
        hole.append(addVertex(q.mesh, 0.75f, 0.25f, 0));
        q.face->holes.append(Face(hole));
        q.mesh.buildEdgesFromFaces();
        q.face->updateNormal();
        Array<Vertex*> path = c.fromOutline ? listOf<Vertex>({ q.v[0], hole[0] })
                                            : listOf<Vertex>({ hole[1], q.mesh.vertices[0], hole[3] });
        if (!c.fromOutline) {
            // A fresh inner vertex outside the hole, near the outline's corner 1.
            path[1] = ObjectPool<Vertex>::create(0.9f, 0.1f, 0.0f);
        }
        // No face is given, so it has to be found through its hole's corners as well as its
        // outline.
        EXPECT_TRUE(q.mesh.canSplitFaceAtVertices(path, nullptr));

        Face* made = q.mesh.splitFacesAtVertices(path, nullptr);

        // Joining the outline to the hole makes one loop of the two, so no face is added and the
        // existing face itself comes back. Joining two corners of the same hole closes off a
        // separate loop, so a second face appears.
        if (c.newFace) {
            ASSERT_NE(made, nullptr);
            EXPECT_NE(made, q.face);
            EXPECT_EQ(q.mesh.faces.count, 2);
        } else {
            EXPECT_EQ(made, q.face);
            EXPECT_EQ(q.face->holes.count, 0);
            // The outline's own corners keep their texture coordinates.
            const int at = q.face->cornerIndexOfVertex(q.v[2]);
            // The cut may have shifted the corners, so corner 2 is looked up by vertex; its
            // default coordinates are (1, 1).
            ASSERT_GE(at, 0);
            EXPECT_EQ(q.face->corners[at].u, 1.0f);
            EXPECT_EQ(q.face->corners[at].v, 1.0f);
        }
        EXPECT_TRUE(mesh_invariants::holds(q.mesh));
    }
}

namespace {

// Two quads side by side across the plane x = 0, symmetry on and paired:
// left (-1..0) and right (0..1), vertices row by row.
struct MirroredQuads {
    InnerShape mesh;
    Face* left = nullptr;
    Face* right = nullptr;
    MirroredQuads()
    {
        // This gives 0, 1, 2 at x = -1, 0, 1 along the bottom and 3, 4, 5 above them. Vertices 1
        // and 4 lie on the plane and belong to both quads.
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 3; ++column)
                addVertex(mesh, float(column - 1), float(row), 0);
        left = addFace(mesh, { 0, 1, 4, 3 });
        right = addFace(mesh, { 1, 2, 5, 4 });
        mesh.buildEdgesFromFaces();
        mesh.renewNormals();
        mesh.setSymmetryOn(true);
        // Pairing comes after the faces are in the mesh, since the tests rely on left and right
        // being partners as well as on the vertex pairs.
        mesh.rebuildMirrorPairs(nullptr, nullptr, nullptr, InnerShape::kMirrorTolerance);
    }
};

} // namespace

TEST(InnerShapeSplitFaces, WithSymmetryTheMirrorFaceIsCutAlongTheMirrorPath)
{
    MirroredQuads m;
    ASSERT_EQ(m.left->mirrorPartner, m.right);
    Vertex* inner = ObjectPool<Vertex>::create(-0.5f, 0.4f, 0.0f);

    Face* made = m.mesh.splitFacesAtVertices(listOf<Vertex>({ m.mesh.vertices[0], inner, m.mesh.vertices[4] }), m.left);

    ASSERT_NE(made, nullptr);
    EXPECT_EQ(m.mesh.faces.count, 4);
    EXPECT_EQ(m.mesh.faces[2], made);
    ASSERT_EQ(m.mesh.vertices.count, 8);
    EXPECT_EQ(m.mesh.vertices[6], inner);
    const Vertex* mirrored = m.mesh.vertices[7];
    EXPECT_FLOAT_EQ(mirrored->x, 0.5f);
    EXPECT_FLOAT_EQ(mirrored->y, 0.4f);
    EXPECT_EQ(inner->mirrorPartner, mirrored);
    EXPECT_EQ(mirrored->mirrorPartner, inner);
    // The right quad starts with 4 corners. Both ends of the mirror path end up in both parts,
    // which adds 2, and the new inner vertex sits in each part, which adds 2 more.
    EXPECT_EQ(m.right->corners.count + m.mesh.faces[3]->corners.count, 4 + 2 + 2);
    EXPECT_TRUE(mesh_invariants::holds(m.mesh));
}

TEST(InnerShapeSplitFaces, WithSymmetryAFaceThatIsItsOwnMirrorTakesOnlyAStraightCut)
{
    InnerShape mesh;
    addVertex(mesh, -1, 0, 0);
    addVertex(mesh, 1, 0, 0);
    addVertex(mesh, 1, 1, 0);
    addVertex(mesh, -1, 1, 0);
    addVertex(mesh, 0, 0, 0);
    addVertex(mesh, 0, 1, 0);
    // Vertices 4 and 5 are the midpoints of the bottom and top sides, on the plane. Mirroring
    // swaps 0 with 1 and 3 with 2 and leaves 4 and 5 alone, so the face maps onto itself.
    Face* face = addFace(mesh, { 0, 4, 1, 2, 5, 3 });
    mesh.buildEdgesFromFaces();
    mesh.renewNormals();
    mesh.setSymmetryOn(true);
    mesh.rebuildMirrorPairs(nullptr, nullptr, nullptr, InnerShape::kMirrorTolerance);
    ASSERT_EQ(face->mirrorPartner, face);

    Vertex* inner = ObjectPool<Vertex>::create(0.0f, 0.5f, 0.0f);
    // The path is geometrically straight, as inner lies on the plane too; what gets it refused is
    // having a vertex between its ends.
    const Array<Vertex*> bent = listOf<Vertex>({ mesh.vertices[4], inner, mesh.vertices[5] });
    const Snapshot before(mesh);
    EXPECT_EQ(mesh.splitFacesAtVertices(bent, face), nullptr);
    EXPECT_TRUE(Snapshot(mesh) == before);
    inner->recycle();

    // The same cut without inner is accepted. It is made once, since its mirror is the cut itself,
    // and the new half gets the old one as its partner.
    Face* made = mesh.splitFacesAtVertices(listOf<Vertex>({ mesh.vertices[4], mesh.vertices[5] }), face);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(mesh.faces.count, 2);
    EXPECT_EQ(made->mirrorPartner, face);
    EXPECT_TRUE(mesh_invariants::holds(mesh));
}

// When the mirror face cannot take the mirror path, the partners made for
// it must not stay behind pointing outside the mesh.
TEST(InnerShapeSplitFaces, AMirrorCutThatCannotBeMadeLeavesNoStrayPartners)
{
    MirroredQuads m;
    // A far quad posing as the left face's partner holds none of the mirror path.
    for (int i = 0; i < 4; ++i)
        addVertex(m.mesh, 10.0f + float(i % 2), float(i / 2) + 10.0f, 0);
    Face* far = addFace(m.mesh, { 6, 7, 9, 8 });
    m.mesh.buildEdgesFromFaces();
    // far stands near (10, 10) and shares no vertex with the mirror path from 2 through the
    // mirrored inner to 4, so the mirror cut has to fail there.
    m.left->mirrorPartner = far;
    Vertex* inner = ObjectPool<Vertex>::create(-0.5f, 0.4f, 0.0f);

    // The cut in the left face still succeeds; the failure of the mirror cut doesn't undo it.
    ASSERT_NE(m.mesh.splitFacesAtVertices(listOf<Vertex>({ m.mesh.vertices[0], inner, m.mesh.vertices[4] }), m.left),
        nullptr);

    // Six vertices of the strip, four of far and inner make 11. A counterpart left in the mesh
    // would make 12.
    EXPECT_EQ(m.mesh.vertices.count, 11);
    for (const Vertex* vertex : m.mesh.vertices) {
        if (vertex->mirrorPartner) {
            // inner is the one to watch: its counterpart was not added, so inner may not still
            // point to it.
            EXPECT_TRUE(m.mesh.vertices.contains(vertex->mirrorPartner));
        }
    }
    EXPECT_TRUE(mesh_invariants::holds(m.mesh));
}
