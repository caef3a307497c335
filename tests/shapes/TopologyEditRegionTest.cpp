// An edit that names its region closes by renewing that region alone: the
// normals of the base and of the shown level, the indices and the hidden
// flags must be to the bit what a whole pass over the mesh then gives.
// Deleting faces or vertices in place must leave the mesh a pass over the
// whole of it leaves.
#include "core/ElementMembers.h"
#include "core/FillHoles.h"
#include "core/ObjectPool.h"
#include "core/TopologyEdit.h"
#include "shapes/Shape.h"
#include "shapes/ShapeFaceLookup.h"
#include "support/ElementLists.h"
#include "support/MeshFixtures.h"
#include "support/NamedVertexDelete.h"
#include "support/SubdivisionChecks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace mesh_fixtures;

namespace {

constexpr int kSide = 6;

// Base normals, hidden flags and indices, then the shown level's live
// positions and normals.
struct ClosedState {
    std::vector<Point3D> points;
    std::vector<int> numbers;

    bool operator==(const ClosedState& other) const
    {
        if (numbers != other.numbers || points.size() != other.points.size())
            return false;
        for (size_t i = 0; i < points.size(); ++i)
            if (!subdivision_checks::sameBits(points[i], other.points[i]))
                return false;
        return true;
    }
};

ClosedState stateOf(const Shape& shape)
{
    ClosedState state;
    auto add = [&state](const Geometry* element, const Point3D& normal) {
        state.points.push_back(normal);
        state.numbers.insert(state.numbers.end(), { element->index, element->isHidden() });
    };
    for (const Face* face : shape.faces)
        add(face, face->normal);
    for (const Edge* edge : shape.edges)
        add(edge, Point3D());
    for (const Vertex* vertex : shape.vertices)
        add(vertex, vertex->normalVector());
    if (shape.currentLevel() > 0) {
        const LevelView level = shape.levelView(shape.currentLevel());
        for (int f = 0; f < level.faceCount(); ++f)
            if (!level.isDeadFace(f))
                state.points.push_back(level.faceNormal(f));
        for (int v = 0; v < level.vertexCount(); ++v) {
            if (!level.isDeadVertex(v)) {
                state.points.push_back(level.position(v));
                state.points.push_back(level.normal(v));
            }
        }
    }
    return state;
}

Face* faceAt(Shape& shape, int column, int row)
{
    return shape.faces[row * kSide + column];
}

Array<Face*> facesAt(Shape& shape, std::initializer_list<std::pair<int, int>> cells)
{
    Array<Face*> list;
    for (const auto& cell : cells)
        list.append(faceAt(shape, cell.first, cell.second));
    return list;
}

// An edit as editGeometry runs a delete: the region named before it.
void deleteNamed(Shape& shape, const Array<Face*>& faces)
{
    TopologyEdit edit(shape);
    edit.touches(faces);
    shape.deleteFaces(faces);
}

// The hole of a deleted block filled as the Fill Hole command fills it on
// a mesh whose edges stand derived: the hole's sides named before, the new
// face after.
void fillNamed(Shape& shape, const Array<Face*>& block)
{
    Edge* side = block[0]->corners[0].edge;
    deleteNamed(shape, block);
    shape.buildEdgesFromFaces();
    shape.renewNormals();
    Array<Edge*> sides;
    Array<Edge*> listed;
    listed.append(side);
    ASSERT_TRUE(holeSidesInTurn(shape, listed, sides));
    Array<Geometry*> touched;
    for (Edge* edge : sides)
        touched.append(edge);
    TopologyEdit edit(shape);
    shape.keepDerivedEdges();
    edit.touches(touched);
    ASSERT_TRUE(fillHole(shape, side));
    Array<Face*> made;
    made.append(shape.faces.last());
    edit.made(made);
}

Vertex* vertexAt(Shape& shape, int column, int row)
{
    return shape.vertices[row * (kSide + 1) + column];
}

struct RegionCase {
    std::string name;
    std::function<void(Shape&)> edit;
};

std::vector<RegionCase> regionCases()
{
    return {
        { "delete one inner face",
            [](Shape& s) {
                deleteNamed(s, facesAt(s, { { 2, 3 } }));
            } },
        { "delete a block of four",
            [](Shape& s) {
                deleteNamed(s, facesAt(s, { { 2, 2 }, { 3, 2 }, { 2, 3 }, { 3, 3 } }));
            } },
        { "delete two faces apart",
            [](Shape& s) {
                deleteNamed(s, facesAt(s, { { 1, 1 }, { 4, 4 } }));
            } },
        { "delete a border face",
            [](Shape& s) {
                deleteNamed(s, facesAt(s, { { 3, 0 } }));
            } },
        { "delete a corner face",
            [](Shape& s) {
                deleteNamed(s, facesAt(s, { { 0, 0 } }));
            } },
        { "delete an edge",
            [](Shape& s) {
                Edge* edge = faceAt(s, 2, 2)->corners[1].edge;
                Array<Geometry*> touched;
                touched.append(edge);
                TopologyEdit edit(s);
                edit.touches(touched);
                Array<Edge*> list;
                list.append(edge);
                s.deleteEdges(list);
            } },
        { "delete an inner vertex",
            [](Shape& s) {
                deleteVerticesNamed(s, listOf({ vertexAt(s, 2, 3) }));
            } },
        { "delete two vertices whose faces share corners",
            [](Shape& s) {
                deleteVerticesNamed(s, listOf({ vertexAt(s, 2, 2), vertexAt(s, 4, 2) }));
            } },
        { "fill the hole of a block of four",
            [](Shape& s) {
                fillNamed(s, facesAt(s, { { 2, 2 }, { 3, 2 }, { 2, 3 }, { 3, 3 } }));
            } },
        { "fill the hole of one face",
            [](Shape& s) {
                fillNamed(s, facesAt(s, { { 1, 2 } }));
            } },
        { "extrude one face",
            [](Shape& s) {
                s.extrudeFacesTogether(facesAt(s, { { 2, 3 } }));
            } },
        { "extrude a pair together",
            [](Shape& s) {
                s.extrudeFacesTogether(facesAt(s, { { 2, 3 }, { 3, 3 } }));
            } },
        { "extrude a pair apart",
            [](Shape& s) {
                s.extrudeFacesSeparately(facesAt(s, { { 2, 3 }, { 3, 3 } }));
            } },
        { "extrude a border face",
            [](Shape& s) {
                s.extrudeFacesTogether(facesAt(s, { { 0, 2 } }));
            } },
        // Two faces left touching at one vertex only: a walk round it from
        // one side never meets the other.
        { "extrude beside faces meeting at a vertex",
            [](Shape& s) {
                const Array<Face*> extruded = facesAt(s, { { 3, 2 } });
                deleteNamed(s, facesAt(s, { { 2, 2 }, { 3, 3 } }));
                s.extrudeFacesTogether(extruded);
            } },
    };
}

// A bent grid (no two normals alike), shaded and shown as asked, with a
// hidden face far from every edit and, where asked, one beside them.
void buildShape(Shape& shape, int mode, int level, bool hiddenBeside)
{
    buildBentGrid(shape, kSide, 0.05f);
    shape.setShadingMode(mode);
    faceAt(shape, 5, 5)->setFlag(kHidden);
    if (hiddenBeside)
        faceAt(shape, 1, 3)->setFlag(kHidden);
    shape.propagateHidden();
    shape.setLevel(level);
    shape.renewNormals();
}

TEST(TopologyEditRegionTest, RegionClosesAsAWholePassWould)
{
    for (const RegionCase& edit : regionCases()) {
        for (int mode : { kShadeFlat, kShadeSmooth }) {
            for (int level : { 0, 1 }) {
                for (bool hiddenBeside : { false, true }) {
                    SCOPED_TRACE(edit.name + (mode == kShadeFlat ? ", flat" : ", smooth") + ", level "
                        + std::to_string(level) + (hiddenBeside ? ", hidden beside" : ""));
                    Shape shape;
                    buildShape(shape, mode, level, hiddenBeside);
                    edit.edit(shape);
                    ASSERT_EQ(shape.currentLevel(), level);
                    const ClosedState closed = stateOf(shape);
                    shape.InnerShape::renumberElements();
                    shape.propagateHidden();
                    shape.renewNormals();
                    EXPECT_TRUE(closed == stateOf(shape));
                }
            }
        }
    }
}

// What the mesh and the dropped list hold, element by element.
std::vector<int> structureOf(const Shape& shape, const DroppedElements& dropped)
{
    std::vector<int> out;
    for (const Face* face : shape.faces) {
        out.push_back(face->index);
        for (const FaceCorner& corner : face->corners)
            out.insert(out.end(), { corner.vertex->index, corner.edge ? corner.edge->index : -1 });
    }
    for (const Edge* edge : shape.edges) {
        out.insert(out.end(), { edge->index, edge->vertex1->index, edge->vertex2->index, edge->hasFlag(kBorder) });
        for (const Face* face : edge->faces)
            out.push_back(face->index);
    }
    for (const Vertex* vertex : shape.vertices)
        out.insert(out.end(), { vertex->index, int(vertex->x * 16), int(vertex->y * 16) });
    for (const Geometry* element : dropped)
        out.push_back(int(element->elementType()));
    return out;
}

TEST(TopologyEditRegionTest, DeletingInPlaceLeavesWhatAWholePassLeaves)
{
    const std::vector<std::vector<std::pair<int, int>>> cases = {
        { { 2, 3 } },
        { { 1, 1 }, { 4, 4 }, { 1, 1 } },
        { { 3, 0 } },
        { { 3, 0 }, { 3, 1 } },
        { { 0, 0 } },
        { { 2, 2 }, { 3, 2 }, { 2, 3 }, { 3, 3 } },
    };
    for (const auto& cells : cases) {
        SCOPED_TRACE(testing::PrintToString(cells));
        Shape inPlace;
        Shape whole;
        Shape other;
        buildBentGrid(inPlace, kSide, 0.05f);
        buildBentGrid(whole, kSide, 0.05f);
        buildGrid(other, 1);
        Array<Face*> listed;
        Array<Face*> listedWithForeign;
        for (const auto& cell : cells) {
            listed.append(faceAt(inPlace, cell.first, cell.second));
            listedWithForeign.append(faceAt(whole, cell.first, cell.second));
        }
        // A face of another mesh in the list sends the delete over the
        // whole mesh.
        listedWithForeign.append(other.faces[0]);
        DroppedElements inPlaceDropped;
        DroppedElements wholeDropped;
        inPlace.deleteFaces(listed, &inPlaceDropped);
        whole.deleteFaces(listedWithForeign, &wholeDropped);
        EXPECT_EQ(structureOf(inPlace, inPlaceDropped), structureOf(whole, wholeDropped));
        for (DroppedElements* dropped : { &inPlaceDropped, &wholeDropped })
            for (Geometry* element : *dropped)
                element->recycle();
    }
}

// Which vertices go in place, and that those leave what the pass over the
// whole mesh leaves; a face far from them keeps its mark, as nothing of the
// in-place route reaches it.
TEST(TopologyEditRegionTest, DeletingVerticesInPlaceLeavesWhatAWholePassLeaves)
{
    struct Case {
        std::vector<std::pair<int, int>> points;
        bool inPlace;
    };
    const Case cases[] = {
        { { { 2, 3 } }, true },
        { { { 1, 1 }, { 4, 4 }, { 1, 1 } }, true },
        { { { 2, 2 }, { 4, 2 } }, true },
        // Sharing a face, on the border, at a corner (two edges: dissolved).
        { { { 2, 2 }, { 3, 2 } }, false },
        { { { 3, 0 } }, false },
        { { { 0, 0 } }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.points));
        Shape inPlace;
        Shape whole;
        buildBentGrid(inPlace, kSide, 0.05f);
        buildBentGrid(whole, kSide, 0.05f);
        Array<Vertex*> listed;
        Array<Vertex*> listedInWhole;
        for (const auto& point : c.points) {
            listed.append(vertexAt(inPlace, point.first, point.second));
            listedInWhole.append(vertexAt(whole, point.first, point.second));
        }
        ShapeFaceLookup around(inPlace);
        Array<Face*> fans;
        EXPECT_EQ(inPlace.canDeleteVerticesInPlace(listed, around, fans), c.inPlace);
        constexpr int kUntouched = 77;
        Face* far = faceAt(inPlace, kSide - 1, kSide - 1);
        far->number = kUntouched;
        DroppedElements inPlaceDropped;
        DroppedElements wholeDropped;
        inPlace.deleteVertices(listed, &inPlaceDropped, &around);
        whole.deleteVertices(listedInWhole, &wholeDropped);
        EXPECT_EQ(structureOf(inPlace, inPlaceDropped), structureOf(whole, wholeDropped));
        if (c.inPlace) {
            EXPECT_EQ(far->number, kUntouched);
        }
        for (DroppedElements* dropped : { &inPlaceDropped, &wholeDropped })
            for (Geometry* element : *dropped)
                element->recycle();
    }
}

// Round a sphere's pole the fan is of triangles, closed, and its merged
// face is the whole cap.
TEST(TopologyEditRegionTest, APoleOfTrianglesGoesInPlaceAsAWholePassTakesIt)
{
    Shape inPlace;
    Shape whole;
    buildSphere(inPlace, 4, 8);
    buildSphere(whole, 4, 8);
    ShapeFaceLookup around(inPlace);
    Array<Face*> fans;
    ASSERT_TRUE(inPlace.canDeleteVerticesInPlace(listOf({ inPlace.vertices[0] }), around, fans));
    EXPECT_EQ(fans.count, 8);
    DroppedElements inPlaceDropped;
    DroppedElements wholeDropped;
    inPlace.deleteVertices(listOf({ inPlace.vertices[0] }), &inPlaceDropped, &around);
    whole.deleteVertices(listOf({ whole.vertices[0] }), &wholeDropped);
    EXPECT_EQ(structureOf(inPlace, inPlaceDropped), structureOf(whole, wholeDropped));
    for (DroppedElements* dropped : { &inPlaceDropped, &wholeDropped })
        for (Geometry* element : *dropped)
            element->recycle();
}

} // namespace
