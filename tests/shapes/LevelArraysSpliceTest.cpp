// A part of the base refined on its own and spliced into array levels
// whose runs of its faces were freed, against the same levels built afresh
// from the edited base, slot by slot once the slots are matched.
#include "shapes/LevelArrays.h"
#include "shapes/Shape.h"
#include "support/LevelSlotMatch.h"
#include "support/MeshFixtures.h"
#include "support/ShapeLevelsAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

using namespace level_slot_match;
using namespace mesh_fixtures;

namespace {

// Takes the children of a few base faces out of two array levels, refines those faces alone from
// the edited base and splices them back in. Level 1 is spliced first, because the slots it returns
// tell level 2 where its stencils point. A splice may number slots differently from a build of the
// whole base, so matchSlots() pairs them through the children of each base face before anything is
// compared. Vertices the splice did not take must keep the sources of their old rows. A second
// test spoils the placement in several ways and expects nothing to be taken.
void buildBentGrid(InnerShape& mesh)
{
    mesh_fixtures::buildBentGrid(mesh, 4, 0.1f);
}

// None splices the same faces back unchanged, MoveCorner alters positions but no connections, and
// RotateCorners alters the corner order but no positions.
enum class Edit { None, MoveCorner, RotateCorners };

// Only the first face of the list is edited; any others are freed and spliced back with the corner
// order they had.
void edit(Shape& shape, const std::vector<int>& changed, Edit how)
{
    Face& face = *shape.faces[changed[0]];
    if (how == Edit::MoveCorner) {
        face.corners[0].vertex->x += 0.25f;
        face.corners[0].vertex->z -= 0.5f;
    } else if (how == Edit::RotateCorners) {
        // Corners a, b, c, d become b, c, d, a. Each corner moves as a whole, so it keeps its
        // vertex and edge together, but the children of the face now start at another corner.
        std::rotate(face.corners.begin(), face.corners.begin() + 1, face.corners.end());
    }
}

// The numbers in changed are positions in shape.faces. The sphere with a triangle and a quad
// covers runs of different lengths within one splice.
const struct {
    const char* name;
    void (*build)(InnerShape&);
    std::vector<int> changed;
    Edit edit;
} kCases[] = {
    { "grid, inner face kept", buildBentGrid, { 5 }, Edit::None },
    { "grid, inner face moved", buildBentGrid, { 5 }, Edit::MoveCorner },
    { "grid, corner and border faces rotated", buildBentGrid, { 0, 1 }, Edit::RotateCorners },
    { "grid, two faces apart moved", buildBentGrid, { 0, 10 }, Edit::MoveCorner },
    { "sphere, triangle and quad moved", [](InnerShape& mesh) { buildSphere(mesh, 4, 6); }, { 0, 6 },
        Edit::MoveCorner },
    { "sphere, quad rotated", [](InnerShape& mesh) { buildSphere(mesh, 4, 6); }, { 8 }, Edit::RotateCorners },
    { "cube, face rotated", [](InnerShape& mesh) { buildCube(mesh); }, { 2 }, Edit::RotateCorners },
};

// The changed faces as a part of the base, which keeps owning its elements.
struct Part {
    // Holds borrowed pointers to the shape's own elements, so the shape has to outlive the part.
    InnerShape mesh;
    // Its base lists run parallel to the mesh: entry i of baseVertices is the position in the
    // shape of mesh.vertices[i], and likewise for edges and faces. The seam list instead holds
    // positions within the part.
    PartPlacement placement;

