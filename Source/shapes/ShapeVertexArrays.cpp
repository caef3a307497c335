// The vertex-array caches of heavy quad levels: filling them after normal
// updates, rewriting the slots of moved vertices, and drawing from them.
#include "shapes/Shape.h"

#include "core/DrawMaterial.h"
#include "core/Face.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>

namespace {

// Makes room for exactly needed items when that reaches twice the storage,
// so a level that grew a little keeps its buffer; a shrinking level keeps it too.
template <class T> void prepareCache(Array<T>& cache, int needed)
{
    if (needed >= 2 * cache.capacity)
        cache.reserve(needed);
    else
        cache.ensureCapacity(needed);
    cache.count = needed;
}

void writeVertexSlot(float* positions, float* normals, int slot, const Vertex& vertex)
{
    float* position = positions + 3 * slot;
    position[0] = vertex.x;
    position[1] = vertex.y;
    position[2] = vertex.z;
    float* normal = normals + 3 * slot;
    normal[0] = vertex.normal[0];
    normal[1] = vertex.normal[1];
    normal[2] = vertex.normal[2];
}

// The slot a vertex was given by the last fill, when the level still holds it there.
int cacheSlotOf(const InnerShape& mesh, const Vertex* vertex)
{
    if (mesh.vertices.isValidIndex(vertex->index) && mesh.vertices[vertex->index] == vertex)
        return vertex->index;
    return -1;
}

bool cachesMatch(const InnerShape& mesh, const Array<float>& positions, const Array<float>& normals,
                 const Array<uint32_t>& quads)
{
    return positions.count == 3 * mesh.vertices.count && normals.count == positions.count
        && quads.count == 4 * mesh.faces.count;
}

// A level's elements lie scattered over its pools, so the fill is bound by
// memory latency: each face, its corner list and its corner vertices are
// fetched a few faces before they are read, in that order.
constexpr int kPrefetchAhead = 32;

void prefetchQuadCorners(Face* const* faces, int count, int f)
{
    if (f + kPrefetchAhead < count)
        __builtin_prefetch(faces[f + kPrefetchAhead]);
    if (f + kPrefetchAhead / 2 < count)
        __builtin_prefetch(faces[f + kPrefetchAhead / 2]->corners.items);
    if (f + kPrefetchAhead / 4 < count) {
        const Face* face = faces[f + kPrefetchAhead / 4];
        for (int k = 0; k < face->corners.count && k < 4; ++k)
            __builtin_prefetch(&face->corners.items[k].vertex->number);
    }
}

// Drops the quads at the given rows (rising) and closes up the rest in order.
bool closeUpRows(Array<uint32_t>& quads, const Array<int>& rows)
{
    int write = rows.isEmpty() ? quads.count / 4 : rows[0];
    for (int i = 0; i < rows.count; ++i) {
        const int from = rows[i] + 1;
        const int to = i + 1 < rows.count ? rows[i + 1] : quads.count / 4;
        if (from > to || rows[i] >= quads.count / 4)
            return false;
        std::memmove(quads.items + 4 * write, quads.items + 4 * from, sizeof(uint32_t) * 4 * size_t(to - from));
        write += to - from;
    }
    quads.count = 4 * write;
    return true;
}

// Every index from kept on is a vertex that moved to tailSlot[index - kept];
// false when one left instead (no remaining quad should name it).
bool remapMovedVertices(Array<uint32_t>& quads, int kept, const Array<int>& tailSlot)
{
    const uint32_t first = uint32_t(kept);
    bool sound = true;
    // Moved vertices are few: each block is first scanned for its highest
    // index (a loop the compiler vectorises) and rewritten only when needed.
    constexpr int kBlock = 64;
    for (int start = 0; start < quads.count; start += kBlock) {
        uint32_t* block = quads.items + start;
        const int length = std::min(kBlock, quads.count - start);
        uint32_t highest = 0;
        for (int k = 0; k < length; ++k)
            highest = std::max(highest, block[k]);
        if (highest < first)
            continue;
        for (int k = 0; k < length; ++k) {
            if (block[k] < first)
                continue;
            const uint32_t offset = block[k] - first;
            const int moved = offset < uint32_t(tailSlot.count) ? tailSlot[int(offset)] : -1;
            sound = sound && moved >= 0;
            block[k] = uint32_t(moved);
        }
    }
    return sound;
}

} // namespace

bool Shape::usesVertexArrays() const
{
    return effectiveShadingMode() == kShadeFastSmooth && currentLevel() > 0 && currentLevelMesh()->isAllQuads();
}

