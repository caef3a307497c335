// Texture coordinates of edited faces continued from the unchanged faces around them.
#include "core/InnerShape.h"
#include "core/ObjectPool.h"

#include "support/ElementLists.h"
#include "support/MeshFixtures.h"

#include <gtest/gtest.h>

#include <vector>

using mesh_fixtures::addFace;
using mesh_fixtures::addVertex;

namespace {

void setUvw(FaceCorner& corner, float u, float v, float w)
{
    corner.u = u;
    corner.v = v;
    corner.w = w;
}

// A 2 x 2 grid whose corners carry (x / 2, y / 2, 0).
void buildMappedGrid(InnerShape& mesh)
{
    mesh_fixtures::buildGrid(mesh, 2);
    for (Face* face : mesh.faces)
        for (FaceCorner& corner : face->corners)
            setUvw(corner, corner.vertex->x / 2, corner.vertex->y / 2, 0);
}

void expectUvw(const FaceCorner& corner, float u, float v, float w)
{
    EXPECT_NEAR(corner.u, u, 1e-5f);
    EXPECT_NEAR(corner.v, v, 1e-5f);
    EXPECT_NEAR(corner.w, w, 1e-5f);
}

std::vector<float> allUvws(const InnerShape& mesh)
{
    std::vector<float> out;
    for (const Face* face : mesh.faces)
        for (const FaceCorner& corner : face->corners) {
            out.push_back(corner.u);
            out.push_back(corner.v);
            out.push_back(corner.w);
        }
    return out;
}

} // namespace

// The top-right face of the grid is edited: its far corner is lifted and
// every coordinate lost. Three corners are shared with unchanged faces; the
// fourth follows their affine map, w carrying the lift.
TEST(InnerShapeUvRepair, SharedCornersCopyTheirNeighboursAndTheRestFollowThreeKnownCorners)
{
    InnerShape mesh;
    buildMappedGrid(mesh);
    Face* edited = mesh.faces[3]; // corners (1, 1) (2, 1) (2, 2) (1, 2)
    for (FaceCorner& corner : edited->corners)
        setUvw(corner, 9, 9, 9);
    edited->corners[2].vertex->z = 1;
    std::vector<float> others;
    for (int f = 0; f < 3; ++f)
        for (const FaceCorner& corner : mesh.faces[f]->corners)
            others.insert(others.end(), { corner.u, corner.v, corner.w });
    const int counter = mesh.changeCounter;

    mesh.repairCornerUvs(listOf<Face>({ edited }));

    expectUvw(edited->corners[0], 0.5f, 0.5f, 0);
    expectUvw(edited->corners[1], 1.0f, 0.5f, 0);
    expectUvw(edited->corners[3], 0.5f, 1.0f, 0);
    expectUvw(edited->corners[2], 1.0f, 1.0f, 0.25f);
    std::vector<float> after;
    for (int f = 0; f < 3; ++f)
        for (const FaceCorner& corner : mesh.faces[f]->corners)
            after.insert(after.end(), { corner.u, corner.v, corner.w });
    EXPECT_EQ(after, others);
    EXPECT_EQ(mesh.changeCounter, counter + 1);
}

TEST(InnerShapeUvRepair, AllFacesChangedWithNothingKnownGivesZero)
{
    InnerShape mesh;
    buildMappedGrid(mesh);
    mesh.repairCornerUvs(mesh.faces);
    for (float value : allUvws(mesh))
        EXPECT_EQ(value, 0.0f);
}

TEST(InnerShapeUvRepair, AnEmptyListChangesNoCoordinateButCountsAsAChange)
{
    InnerShape mesh;
    buildMappedGrid(mesh);
    const std::vector<float> before = allUvws(mesh);
    const int counter = mesh.changeCounter;
    mesh.repairCornerUvs(Array<Face*>());
    EXPECT_EQ(allUvws(mesh), before);
    EXPECT_EQ(mesh.changeCounter, counter + 1);
}

namespace {

// Faces listed by the test but sharing no vertex with the reference, which
// is the mesh's first face and carries the given coordinates at its first
// three corners.
struct ReferenceCase {
    const char* name;
    float reference[3][3]; // positions of the reference's corners 0, 1, 2
    float lone[3];         // a corner of the listed triangle
    float expected[3];     // its coordinates afterwards
};

} // namespace