    // Must run after the edit, since part elements are numbered in the order in which the faces'
    // corners first reach them.
    Part(Shape& shape, const std::vector<int>& changed)
    {
        const auto vertexSlots = slotsOf(shape.vertices);
        const auto edgeSlots = slotsOf(shape.edges);
        const auto faceSlots = slotsOf(shape.faces);
        std::unordered_map<const Edge*, int> partEdges;
        std::unordered_map<const Vertex*, int> partVertices;
        for (int b : changed) {
            Face* face = shape.faces[b];
            mesh.faces.append(face);
            placement.baseFaces.append(b);
            for (const FaceCorner& corner : face->corners) {
                // The count before the append is the index the vertex is about to get. A vertex
                // shared by two changed faces fails the second emplace and so is listed once.
                if (partVertices.emplace(corner.vertex, mesh.vertices.count).second) {
                    mesh.vertices.append(corner.vertex);
                    placement.baseVertices.append(vertexSlots.at(corner.vertex));
                }
                // An edge met again through a second changed face is skipped whole, so it is
                // tested for being a seam just once.
                if (!partEdges.emplace(corner.edge, mesh.edges.count).second)
                    continue;
                mesh.edges.append(corner.edge);
                placement.baseEdges.append(edgeSlots.at(corner.edge));
                // A seam has at least one face outside the changed ones. An edge between two
                // changed faces is none, and neither is a border edge whose only face is changed.
                // The break keeps an edge with several outside faces from being listed twice.
                for (const Face* other : corner.edge->faces)
                    if (std::find(changed.begin(), changed.end(), faceSlots.at(other)) == changed.end()) {
                        placement.seamEdges.append(mesh.edges.count - 1);
                        break;
                    }
            }
        }
    }
    // The lists are emptied before the mesh member is destroyed, so it cannot take the shape's
    // elements with it.
    ~Part()
    {
        mesh.vertices.clear();
        mesh.edges.clear();
        mesh.faces.clear();
    }
};

// runScale is the number of children per base corner: 1 on level 1 and 4 on level 2, where each
// quad has been split again. A quad thus frees 4 and then 16 faces, a triangle 3 and then 12.
void freeRuns(LevelArrays& level, const std::vector<int>& changed, int runScale)
{
    for (int b : changed) {
        const int first = level.firstChildFace(b);
        const int count = level.baseFaceCornerCount(b) * runScale;
        Array<int> around;
        // Passes every other live face as a neighbour, near or far. Runs freed in an earlier round
        // are dead by now and left out.
        for (int face = 0; face < level.faceSlotCount(); ++face)
            if ((face < first || face >= first + count) && !level.isDeadFace(face))
                around.append(face);
        level.freeFaceRun(first, count, around, Array<int>());
    }
}

// Per slot of the spliced level, the fresh level's slot, found through
// each base face's run of children.
SlotMatch matchSlots(const LevelArrays& spliced, const LevelArrays& fresh, int runScale)
{
    // All slots start at -1, which stays on those that no child face reaches.
    SlotMatch m { std::vector<int>(size_t(spliced.vertexSlotCount()), -1),
        std::vector<int>(size_t(spliced.edgeSlotCount()), -1), std::vector<int>(size_t(spliced.faceSlotCount()), -1) };
    EXPECT_EQ(spliced.mappedBaseFaceCount(), fresh.mappedBaseFaceCount());
    for (int b = 0; b < fresh.mappedBaseFaceCount(); ++b) {
        EXPECT_EQ(spliced.baseFaceCornerCount(b), fresh.baseFaceCornerCount(b));
        for (int i = 0; i < fresh.baseFaceCornerCount(b) * runScale; ++i) {
            // Child i of a base face is taken to be the same child on both sides, so a splice that
            // kept the faces but changed their order within the run shows up as a mismatch.
            const int s = spliced.firstChildFace(b) + i, f = fresh.firstChildFace(b) + i;
            match(m.faces, s, f);
            EXPECT_EQ(spliced.baseFaceOf(s), b);
            for (int k = 0; k < 4; ++k) {
                match(m.vertices, spliced.faceVertex(s, k), fresh.faceVertex(f, k));
                match(m.edges, spliced.faceEdge(s, k), fresh.faceEdge(f, k));
            }
        }
    }
    expectBijective(m.vertices, fresh.vertexSlotCount());
    expectBijective(m.edges, fresh.edgeSlotCount());
    expectBijective(m.faces, fresh.faceSlotCount());
    // Unreached and dead must mean the same: a live slot without a partner was leaked, and a dead
    // one with a partner is still in use.
    for (int v = 0; v < spliced.vertexSlotCount(); ++v)
        EXPECT_EQ(m.vertices[size_t(v)] < 0, (spliced.vertexFlagsOf(v) & LevelArrays::kVertexDead) != 0) << v;
    for (int e = 0; e < spliced.edgeSlotCount(); ++e)
        EXPECT_EQ(m.edges[size_t(e)] < 0, (spliced.edgeFlagsOf(e) & LevelArrays::kEdgeDead) != 0) << e;
    return m;
}

// A splice adds its faces to a seam edge after the ones that stayed, so the order around an edge
// can differ from a fresh build: 9, 3 against 3, 9. Sorting after the translation leaves only
// membership to compare.
std::vector<int> sortedFaces(const LevelArrays& level, int edge, const std::vector<int>* map)
{
    std::vector<int> faces;
    level.forEachFaceOf(edge, [&](int face) { faces.push_back(map ? (*map)[size_t(face)] : face); });
    std::sort(faces.begin(), faces.end());
    return faces;
}

// One spliced level against the fresh one: the spliced vertices' rows and
// flags, level 1's spliced positions, and all topology and maps.
void expectSameLevel(const LevelArrays& spliced, const LevelArrays& fresh, const SlotMatch& m,
    const std::vector<int>* belowMap, const std::vector<bool>& splicedVertex, bool comparePositions)
{
    // Masks out the other flags, so only these four decide whether two vertices are alike.
    const uint8_t flagMask = LevelArrays::kVertexBorder | LevelArrays::kVertexCrease | LevelArrays::kVertexPoint
        | LevelArrays::kVertexParent;
    for (int v = 0; v < spliced.vertexSlotCount(); ++v) {
        const int f = m.vertices[size_t(v)];
        if (f < 0)
            continue;
        SCOPED_TRACE("vertex " + std::to_string(v));
        EXPECT_EQ(spliced.vertexFlagsOf(v) & flagMask, fresh.vertexFlagsOf(f) & flagMask);
        // The vertices left over still have their old rows, which expectRowsKept() looks at
        // instead.
        if (!splicedVertex[size_t(v)])
            continue;
        // The sources of a row are slots of the level below. belowMap turns those of the spliced
        // side into the fresh numbering; on level 1 they are base vertices, which both sides
        // number alike, so it is null there.
        expectSameWeights(weightsOf(spliced.stencilRows(), v, belowMap), weightsOf(fresh.stencilRows(), f, nullptr));
        if (comparePositions) {
            EXPECT_NEAR(spliced.position(v).x, fresh.position(f).x, 1e-6);
            EXPECT_NEAR(spliced.position(v).y, fresh.position(f).y, 1e-6);
            EXPECT_NEAR(spliced.position(v).z, fresh.position(f).z, 1e-6);
        }
    }
    for (int e = 0; e < spliced.edgeSlotCount(); ++e) {
        const int f = m.edges[size_t(e)];
        if (f < 0)
            continue;
        SCOPED_TRACE("edge " + std::to_string(e));
        for (int k = 0; k < 2; ++k)
            EXPECT_EQ(m.vertices[size_t(spliced.edgeVertex(e, k))], fresh.edgeVertex(f, k));
        EXPECT_EQ(sortedFaces(spliced, e, &m.faces), sortedFaces(fresh, f, nullptr));
        EXPECT_EQ(spliced.edgeFlagsOf(e) & LevelArrays::kEdgeBorder, fresh.edgeFlagsOf(f) & LevelArrays::kEdgeBorder);
    }
    // These loops run over the whole base, so map entries of elements outside the part are checked
    // along with the spliced ones.
    for (int b = 0; b < fresh.mappedBaseEdgeCount(); ++b)
        EXPECT_EQ(m.edges[size_t(spliced.firstChildEdge(b))], fresh.firstChildEdge(b)) << "base edge " << b;
    for (int b = 0; b < fresh.mappedBaseVertexCount(); ++b)
        EXPECT_EQ(m.vertices[size_t(spliced.counterpartOf(b))], fresh.counterpartOf(b)) << "base vertex " << b;
}

// The slots the part took of its own: all it was given but the ends of the
// seams' children, which stay the level's.
std::vector<bool> splicedVertices(const LevelArrays& level, const Array<int>& slots, const PartPlacement& placement)
{
    std::vector<bool> spliced(size_t(level.vertexSlotCount()), false);
    for (int slot : slots)
        spliced[size_t(slot)] = true;
    // A base edge has 2 children on level 1 and 4 on level 2, so placement.level must be set to
    // the level passed in.
    const int children = 1 << placement.level;
    // Seams are numbered within the part, and baseEdges turns them into base edges. For one quad
    // with four seams, level 1 gets 9 slots and gives up the 8 around its rim, leaving the face
    // point; level 2 gets 25 and gives up 16.
    for (int e : placement.seamEdges)
        for (int c = 0; c < children; ++c)
            for (int k = 0; k < 2; ++k)
                spliced[size_t(level.edgeVertex(level.firstChildEdge(placement.baseEdges[e]) + c, k))] = false;
    return spliced;
}

// Copies the rows out, because the scratch array is used again for each vertex and the level is
// about to change.
std::vector<std::vector<StencilTerm>> keptRows(const LevelArrays& level)
{
    std::vector<std::vector<StencilTerm>> rows(size_t(level.vertexSlotCount()));
    Array<StencilTerm> terms;
    for (int v = 0; v < level.vertexSlotCount(); ++v) {
        terms.resize(0);
        level.stencilRows().stencilOf(v, terms);
        rows[size_t(v)].assign(terms.begin(), terms.end());
    }
    return rows;
}

void expectRowsKept(
    const LevelArrays& level, const std::vector<std::vector<StencilTerm>>& before, const std::vector<bool>& spliced)
{
    Array<StencilTerm> terms;
    // Runs to the old slot count, so slots the splice appended are not looked at. Slots that were
    // dead before and taken again are skipped as spliced.
    for (size_t v = 0; v < before.size(); ++v) {
        if (spliced[v] || (level.vertexFlagsOf(int(v)) & LevelArrays::kVertexDead))
            continue;
        terms.resize(0);
        level.stencilRows().stencilOf(int(v), terms);
        ASSERT_EQ(size_t(terms.count), before[v].size()) << "vertex " << v;
        // Compares the number of terms and their sources in order, not the weights.
        for (int t = 0; t < terms.count; ++t)
            EXPECT_EQ(terms[t].source, before[v][size_t(t)].source) << "vertex " << v;
    }
}

} // namespace