void Shape::updateVertexArrays()
{
    if (!usesVertexArrays())
        return;
    const InnerShape& mesh = *currentLevelMesh();
    prepareCache(arrayPositions, 3 * mesh.vertices.count);
    prepareCache(arrayNormals, 3 * mesh.vertices.count);
    Vertex* const* vertices = mesh.vertices.items;
    const int vertexCount = mesh.vertices.count;
    for (int slot = 0; slot < vertexCount; ++slot) {
        if (slot + kPrefetchAhead < vertexCount)
            __builtin_prefetch(vertices[slot + kPrefetchAhead], 1);
        Vertex* vertex = vertices[slot];
        vertex->number = slot;
        vertex->index = slot;
        writeVertexSlot(arrayPositions.items, arrayNormals.items, slot, *vertex);
    }
    prepareCache(arrayQuads, 4 * mesh.faces.count);
    uint32_t* quad = arrayQuads.items;
    Face* const* faces = mesh.faces.items;
    const int faceCount = mesh.faces.count;
    for (int f = 0; f < faceCount; ++f) {
        prefetchQuadCorners(faces, faceCount, f);
        const Face* face = faces[f];
        // A level flagged all quads holds nothing else; should a face say
        // otherwise, the caches are left unusable and drawing goes face by face.
        if (face->corners.count != 4) {
            arrayQuads.count = 0;
            return;
        }
        for (const FaceCorner& corner : face->corners)
            *quad++ = static_cast<uint32_t>(corner.vertex->number);
    }
}

void Shape::refreshVertexArrays(const Array<Vertex*>& levelVertices)
{
    if (!usesVertexArrays())
        return;
    const InnerShape& mesh = *currentLevelMesh();
    if (!cachesMatch(mesh, arrayPositions, arrayNormals, arrayQuads)) {
        updateVertexArrays();
        return;
    }
    for (const Vertex* vertex : levelVertices) {
        const int slot = cacheSlotOf(mesh, vertex);
        if (slot < 0) {
            updateVertexArrays();
            return;
        }
        writeVertexSlot(arrayPositions.items, arrayNormals.items, slot, *vertex);
    }
}

// The rows of the faces that stayed close up, and every index of a vertex
// that moved into a hole is rewritten; the rest is written from the level.
void Shape::followLevelReorder(const LevelReorder& reorder, const Array<Vertex*>& levelVertices)
{
    if (!usesVertexArrays())
        return;
    const InnerShape& mesh = *currentLevelMesh();
    const int kept = reorder.keptVertices;
    const bool heldLevel = arrayPositions.count == 3 * reorder.vertexCountBefore
        && arrayNormals.count == arrayPositions.count && arrayQuads.count == 4 * reorder.faceCountBefore
        && kept <= mesh.vertices.count && reorder.formerTail.count == reorder.vertexCountBefore - kept;
    if (!heldLevel) {
        updateVertexArrays();
        return;
    }
    Array<int> tailSlot(reorder.formerTail.count);
    for (const Vertex* vertex : reorder.formerTail) {
        const int slot = cacheSlotOf(mesh, vertex);
        tailSlot.append(slot < kept ? slot : -1);
    }
    if (!closeUpRows(arrayQuads, reorder.removedFaces) || !remapMovedVertices(arrayQuads, kept, tailSlot)) {
        updateVertexArrays();
        return;
    }
    for (int f = arrayQuads.count / 4; f < mesh.faces.count; ++f) {
        const Face* face = mesh.faces[f];
        arrayQuads.ensureCapacity(arrayQuads.count + 4);
        for (const FaceCorner& corner : face->corners) {
            const int slot = cacheSlotOf(mesh, corner.vertex);
            if (face->corners.count != 4 || slot < 0) {
                updateVertexArrays();
                return;
            }
            arrayQuads.items[arrayQuads.count++] = uint32_t(slot);
        }
    }
    for (Array<float>* cache : { &arrayPositions, &arrayNormals }) {
        cache->ensureCapacity(3 * mesh.vertices.count);
        cache->count = 3 * mesh.vertices.count;
    }
    if (!cachesMatch(mesh, arrayPositions, arrayNormals, arrayQuads)) {
        updateVertexArrays();
        return;
    }
    auto rewrite = [this](Vertex* vertex) {
        vertex->number = vertex->index;
        writeVertexSlot(arrayPositions.items, arrayNormals.items, vertex->index, *vertex);
    };
    for (int i = 0; i < reorder.formerTail.count; ++i)
        if (tailSlot[i] >= 0)
            rewrite(mesh.vertices[tailSlot[i]]);
    for (int slot = kept; slot < mesh.vertices.count; ++slot)
        rewrite(mesh.vertices[slot]);
    refreshVertexArrays(levelVertices);
}

void Shape::drawVertexArrays() const
{
    const InnerShape& mesh = *currentLevelMesh();
    if (mesh.isHidden())
        return;
    applyMaterial(defaultFaceMaterial());
    glShadeModel(GL_SMOOTH);
    // Stale caches (another mode or level since the last fill) would index
    // past the arrays; such a level is drawn face by face instead.
    if (currentLevel() > 0 && mesh.isAllQuads() && !mesh.faces.isEmpty()
        && cachesMatch(mesh, arrayPositions, arrayNormals, arrayQuads)) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, arrayPositions.items);
        glNormalPointer(GL_FLOAT, 0, arrayNormals.items);
        glDrawElements(GL_QUADS, arrayQuads.count, GL_UNSIGNED_INT, arrayQuads.items);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        return;
    }
    useSmoothTessellatorCallbacks();
    for (const Face* face : mesh.faces)
        face->drawSmooth();
}