// The reference face (0, 0) (0, 1) (1, 1) at its corners maps off its plane
// with the normal direction scaled like its sides; collinear corners give
// the coordinates of corner 1 everywhere.
TEST(InnerShapeUvRepair, FacesOutOfReachFollowTheFirstUnchangedFace)
{
    const ReferenceCase cases[] = {
        { "square reference", { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 } }, { 3, 2, 2 }, { 2, 3, -2 } },
        { "collinear reference", { { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 } }, { 3, 2, 2 }, { 0, 1, 0 } },
        { "coincident reference corners", { { 1, 1, 1 }, { 1, 1, 1 }, { 1, 1, 1 } }, { 3, 2, 2 }, { 0, 1, 0 } },
    };
    for (const ReferenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        InnerShape mesh;
        for (const auto& p : c.reference)
            addVertex(mesh, p[0], p[1], p[2]);
        addVertex(mesh, c.lone[0], c.lone[1], c.lone[2]);
        addVertex(mesh, 5, 5, 5);
        addVertex(mesh, 6, 5, 5);
        Face* reference = ObjectPool<Face>::create(mesh.vertices[0], mesh.vertices[1], mesh.vertices[2]);
        mesh.addFace(reference);
        Face* lone = addFace(mesh, { 3, 4, 5 });
        mesh.buildEdgesFromFaces();

        mesh.repairCornerUvs(listOf<Face>({ lone }));

        expectUvw(lone->corners[0], c.expected[0], c.expected[1], c.expected[2]);
        expectUvw(reference->corners[1], 0, 1, 0);
    }
}

// A first unchanged face of fewer than three corners has no map to lend;
// the listed faces then take what their neighbours give, or zero.
TEST(InnerShapeUvRepair, AReferenceWithoutThreeCornersIsNotRead)
{
    InnerShape mesh;
    addVertex(mesh, 0, 0, 0);
    addVertex(mesh, 1, 0, 0);
    addVertex(mesh, 3, 0, 0);
    addVertex(mesh, 4, 0, 0);
    addVertex(mesh, 3, 1, 0);
    Face* stub = addFace(mesh, { 0, 1 });
    Face* lone = addFace(mesh, { 2, 3, 4 });
    for (FaceCorner& corner : lone->corners)
        setUvw(corner, 7, 7, 7);
    mesh.buildEdgesFromFaces();

    mesh.repairCornerUvs(listOf<Face>({ lone }));

    for (const FaceCorner& corner : lone->corners)
        expectUvw(corner, 0, 0, 0);
    EXPECT_EQ(stub->corners.count, 2);
}

TEST(InnerShapeUvRepair, TheFanOfAVertexIsTheFacesReachedAcrossItsEdges)
{
    struct Case {
        const char* name;
        int vertex;  // grid vertex index
        int start;   // face to start from
        int reached; // faces in the fan, the start included
    };
    const Case cases[] = {
        { "centre of the grid", 4, 0, 4 },
        { "grid corner", 0, 0, 1 },
        { "side middle", 1, 1, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InnerShape mesh;
        mesh_fixtures::buildGrid(mesh, 2);
        Array<Face*> fan;
        fan.append(mesh.faces[c.start]);
        mesh.collectFacesAroundVertex(mesh.vertices[c.vertex], mesh.faces[c.start], fan);
        EXPECT_EQ(fan.count, c.reached);
        for (const Face* face : fan)
            EXPECT_GE(face->cornerIndexOfVertex(mesh.vertices[c.vertex]), 0);
    }
}

// A face extruded from a mapped grid: the side walls take the grid's values
// at the base, the raised corners follow the first grid face's map, and no
// grid face is written.
TEST(InnerShapeUvRepair, AnExtrudedFaceContinuesTheGridsMapping)
{
    InnerShape mesh;
    buildMappedGrid(mesh);
    Face* top = mesh.faces[3];
    Array<Vertex*> base;
    top->appendCornerVertices(base);
    Array<Face*> changed;
    changed.append(top);
    Array<Vertex*> raised;
    for (Vertex* vertex : base)
        raised.append(addVertex(mesh, vertex->x, vertex->y, 1));
    for (int i = 0; i < 4; ++i) {
        top->corners[i].vertex = raised[i];
        top->corners[i].edge = nullptr;
        setUvw(top->corners[i], 0, 0, 0);
    }
    for (int i = 0; i < 4; ++i) {
        const int next = (i + 1) % 4;
        Face* side = ObjectPool<Face>::create(base[i], base[next], raised[next], raised[i]);
        mesh.addFace(side);
        changed.append(side);
    }
    mesh.buildEdgesFromFaces();
    const float firstFaceBefore = mesh.faces[0]->corners[2].u;

    mesh.repairCornerUvs(changed);

    for (int s = 1; s <= 4; ++s) {
        const Face* side = changed[s];
        expectUvw(side->corners[0], side->corners[0].vertex->x / 2, side->corners[0].vertex->y / 2, 0);
        expectUvw(side->corners[1], side->corners[1].vertex->x / 2, side->corners[1].vertex->y / 2, 0);
    }
    // Grid face 0 maps position (x, y, z) to (x / 2, y / 2, z / 2).
    for (const FaceCorner& corner : top->corners)
        expectUvw(corner, corner.vertex->x / 2, corner.vertex->y / 2, 0.5f);
    EXPECT_EQ(mesh.faces[0]->corners[2].u, firstFaceBefore);
}