TEST(LevelArraysSplice, SplicedPartMatchesAFreshBuild)
{
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Shape shape;
        c.build(shape);
        levelsOf(shape).levelUp();
        LevelArrays level1, level2;
        ASSERT_TRUE(level1.refineFrom(shape));
        level2.refineFrom(level1);
        // Both levels are freed by the maps of the unedited base, and the rows are saved after
        // that but before the splice, so they show what has to survive.
        freeRuns(level1, c.changed, 1);
        freeRuns(level2, c.changed, 4);
        const auto rows1 = keptRows(level1), rows2 = keptRows(level2);
        edit(shape, c.changed, c.edit);

        Part part(shape, c.changed);
        LevelArrays part1, part2;
        ASSERT_TRUE(part1.refinePartFrom(part.mesh));
        part2.refineFrom(part1);
        PartPlacement& placement = part.placement;
        // For level 1 the level below is the base itself, so the part's vertices lead straight to
        // their base positions.
        placement.belowSlots = &placement.baseVertices;
        // Entry i is the slot that vertex i of the part has in level1, whether newly taken or
        // shared along a seam.
        const Array<int> slots1 = level1.splice(part1, placement);
        ASSERT_EQ(slots1.count, part1.vertexSlotCount());
        placement.level = 2;
        // Level 2's stencils draw on level 1, so its sources are translated through the slots just
        // returned. placement keeps only a pointer, so slots1 has to live until the second splice
        // is done.
        placement.belowSlots = &slots1;
        const Array<int> slots2 = level2.splice(part2, placement);
        ASSERT_EQ(slots2.count, part2.vertexSlotCount());

        LevelArrays fresh1, fresh2;
        ASSERT_TRUE(fresh1.refineFrom(shape));
        fresh2.refineFrom(fresh1);
        const SlotMatch m1 = matchSlots(level1, fresh1, 1);
        const SlotMatch m2 = matchSlots(level2, fresh2, 4);
        // The level was left at 2 by the second splice, and splicedVertices() derives the number
        // of seam children from it.
        placement.level = 1;
        const std::vector<bool> spliced1 = splicedVertices(level1, slots1, placement);
        placement.level = 2;
        const std::vector<bool> spliced2 = splicedVertices(level2, slots2, placement);
        {
            SCOPED_TRACE("level 1");
            expectSameLevel(level1, fresh1, m1, nullptr, spliced1, true);
            expectRowsKept(level1, rows1, spliced1);
        }
        {
            SCOPED_TRACE("level 2");
            // m1.vertices is passed because the rows of level 2 name level 1 slots, which the
            // splice and the fresh build number differently.
            expectSameLevel(level2, fresh2, m2, &m1.vertices, spliced2, false);
            expectRowsKept(level2, rows2, spliced2);
        }
    }
}

