// Deleting the diagonals of a face with holes, cut into triangles, gives the
// face back: its outline stays outer and its normal keeps its way, however
// small the holes and however far the face lies from the origin.
#include "core/InnerShape.h"
#include "core/ObjectPool.h"
#include "support/ElementLists.h"
#include "support/MeshFixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

using namespace mesh_fixtures;

namespace {

struct Placement {
    double size; // the face's width
    double distance; // from the origin, in face widths
};

// Sizes from 0.005 to 100, each 0, 1, 100 and 10,000 widths from the origin.
std::vector<Placement> placements()
{
    std::vector<Placement> all;
    for (double size : { 0.005, 1.0, 100.0 })
        for (double distance : { 0.0, 1.0, 100.0, 1e4 })
            all.push_back({ size, distance });
    return all;
}

// A point of the plane z = 0 of a face of that placement, given in face
// widths from its centre; the centre lies off every axis.
Point3D placed(const Placement& where, double x, double y)
{
    const double offset = where.distance * where.size;
    return Point3D(float(offset * 0.8 + x * where.size), float(-offset * 0.6 + y * where.size), float(offset * 0.3));
}

std::set<const Vertex*> outlineOf(const Face& face)
{
    std::set<const Vertex*> outline;
    for (const FaceCorner& corner : face.corners)
        outline.insert(corner.vertex);
    return outline;
}

// Whether the only face left has the given outline, one hole per given
// hole and a normal along +z.
void expectWhole(InnerShape& mesh, const std::set<const Vertex*>& outline, int holes)
{
    ASSERT_EQ(mesh.faces.count, 1);
    Face& face = *mesh.faces[0];
    EXPECT_TRUE(outlineOf(face) == outline) << "the outline is a hole";
    EXPECT_EQ(face.holes.count, holes);
    face.updateNormal();
    EXPECT_GT(face.normal.z, 0.99f) << "the normal turned";
}

// A hole corner B on the line from the outline's corner Q to P, with the
// sliver triangle Q B P among the triangles: when the loop round the hole
// closes at the side Q B, the outline's part has B on its side P Q, so no
// point test can tell which part holds the other. Corners in 1/4 widths;
// the hole is 1 % of the face.
TEST(InnerShapeDeleteMerge, AHoleCornerOnTheOutlinesSideStaysOnTheHole)
{
    enum { O0, Q, O1, O2, P, O3, B, H1, H2 };
    const double corners[9][2] = { { 0, 0 }, { 2, 0 }, { 4, 0 }, { 4, 4 }, { 2, 4 }, { 0, 4 }, { 2, 1 }, { 2.4, 1 },
        { 2.4, 1.8 } };
    const std::array<int, 3> triangles[] = { { O0, Q, P }, { O0, P, O3 }, { Q, O1, H1 }, { Q, H1, B }, { O1, O2, H1 },
        { H1, O2, H2 }, { H2, O2, P }, { B, H2, P }, { Q, B, P } };
    // The sliver's merge first, so that the side Q B is met from Q; the
    // loop round the hole closes at Q B.
    const std::array<int, 2> diagonals[]
        = { { B, P }, { H2, P }, { O2, H2 }, { O2, H1 }, { O1, H1 }, { Q, H1 }, { Q, B }, { P, Q }, { O0, P } };
    for (const Placement& where : placements()) {
        SCOPED_TRACE(testing::Message() << "size " << where.size << ", " << where.distance << " widths out");
        InnerShape mesh;
        for (const auto& corner : corners)
            mesh.addVertex(ObjectPool<Vertex>::create(placed(where, corner[0] / 4 - 0.5, corner[1] / 4 - 0.5)));
        for (const auto& t : triangles)
            addFace(mesh, { t[0], t[1], t[2] });
        mesh.buildEdgesFromFaces();
        Array<Edge*> list;
        for (const auto& d : diagonals)
            list.append(mesh.findEdge(mesh.vertices[d[0]], mesh.vertices[d[1]]));
        const std::set<const Vertex*> outline { mesh.vertices[O0], mesh.vertices[Q], mesh.vertices[O1],
            mesh.vertices[O2], mesh.vertices[P], mesh.vertices[O3] };
        mesh.deleteEdges(list);
        expectWhole(mesh, outline, 1);
    }
}

// Numbers in [0, 1) from a fixed sequence, the same on every platform.
class Sequence {
public:
    double next()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(state >> 11) / double(1ULL << 53);
    }

private:
    uint64_t state = 1;
};

