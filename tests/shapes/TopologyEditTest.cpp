// Every shape edit closes with the levels a rebuild from its base would give:
// each operation on a small sphere shown at level 2, with symmetry off and on.
#include "core/ObjectPool.h"
#include "shapes/Shape.h"
#include "support/MeshFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

using namespace mesh_fixtures;

namespace {

template <class Element> Element* nearest(const Array<Element*>& list, const Point3D& to, Point3D (*at)(const Element*))
{
    Element* best = nullptr;
    float bestDistance = 0;
    for (Element* element : list) {
        const float distance = at(element).distanceTo(to);
        if (!best || distance < bestDistance) {
            best = element;
            bestDistance = distance;
        }
    }
    return best;
}

Point3D vertexAt(const Vertex* vertex)
{
    return *vertex;
}

Point3D edgeAt(const Edge* edge)
{
    return edge->vertex1->plus(*edge->vertex2).scaled(0.5f);
}

Point3D faceAt(const Face* face)
{
    return face->centroid();
}

// Elements off the mirror plane, so that symmetry has partners to follow.
Vertex* someVertex(Shape& shape)
{
    return nearest(shape.vertices, Point3D(0.7f, 0.5f, 0.5f), vertexAt);
}

Edge* someEdge(Shape& shape)
{
    return nearest(shape.edges, Point3D(0.7f, 0.3f, 0.2f), edgeAt);
}

Face* someFace(Shape& shape)
{
    return nearest(shape.faces, Point3D(0.7f, 0.3f, 0.2f), faceAt);
}

Array<Vertex*> oneVertex(Shape& shape)
{
    Array<Vertex*> list;
    list.append(someVertex(shape));
    return list;
}

Array<Edge*> oneEdge(Shape& shape)
{
    Array<Edge*> list;
    list.append(someEdge(shape));
    return list;
}

// The chosen face and its neighbour across its first side.
Array<Face*> twoFaces(Shape& shape)
{
    Array<Face*> list;
    Face* face = someFace(shape);
    list.append(face);
    for (Face* other : face->corners[0].edge->faces)
        list.appendUnique(other);
    return list;
}

// New vertices for a split: evenly along the edge, or around the face's centre.
Array<Vertex*> pointsAlong(const Edge* edge, int count)
{
    Array<Vertex*> list;
    for (int i = 1; i <= count; ++i) {
        const float t = float(i) / float(count + 1);
        list.append(ObjectPool<Vertex>::create(edge->vertex1->scaled(1 - t).plus(edge->vertex2->scaled(t))));
    }
    return list;
}

Array<Vertex*> pointsInside(const Face* face)
{
    const Point3D centre = face->centroid();
    Array<Vertex*> list;
    for (const FaceCorner& corner : face->corners)
        list.append(ObjectPool<Vertex>::create(centre.plus(vertexAt(corner.vertex).minus(centre).scaled(0.4f))));
    return list;
}

// How near a rebuild the patched levels come. Where an edit opens a border
// (or merges vertices), the patch runs the smooth rules there until the next
// rebuild and says so: writers rebuild such levels before saving.
enum class Patch { Exact, ApproximateUntilRebuild };

struct EditCase {
    const char* name;
    void (*edit)(Shape&);
    Patch patch = Patch::Exact;
    // The vertex bevel derives the base's pairs again at its opened
    // positions, after the levels took theirs.
    bool levelPairsFollow = true;
};

void PrintTo(const EditCase& c, std::ostream* out)
{
    *out << c.name;
}

const EditCase kEdits[] = {
    { "ReverseFewFaces", [](Shape& s) { s.reverseFaces(twoFaces(s)); } },
    { "ReverseMostFaces", [](Shape& s) { s.reverseFaces(Array<Face*>(s.faces)); } },
    { "RemoveDegenerateFaces",
        [](Shape& s) {
            Face* face = someFace(s);
            face->corners.resize(2);
            s.buildEdgesFromFaces();
            s.removeDegenerateFaces();
        } },
    { "DissolveEdges", [](Shape& s) { s.dissolveEdges(oneEdge(s)); } },
    { "MergeComponents", [](Shape& s) { s.mergeComponents(oneEdge(s), Array<Face*>()); },
        Patch::ApproximateUntilRebuild },
    { "ExtrudeFacesTogether", [](Shape& s) { s.extrudeFacesTogether(twoFaces(s)); } },
    { "ExtrudeFacesSeparately", [](Shape& s) { s.extrudeFacesSeparately(twoFaces(s)); } },
    { "ExtrudeEdges",
        [](Shape& s) {
            Array<Edge*> made;
            s.extrudeEdges(oneEdge(s), made);
        },
        Patch::ApproximateUntilRebuild },
    { "Bevel", [](Shape& s) { s.bevel(oneEdge(s), nullptr); } },
    { "Shell", [](Shape& s) { s.shell(nullptr); } },
    { "SplitEdgeWithMirror",
        [](Shape& s) {
            Edge* edge = someEdge(s);
            s.splitEdgeWithMirror(edge, pointsAlong(edge, 2));
        } },
    { "CutWithQuad",
        [](Shape& s) {
            s.cutWithQuad(Point3D(-2, -2, 0.1f), Point3D(2, -2, 0.1f), Point3D(2, 2, 0.1f), Point3D(-2, 2, 0.1f));
        } },
    { "CutHoleInFace",
        [](Shape& s) {
            Face* face = someFace(s);
            s.cutHoleInFace(pointsInside(face), face);
        } },
    { "BreakVertices", [](Shape& s) { s.breakVertices(oneVertex(s)); } },
    { "BreakEdges", [](Shape& s) { s.breakEdges(oneEdge(s)); }, Patch::ApproximateUntilRebuild },
    { "BevelVertices",
        [](Shape& s) {
            Array<VertexSlide> slides;
            s.bevelVertices(oneVertex(s), slides);
        },
        Patch::Exact, false },
    { "CombineShapes",
        [](Shape& s) {
            Shape* other = ObjectPool<Shape>::create();
            buildCube(*other);
            for (Vertex* vertex : other->vertices)
                vertex->setCoordinates(vertex->x * 0.3f + 2, vertex->y * 0.3f, vertex->z * 0.3f);
            Array<InnerShape*> list;
            list.append(other);
            s.combineShapes(list);
            other->recycle();
        } },
    { "UnifyAllNormals",
        [](Shape& s) {
            someFace(s)->reverse();
            s.unifyAllNormals();
        } },
    { "SplitFacesAcross", [](Shape& s) { s.splitFacesAcross(twoFaces(s), nullptr, nullptr); } },
    { "SplitEdgeRing", [](Shape& s) { s.splitEdgeRing(oneEdge(s), nullptr, 2); } },
    { "CutFacesBetweenVertices",
        [](Shape& s) {
            Face* face = someFace(s);
            Array<Vertex*> list;
            list.append(face->corners[0].vertex);
            list.append(face->corners[2].vertex);
            s.cutFacesBetweenVertices(list);
        } },
    { "SpinEdges", [](Shape& s) { s.spinEdges(someEdge(s), true); } },
};

// What a level shows; a patch and a fresh build list its vertices in
// different orders and sum their stencils a few ulps apart.
struct LevelsSeen {
    int top = 0;
    std::vector<std::vector<Point3D>> positions;
    std::vector<int> liveFaces;
    std::vector<int> pairedVertices;
};

LevelsSeen levelsOf(const Shape& shape)
{
    LevelsSeen seen;
    seen.top = shape.topLevel();
    for (int level = 1; level <= shape.topLevel(); ++level) {
        const LevelView view = shape.levelView(level);
        std::vector<Point3D> positions;
        for (int v = 0; v < view.vertexCount(); ++v)
            if (!view.isDeadVertex(v))
                positions.push_back(view.position(v));
        seen.positions.push_back(positions);
        int faces = 0;
        for (int f = 0; f < view.faceCount(); ++f)
            faces += view.isDeadFace(f) ? 0 : 1;
        seen.liveFaces.push_back(faces);
        int paired = 0;
        for (int v = 0; v < view.vertexCount(); ++v)
            paired += !view.isDeadVertex(v) && view.vertexMirror(v) >= 0 ? 1 : 0;
        seen.pairedVertices.push_back(paired);
    }
    return seen;
}

// The largest distance from a point of one list to the nearest of the other.
float farthestApart(const std::vector<Point3D>& a, const std::vector<Point3D>& b)
{
    float farthest = 0;
    for (const Point3D& p : a) {
        float nearest = -1;
        for (const Point3D& q : b)
            if (nearest < 0 || p.distanceTo(q) < nearest)
                nearest = p.distanceTo(q);
        farthest = std::max(farthest, nearest < 0 ? 1e9f : nearest);
    }
    return farthest;
}

class TopologyEditLevels : public ::testing::TestWithParam<std::tuple<EditCase, bool>> {};

TEST_P(TopologyEditLevels, MatchARebuildAfterTheEdit)
{
    const EditCase& c = std::get<0>(GetParam());
    const bool symmetric = std::get<1>(GetParam());
    Shape shape;
    buildSphere(shape, 4, 8);
    if (symmetric) {
        const Point3D origin(0, 0, 0), normal(1, 0, 0);
        shape.setSymmetryOn(true);
        shape.rebuildMirrorPairs(&origin, &normal, nullptr, InnerShape::kMirrorTolerance);
    }
    shape.setLevel(2);
    ASSERT_EQ(shape.currentLevel(), 2);

    c.edit(shape);
    const LevelsSeen edited = levelsOf(shape);
    const bool flagged = shape.levels.isOutOfDate();
    shape.rebuildLevels();
    const LevelsSeen rebuilt = levelsOf(shape);

    ASSERT_EQ(edited.top, rebuilt.top);
    for (int level = 1; level <= rebuilt.top; ++level) {
        SCOPED_TRACE(level);
        const std::vector<Point3D>& got = edited.positions[level - 1];
        const std::vector<Point3D>& fresh = rebuilt.positions[level - 1];
        EXPECT_EQ(got.size(), fresh.size());
        if (c.patch == Patch::Exact) {
            EXPECT_LT(farthestApart(got, fresh), 1e-4f);
            EXPECT_LT(farthestApart(fresh, got), 1e-4f);
        } else {
            EXPECT_TRUE(flagged);
        }
        EXPECT_EQ(edited.liveFaces[level - 1], rebuilt.liveFaces[level - 1]);
        // Without symmetry a patch may keep pairs a rebuild drops unasked.
        if (symmetric && c.levelPairsFollow) {
            EXPECT_EQ(edited.pairedVertices[level - 1], rebuilt.pairedVertices[level - 1]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryShapeEdit, TopologyEditLevels, ::testing::Combine(::testing::ValuesIn(kEdits), ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<EditCase, bool>>& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Symmetric" : "Plain");
    });

} // namespace