// A placement that leads outside the part or the level's maps is refused
// before anything is taken.
TEST(LevelArraysSplice, RefusesAPlacementOutsideTheMaps)
{
    Shape shape;
    buildBentGrid(shape);
    levelsOf(shape).levelUp();
    LevelArrays level;
    ASSERT_TRUE(level.refineFrom(shape));
    // Freed beforehand so that there are slots to reuse, which a splice that fails halfway could
    // already have taken.
    freeRuns(level, { 5 }, 1);
    Part part(shape, { 5 });
    LevelArrays part1;
    ASSERT_TRUE(part1.refinePartFrom(part.mesh));
    const int vertices = level.vertexSlotCount(), edges = level.edgeSlotCount(), faces = level.faceSlotCount();
    const int freeVertices = level.freeVertexCount();

    // Each entry breaks one thing. The grid has base faces 0 to 15, so 16 is the first past the
    // maps, and the single quad has edges 0 to 3, so a seam numbered 4 lies outside the part.
    const struct {
        const char* name;
        void (*spoil)(PartPlacement&);
    } kSpoiled[] = {
        { "no level below", [](PartPlacement& p) { p.belowSlots = nullptr; } },
        { "base face past the maps", [](PartPlacement& p) { p.baseFaces[0] = 16; } },
        { "base vertex missing", [](PartPlacement& p) { p.baseVertices.resize(p.baseVertices.count - 1); } },
        { "seam past the part", [](PartPlacement& p) { p.seamEdges.append(4); } },
        { "level below too short",
            [](PartPlacement& p) {
                // Static because the placement keeps the pointer after this lambda has returned.
                static const Array<int> kNone;
                p.belowSlots = &kNone;
            } },
        { "level 0", [](PartPlacement& p) { p.level = 0; } },
    };
    for (const auto& spoiled : kSpoiled) {
        SCOPED_TRACE(spoiled.name);
        // Starts from a fresh copy with a valid belowSlots, so the spoiled entry is the only
        // reason left to refuse.
        PartPlacement placement = part.placement;
        placement.belowSlots = &part.placement.baseVertices;
        spoiled.spoil(placement);
        EXPECT_TRUE(level.splice(part1, placement).isEmpty());
        EXPECT_EQ(level.vertexSlotCount(), vertices);
        EXPECT_EQ(level.edgeSlotCount(), edges);
        EXPECT_EQ(level.faceSlotCount(), faces);
        // Taking a freed slot would not change the slot counts above, only this number.
        EXPECT_EQ(level.freeVertexCount(), freeVertices);
    }
}
