// Classifying the input of a refinement step, and gathering a level held
// as arrays.
#include "shapes/RefinementInput.h"
#include "shapes/LevelArraysAccess.h"

#include "shapes/MappedTables.h"

namespace refinement {

using namespace mapped_tables;

// Zeros are required here, not just room: addEdge and addCorner only increment the counts, and
// addEdge reports a border vertex only while its entry is still false.
void Input::beginVertices(int count)
{
    vertexCount = count;
    zeroMapped(creaseEdges, count);
    zeroMapped(borderVertices, count);
    zeroMapped(valence, count);
    zeroMapped(sharpEdges, count);
    zeroMapped(cornerUses, count);
}

void Input::beginEdges(int count)
{
    edgeCount = count;
    sizeMapped(edgeRefs, count);
}

void Input::beginFaces(int count, int cornerCapacity)
{
    faceCount = count;
    // The extra entry holds the end of the last face's corners, so that face f always spans
    // entries f to f + 1; finish writes it.
    sizeMapped(faceCornerStart, count + 1);
    reserveMapped(cornerRefs, cornerCapacity);
}

void Input::finish()
{
    cornerTotal = cornerRefs.count;
    faceCornerStart[faceCount] = cornerTotal;
    sizeMapped(rules, vertexCount);
    sizeMapped(sharpVertices, vertexCount);
    // Needs the totals of every edge, since one more crease or border edge at a vertex can change
    // its rule.
    for (int i = 0; i < vertexCount; ++i) {
        const crease_rules::VertexClass kind
            = crease_rules::classifyVertex({ valence[i], creaseEdges[i], sharpEdges[i], borderVertices[i] });
        sharpVertices[i] = kind.sharp;
        rules[i] = kind.rule;
    }
    // Only addEdge and the loop above read these two, so they go before the neighbourhood tables
    // take their room.
    creaseEdges.clear();
    borderVertices.clear();
    gatherVertexNeighbourhoods();
}

// Per input vertex, its faces (one entry per corner, in face order) and
// its edges (one entry per end, in edge order), so that each vertex
// point's row is written whole and in one place.
void Input::gatherVertexNeighbourhoods()
{
    sizeMapped(faceStart, vertexCount + 1);
    sizeMapped(neighbourStart, vertexCount + 1);
    faceStart[0] = 0;
    neighbourStart[0] = 0;
    for (int i = 0; i < vertexCount; ++i) {
        // Running sums: corner uses of 4, 3 and 5 give starts 0, 4, 7 and 12, so vertex 1 owns
        // entries 4 to 6.
        faceStart[i + 1] = faceStart[i] + cornerUses[i];
        neighbourStart[i + 1] = neighbourStart[i] + valence[i];
    }
    // A copy serves as each vertex's write position, because advancing faceStart itself would lose
    // the starts that neighbourhoodOf reads.
    Array<int> filled(faceStart);
    sizeMapped(vertexFaces, faceStart[vertexCount]);
    for (int f = 0; f < faceCount; ++f)
        for (int c = faceCornerStart[f]; c < faceCornerStart[f + 1]; ++c)
            vertexFaces[filled[cornerRefs[c].vertex]++] = f;
    filled = neighbourStart;
    sizeMapped(neighbours, neighbourStart[vertexCount]);
    // addEdge raised valence once per end, so the two writes per edge fill each vertex's range
    // exactly.
    for (const EdgeRef& edge : edgeRefs) {
        const bool sharp = edge.crease || edge.border;
        neighbours[filled[edge.vertex1]++] = Neighbour { edge.vertex2, sharp };
        neighbours[filled[edge.vertex2]++] = Neighbour { edge.vertex1, sharp };
    }
}

// The faces and corners go on to the quads, the edges to the child edges;
// the rest is freed before those are made, which lowers the step's peak.
void Input::releasePointTables()
{
    // From here on neighbourhoodOf can't be called, nor faceCountOf and forEachFaceOf where
    // ownEdgeFaces is set.
    for (Array<int>* table :
        { &ownFaceStart, &ownFaces, &valence, &sharpEdges, &cornerUses, &faceStart, &vertexFaces, &neighbourStart })
        table->clear();
    ownPositions.clear();
    // May point into ownPositions, which was just cleared.
    positions = nullptr;
    sharpVertices.clear();
    rules.clear();
    neighbours.clear();
}

void gatherFromArrays(LevelArrays& level, Input& input)
{
    input.arrays = &level;
    // Read in place, so the level must outlive the input's use of its positions.
    input.positions = level.positionArray();
    input.beginVertices(level.vertexSlotCount());
    uint8_t* vertexFlags = LevelArraysAccess::vertexFlags(level).data();
    // The callback below only sets bits, so marks left from earlier would otherwise stay; other
    // flags are kept.
    for (int i = 0; i < level.vertexSlotCount(); ++i)
        vertexFlags[i] &= uint8_t(~(LevelArrays::kVertexBorder | LevelArrays::kVertexCrease));
    input.beginEdges(level.edgeSlotCount());
    const int* ends = LevelArraysAccess::edgeVertices(level).data();
    for (int e = 0; e < level.edgeSlotCount(); ++e) {
        uint8_t& flags = LevelArraysAccess::edgeFlags(level)[e];
        const bool border = level.edgeFaceCount(e) <= 1;
        flags = border ? uint8_t(flags | LevelArrays::kEdgeBorder) : uint8_t(flags & ~LevelArrays::kEdgeBorder);
        const EdgeRef ref { ends[2 * e], ends[2 * e + 1], border, (flags & LevelArrays::kEdgeCrease) != 0 };
        input.addEdge(e, ref, [vertexFlags](int vertex, VertexMark mark) {
            vertexFlags[vertex] |= mark == VertexMark::Border ? LevelArrays::kVertexBorder : LevelArrays::kVertexCrease;
        });
    }
    input.beginFaces(level.faceSlotCount(), 4 * level.faceSlotCount());
    const int* corners = LevelArraysAccess::faceVertices(level).data();
    const int* edges = LevelArraysAccess::faceEdges(level).data();
    for (int f = 0; f < level.faceSlotCount(); ++f) {
        input.beginFace(f);
        for (int k = 0; k < 4; ++k) {
            const int vertex = corners[4 * f + k];
            const int next = corners[4 * f + (k + 1) % 4];
            const int edge = edges[4 * f + k];
            // The two bits give the edge's direction along the face: for ends 7 and 3, a corner at
            // 7 followed by 3 sets only the first, the reverse only the second.
            input.addCorner(CornerRef { vertex, unsigned(edge), ends[2 * edge] == vertex, ends[2 * edge] == next });
        }
    }
    input.finish();
}

} // namespace refinement