// An outline of 6 to 10 corners round the centre, and holes of 0.2 to 2 %
// of the face's width, apart from each other, in its middle.
Face* addHoledFace(InnerShape& mesh, const Placement& where, Sequence& random, int holes)
{
    auto corner = [&](double x, double y) {
        Vertex* vertex = ObjectPool<Vertex>::create(placed(where, x, y));
        mesh.addVertex(vertex);
        return vertex;
    };
    auto ring = [&](double x, double y, double radius, int count, bool clockwise) {
        Array<Vertex*> loop;
        for (int i = 0; i < count; ++i) {
            const double angle = 6.283185307179586 * (i + 0.3 * random.next()) / count;
            loop.append(corner(x + radius * std::cos(angle), y + radius * std::sin(angle) * (clockwise ? -1 : 1)));
        }
        return loop;
    };
    Face* face = ObjectPool<Face>::create(ring(0, 0, 0.5, 6 + int(random.next() * 5), false));
    std::vector<std::array<double, 2>> centres;
    while (int(centres.size()) < holes) {
        const double radius = 0.001 + 0.009 * random.next();
        const double x = 0.4 * random.next() - 0.2;
        const double y = 0.4 * random.next() - 0.2;
        bool apart = true;
        for (const auto& c : centres)
            apart = apart && std::hypot(c[0] - x, c[1] - y) > 0.05;
        if (!apart)
            continue;
        centres.push_back({ x, y });
        face->holes.append(Face(ring(x, y, radius, 3 + int(random.next() * 2), true)));
    }
    mesh.addFace(face);
    return face;
}

// The face's triangles in a mesh of their own over copies of its corners,
// with the sides that are no side of the face in the order the triangles
// name them, as a file's reader meets them.
void triangulateApart(const InnerShape& source, InnerShape& mesh, Array<Edge*>& diagonals)
{
    const Face& face = *source.faces[0];
    std::set<std::pair<const Vertex*, const Vertex*>> sides;
    auto addSides = [&sides](const Face& loop) {
        for (int k = 0; k < loop.corners.count; ++k) {
            const Vertex* a = loop.corners[k].vertex;
            const Vertex* b = loop.corners[(k + 1) % loop.corners.count].vertex;
            sides.insert({ std::min(a, b), std::max(a, b) });
        }
    };
    addSides(face);
    for (const Face& hole : face.holes)
        addSides(hole);
    for (int i = 0; i < source.vertices.count; ++i) {
        source.vertices[i]->number = i;
        mesh.addVertex(ObjectPool<Vertex>::create(Point3D(*source.vertices[i])));
    }
    Array<int> triangles;
    face.triangulate(triangles);
    for (int t = 0; t + 2 < triangles.count; t += 3)
        addFace(mesh, { triangles[t], triangles[t + 1], triangles[t + 2] });
    mesh.buildEdgesFromFaces();
    for (const Face* triangle : mesh.faces)
        for (int k = 0; k < 3; ++k) {
            Edge* edge = triangle->corners[k].edge;
            const Vertex* a = source.vertices[mesh.vertices.indexOf(edge->vertex1)];
            const Vertex* b = source.vertices[mesh.vertices.indexOf(edge->vertex2)];
            if (!sides.count({ std::min(a, b), std::max(a, b) }) && diagonals.indexOf(edge) < 0)
                diagonals.append(edge);
        }
}

TEST(InnerShapeDeleteMerge, FacesWithSmallHolesComeBackWholeAtAnySizeAndDistance)
{
    Sequence random;
    for (const Placement& where : placements())
        for (int holes = 1; holes <= 5; ++holes) {
            SCOPED_TRACE(testing::Message()
                << "size " << where.size << ", " << where.distance << " widths out, " << holes << " holes");
            InnerShape source;
            addHoledFace(source, where, random, holes);
            InnerShape mesh;
            Array<Edge*> diagonals;
            triangulateApart(source, mesh, diagonals);
            std::set<const Vertex*> outline;
            for (const FaceCorner& corner : source.faces[0]->corners)
                outline.insert(mesh.vertices[corner.vertex->number]);
            mesh.deleteEdges(diagonals);
            expectWhole(mesh, outline, holes);
        }
}

} // namespace
