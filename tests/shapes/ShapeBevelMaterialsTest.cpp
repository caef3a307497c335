// The faces every kind of bevel makes keep the look of the faces they come
// from: their material, and at each corner the texture coordinates of the
// corner it was made from.
#include "scene/Material.h"
#include "shapes/Shape.h"
#include "support/MeshFixtures.h"
#include "tools/ManipulationContext.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One continuous mapping over the whole cube, so that the coordinates a
// corner should have follow from where its vertex stands.
Point3D mappedAt(const Point3D& p)
{
    return Point3D(0.3f * p.x + 0.1f * p.z + 0.5f, 0.3f * p.y - 0.2f * p.z + 0.5f, 0);
}

void paintCube(Shape& cube, Material* material)
{
    for (Face* face : cube.faces) {
        face->material = material;
        for (FaceCorner& corner : face->corners) {
            const Point3D uv = mappedAt(*corner.vertex);
            corner.u = uv.x;
            corner.v = uv.y;
        }
    }
}

Array<Edge*> sidesOfFirstFace(const Shape& cube)
{
    Array<Edge*> sides;
    for (const FaceCorner& corner : cube.faces[0]->corners)
        sides.append(corner.edge);
    return sides;
}

struct BevelKind {
    const char* name;
    std::function<void(Shape&, ManipulationContext&, DroppedElements&)> run;
};

// Every corner's coordinates are the mapping's at its vertex.
void expectMapped(const Shape& cube, const char* when)
{
    for (const Face* face : cube.faces) {
        for (const FaceCorner& corner : face->corners) {
            const Point3D uv = mappedAt(*corner.vertex);
            EXPECT_NEAR(corner.u, uv.x, 1e-5f) << when;
            EXPECT_NEAR(corner.v, uv.y, 1e-5f) << when;
        }
    }
}

void bevelEdges(Shape& cube, const Array<Edge*>& edges, ManipulationContext& context, DroppedElements& dropped)
{
    ASSERT_TRUE(cube.bevel(edges, &context, &dropped));
}

} // namespace

TEST(ShapeBevelMaterials, NewFacesTakeTheMaterialAndTheCoordinatesOfTheCornersTheyAreMadeFrom)
{
    const BevelKind kinds[] = {
        { "one edge",
            [](Shape& cube, ManipulationContext& context, DroppedElements& dropped) {
                Array<Edge*> edges;
                edges.append(cube.edges[0]);
                bevelEdges(cube, edges, context, dropped);
            } },
        { "the sides of a face",
            [](Shape& cube, ManipulationContext& context, DroppedElements& dropped) {
                bevelEdges(cube, sidesOfFirstFace(cube), context, dropped);
            } },
        { "every edge (the object)",
            [](Shape& cube, ManipulationContext& context, DroppedElements& dropped) {
                Array<Edge*> edges;
                for (Edge* edge : cube.edges)
                    edges.append(edge);
                bevelEdges(cube, edges, context, dropped);
            } },
        { "one vertex",
            [](Shape& cube, ManipulationContext&, DroppedElements& dropped) {
                Array<Vertex*> vertices;
                vertices.append(cube.vertices[0]);
                Array<VertexSlide> slides;
                cube.bevelVertices(vertices, slides, &dropped);
                ASSERT_EQ(slides.count, 3);
            } },
    };
    for (const BevelKind& kind : kinds) {
        Material orange(1.0f, 0.5f, 0.0f, 1.0f);
        Shape cube;
        mesh_fixtures::buildCube(cube);
        paintCube(cube, &orange);
        const Array<Face*> before = cube.faces;
        ManipulationContext context;
        DroppedElements dropped;
        kind.run(cube, context, dropped);

        int made = 0;
        for (Face* face : cube.faces) {
            const bool isNew = !before.contains(face);
            made += isNew ? 1 : 0;
            EXPECT_EQ(face->material, &orange) << kind.name << (isNew ? ": a new face" : ": an old face");
            for (const FaceCorner& corner : face->corners) {
                const Point3D uv = mappedAt(*corner.vertex);
                EXPECT_NEAR(corner.u, uv.x, 1e-5f) << kind.name << (isNew ? ": a new face" : ": an old face");
                EXPECT_NEAR(corner.v, uv.y, 1e-5f) << kind.name << (isNew ? ": a new face" : ": an old face");
            }
        }
        EXPECT_GT(made, 0) << kind.name;
        for (Geometry* element : dropped)
            element->recycle();
    }
}

// Each side face of a bevelled box face keeps only its two far corners
// shared with an unchanged face; the faces the drag moves still follow the
// one mapping, as their corners slide within their own planes.
TEST(ShapeBevelMaterials, AFaceSidesBevelKeepsTheMappingThroughTheDrag)
{
    Material orange(1.0f, 0.5f, 0.0f, 1.0f);
    Shape cube;
    mesh_fixtures::buildCube(cube);
    paintCube(cube, &orange);
    ManipulationContext context;
    DroppedElements dropped;
    bevelEdges(cube, sidesOfFirstFace(cube), context, dropped);
    for (const float amount : { 0.1f, 0.3f, 0.05f }) {
        context.moveByAmount(amount);
        expectMapped(cube, amount == 0.1f ? "at 0.1" : amount == 0.3f ? "at 0.3" : "back at 0.05");
    }
    for (Geometry* element : dropped)
        element->recycle();
}
