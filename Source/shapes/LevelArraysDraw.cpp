// Drawing, picking and highlighting a level held as arrays: whole, or the
// children of one base element, each under what its base element decides.
#include "shapes/LevelArraysDraw.h"

#include "core/DrawMaterial.h"
#include "core/ElementHighlight.h"
#include "core/InnerShape.h"
#include "core/MaterialQuadRun.h"
#include "shapes/LevelArrays.h"

#include <GL/gl.h>

#include <algorithm>

namespace {

// What uvOf points to when the level holds no coordinates for a corner. It has static storage
// because callers get a pointer, and two entries because glTexCoord2fv reads two.
const float kNoUv[2] = { 0, 0 };

// Per slot, whether a hidden base element hides it; left empty when the
// base hides nothing of the kind, so that a level with nothing hidden
// costs no pass over its slots.
template <class Element, class ChildrenOf>
void markChildrenOfHidden(
    const Array<Element*>& baseList, int mapped, int slots, ChildrenOf childrenOf, Array<unsigned char>& marks)
{
    // Bounded by both the level's map and the base's list, which may differ in length.
    for (int b = 0; b < std::min(mapped, baseList.count); ++b) {
        if (!baseList[b]->isHidden())
            continue;
        // The first hidden element allocates and clears the marks; until then the array stays
        // empty, which isMarked reads as nothing hidden.
        if (marks.isEmpty()) {
            marks.resize(slots);
            std::fill(marks.begin(), marks.end(), 0);
        }
        // The fill has no bounds check of its own: childrenOf must answer a run that lies within
        // slots, or an empty one, which fills nothing.
        const auto run = childrenOf(b);
        std::fill_n(marks.begin() + run.first, run.count, 1);
    }
}

bool isMarked(const Array<unsigned char>& marks, int slot)
{
    return !marks.isEmpty() && marks[slot] != 0;
}

} // namespace

// Keeps references only, so the level and the base must outlive this object. The level number must
// be at least 1, because faceChildren shifts by 2 * (level - 1).
LevelArraysDraw::LevelArraysDraw(const LevelArrays& levelArrays, const InnerShape& baseMesh, int levelNumber)
    : arrays(levelArrays)
    , base(baseMesh)
    , level(levelNumber)
{
}

LevelArraysDraw::Run LevelArraysDraw::faceChildren(int baseFace) const
{
    if (baseFace < 0 || baseFace >= arrays.baseFaceCount)
        return {};
    const int first = arrays.faceFirstChild[baseFace];
    // A base face with n corners has n children at level 1, and each further level multiplies them
    // by four, hence two bits of shift per level. A triangle at level 2 has 3 << 2 = 12, a quad at
    // level 3 has 4 << 4 = 64.
    const int count = arrays.faceCornerCount[baseFace] << (2 * (level - 1));
    // A run that would pass the end of the level is dropped whole, not shortened, so callers can
    // index every slot of a run they get.
    if (first < 0 || count <= 0 || first + count > arrays.faceCount)
        return {};
    return { first, count };
}

LevelArraysDraw::Run LevelArraysDraw::edgeChildren(int baseEdge) const
{
    if (baseEdge < 0 || baseEdge >= arrays.baseEdgeCount)
        return {};
    const int first = arrays.edgeFirstChild[baseEdge];
    // Each level halves the edges of the one below: 2 children at level 1, 8 at level 3.
    const int count = 1 << level;
    if (first < 0 || first + count > arrays.edgeCount)
        return {};
    return { first, count };
}

LevelArraysDraw::Run LevelArraysDraw::counterpartRun(int baseVertex) const
{
    if (baseVertex < 0 || baseVertex >= arrays.baseVertexCount)
        return {};
    const int slot = arrays.vertexCounterpart[baseVertex];
    if (slot < 0 || slot >= arrays.vertexCount)
        return {};
    // Given as a run of one so that markChildrenOfHidden can treat vertices and edges alike.
    return { slot, 1 };
}

Face* LevelArraysDraw::baseFaceOf(int face) const
{
    // Negative for a freed face; an index past the base's list means its base face is gone. Both
    // answer null, so callers test one thing.
    const int b = arrays.faceBase[face];
    return b >= 0 && b < base.faces.count ? base.faces[b] : nullptr;
}

bool LevelArraysDraw::isBaseFaceHidden(int baseFace) const
{
    // An index outside the base counts as not hidden here, whereas isFaceShown treats a face
    // without a base face as not shown.
    return base.faces.isValidIndex(baseFace) && base.faces[baseFace]->isHidden();
}

bool LevelArraysDraw::isFaceShown(int face) const
{
    const Face* parent = baseFaceOf(face);
    return parent && !parent->isHidden();
}

const float* LevelArraysDraw::position(int vertex) const
{
    // The address of x stands for three floats in a row, so a LevelPoint must keep x, y and z
    // adjacent and in that order.
    return &arrays.positions[vertex].x;
}

const float* LevelArraysDraw::uvOf(int face, int corner) const
{
    // Four entries per face: corner 2 of face 5 is at 22. Widening before the multiplication keeps
    // a large face number from overflowing int.
    const size_t at = 4 * size_t(face) + corner;
    // The size test also covers a level without texture coordinates, whose array is empty.
    return at < arrays.cornerUvs.size() ? &arrays.cornerUvs[at].x : kNoUv;
}

int LevelArraysDraw::partnerOf(const ScratchBuffer<int>& mirror, int slot, int slotCount)
{
    // Some levels hold no mirror array, or one shorter than their slots, so the slot is checked
    // before the read. A partner past the level is turned into -1, and callers need only test for
    // a negative.
    const int partner = size_t(slot) < mirror.size() ? mirror[slot] : -1;
    return partner < slotCount ? partner : -1;
}

int LevelArraysDraw::endOf(int edge, int end) const
{
    return arrays.edgeVertices[2 * size_t(edge) + end];
}

void LevelArraysDraw::sendEdge(int edge) const
{
    glVertex3fv(position(endOf(edge, 0)));
    glVertex3fv(position(endOf(edge, 1)));
}

void LevelArraysDraw::sendFlatFace(int face) const
{
    // Sent once per face: OpenGL keeps the current normal for the four vertices that follow.
    glNormal3fv(&arrays.faceNormals[face].x);
    for (int k = 0; k < 4; ++k)
        sendFlatCorner(face, k);
}

void LevelArraysDraw::sendFlatCorner(int face, int corner) const
{
    glTexCoord2fv(uvOf(face, corner));
    glVertex3fv(position(arrays.faceVertices[4 * size_t(face) + corner]));
}

void LevelArraysDraw::sendSmoothCorner(int face, int corner) const
{
    const int vertex = arrays.faceVertices[4 * size_t(face) + corner];
    // Texture coordinate and normal must come before the position, since glVertex emits the vertex
    // with whatever is current at that moment.
    glTexCoord2fv(uvOf(face, corner));
    glNormal3fv(&arrays.normals[vertex].x);
    glVertex3fv(position(vertex));
}

void LevelArraysDraw::sendPositions(int face) const
{
    for (int k = 0; k < 4; ++k)
        glVertex3fv(position(arrays.faceVertices[4 * size_t(face) + k]));
}

void LevelArraysDraw::drawFlatAlone(int face) const
{
    if (!isFaceShown(face))
        return;
    glBegin(GL_QUADS);
    sendFlatFace(face);
    glEnd();
}

// Sibling faces come in fours; corner 2 of each is the corner it shares
// with their parent quad, so the four corner 2s draw the parent at this
// level's positions.
void LevelArraysDraw::drawFaces(bool smooth, bool grouped) const
{
    if (arrays.faceCount == 0)
        return;
    glShadeModel(smooth ? GL_SMOOTH : GL_FLAT);
    MaterialQuadRun run(base.showsTexture());
    if (!grouped) {
        for (int face = 0; face < arrays.faceCount; ++face) {
            Face* parent = baseFaceOf(face);
            if (!parent)
                continue;
            run.useMaterialOf(*parent);
            if (parent->isHidden())
                continue;
            if (smooth) {
                for (int k = 0; k < 4; ++k)
                    sendSmoothCorner(face, k);
            } else {
                sendFlatFace(face);
            }
        }
        return;
    }
    // Stops where fewer than four faces remain: with 10 faces, first takes 0 and 4, and faces 8
    // and 9 are left out.
    for (int first = 0; first < arrays.faceCount - 3; first += 4) {
        Face* parent = baseFaceOf(first);
        if (!parent)
            continue;
        run.useMaterialOf(*parent);
        // Only the first face decides material and hiding, while the other three are tested for
        // being freed, because a corner of each is about to be read.
        if (parent->isHidden() || !baseFaceOf(first + 1) || !baseFaceOf(first + 2) || !baseFaceOf(first + 3))
            continue;
        if (!smooth)
            glNormal3fv(&arrays.faceNormals[first].x);
        for (int face = first; face < first + 4; ++face)
            smooth ? sendSmoothCorner(face, 2) : sendFlatCorner(face, 2);
    }
}

// The runs of consecutive base faces follow each other in a level built
// afresh, so they merge into one stretch; hidden runs and the runs a patch
// moved break it.
void LevelArraysDraw::drawVisibleStretches() const
{
    // The corner slots double as the index list. They are stored as int but never negative for a
    // live face, so reading them as GL_UNSIGNED_INT gives the same values.
    const unsigned* corners = reinterpret_cast<const unsigned*>(arrays.faceVertices.data());
    auto draw = [corners](Run stretch) {
        if (stretch.count > 0)
            glDrawElements(GL_QUADS, 4 * stretch.count, GL_UNSIGNED_INT, corners + 4 * size_t(stretch.first));
    };
    // Starts empty at slot 0, so a first run at slot 0 simply extends it; any other first run
    // makes draw skip the empty stretch.
    Run stretch;
    for (int b = 0; b < arrays.baseFaceCount; ++b) {
        const Run run = faceChildren(b);
        if (run.count == 0 || isBaseFaceHidden(b))
            continue;
        // Skipped runs leave a gap in the slots, which is enough to break the stretch. With
        // visible runs at 0, 16 and 48 of 16 faces each, and a hidden one at 32, the calls cover
        // faces 0 to 31 and 48 to 63.
        if (run.first == stretch.first + stretch.count) {
            stretch.count += run.count;
            continue;
        }
        draw(stretch);
        stretch = run;
    }
    // The loop draws a stretch only when the next one begins, so the last is still pending here.
    draw(stretch);
}

void LevelArraysDraw::drawFastSmooth() const
{
    applyMaterial(defaultFaceMaterial());
    glShadeModel(GL_SMOOTH);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    // Stride 0 tells OpenGL the points are tightly packed, so LevelPoint can hold nothing but its
    // three floats. The same goes for the normals.
    glVertexPointer(3, GL_FLOAT, 0, arrays.positions.data());
    glNormalPointer(GL_FLOAT, 0, arrays.normals.data());
    drawVisibleStretches();
    // Client state outlasts this call; left enabled, a later array draw could still read this
    // level's memory.
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
}

void LevelArraysDraw::drawInColor(const unsigned char* rgb) const
{
    glShadeModel(GL_FLAT);
    glColor3ubv(rgb);
    glBegin(GL_QUADS);
    for (int face = 0; face < arrays.faceCount; ++face)
        if (isFaceShown(face))
            sendPositions(face);
    glEnd();
}

void LevelArraysDraw::drawEdges() const
{
    if (arrays.edgeCount == 0)
        return;
    Array<unsigned char> hidden;
    // An edge slot does not name its base edge, so hiding is worked out from the base down, once
    // per draw. Inner edges belong to no run and stay unmarked.
    markChildrenOfHidden(
        base.edges, arrays.baseEdgeCount, arrays.edgeCount, [this](int b) { return edgeChildren(b); }, hidden);
    glBegin(GL_LINES);
    for (int edge = 0; edge < arrays.edgeCount; ++edge) {
        // Freed edges keep their slot, and their ends must not be relied on, so the flag is tested
        // before anything is sent.
        if ((arrays.edgeFlags[edge] & LevelArrays::kEdgeDead) || isMarked(hidden, edge))
            continue;
        sendEdge(edge);
    }
    glEnd();
}

void LevelArraysDraw::drawEdgesInColor(const unsigned char* rgb) const
{
    glColor3ubv(rgb);
    drawEdges();
}

void LevelArraysDraw::drawPoints() const
{
    if (arrays.vertexCount == 0)
        return;
    Array<unsigned char> hidden;
    // Only counterparts of base vertices can be marked; points added on edges or inside faces
    // always pass.
    markChildrenOfHidden(
        base.vertices, arrays.baseVertexCount, arrays.vertexCount, [this](int b) { return counterpartRun(b); }, hidden);
    glBegin(GL_POINTS);
    for (int vertex = 0; vertex < arrays.vertexCount; ++vertex)
        if (!(arrays.vertexFlags[vertex] & LevelArrays::kVertexDead) && !isMarked(hidden, vertex))
            glVertex3fv(position(vertex));
    glEnd();
}

void LevelArraysDraw::drawFaceChildrenFlat(int baseFace) const
{
    const Run run = faceChildren(baseFace);
    if (run.count == 0 || isBaseFaceHidden(baseFace))
        return;
    glBegin(GL_QUADS);
    for (int face = run.first; face < run.first + run.count; ++face)
        sendFlatFace(face);
    glEnd();
}

bool LevelArraysDraw::drawFaceChildrenPositions(int baseFace) const
{
    const Run run = faceChildren(baseFace);
    if (run.count == 0)
        return false;
    glBegin(GL_QUADS);
    for (int face = run.first; face < run.first + run.count; ++face)
        sendPositions(face);
    glEnd();
    return true;
}

void LevelArraysDraw::drawFacePositions(int face) const
{
    // The range tests must come first, as isFaceShown reads faceBase at this slot.
    if (face < 0 || face >= arrays.faceCount || !isFaceShown(face))
        return;
    glBegin(GL_POLYGON);
    sendPositions(face);
    glEnd();
}

void LevelArraysDraw::sendEdgeChildren(int baseEdge, bool visibleOnly) const
{
    if (visibleOnly && base.edges.isValidIndex(baseEdge) && base.edges[baseEdge]->isHidden())
        return;
    const Run run = edgeChildren(baseEdge);
    // An unmapped base edge gives an empty run, so the loop sends nothing.
    for (int edge = run.first; edge < run.first + run.count; ++edge)
        sendEdge(edge);
}

const float* LevelArraysDraw::shownPosition(int baseVertex) const
{
    const Run counterpart = counterpartRun(baseVertex);
    // The pointer leads into the level's positions or into the base vertex itself, so it is good
    // only while that storage stays in place.
    return counterpart.count > 0 ? position(counterpart.first) : &base.vertices[baseVertex]->x;
}

void LevelArraysDraw::sendVertexHighlight(int baseVertex, bool symmetry) const
{
    const Run counterpart = counterpartRun(baseVertex);
    // Without a counterpart the highlight falls back to the base vertex and its own partner.
    if (counterpart.count == 0) {
        sendPointWithPartner(*base.vertices[baseVertex], symmetry);
        return;
    }
    glVertex3fv(position(counterpart.first));
    // The partner is a slot of this level, not a base index, so it is looked up in the level's
    // positions.
    const int partner = partnerOf(arrays.vertexMirror, counterpart.first, arrays.vertexCount);
    if (symmetry && partner >= 0)
        glVertex3fv(position(partner));
}

void LevelArraysDraw::sendEdgeChildrenHighlight(int baseEdge, bool symmetry) const
{
    const Run run = edgeChildren(baseEdge);
    for (int edge = run.first; edge < run.first + run.count; ++edge) {
        sendEdge(edge);
        // The mirrored segment is found through the partners of the two ends, not through an edge,
        // so no edge slot is looked up for it.
        const int partnerA = partnerOf(arrays.vertexMirror, endOf(edge, 0), arrays.vertexCount);
        const int partnerB = partnerOf(arrays.vertexMirror, endOf(edge, 1), arrays.vertexCount);
        if (symmetry && partnerA >= 0 && partnerB >= 0) {
            glVertex3fv(position(partnerA));
            glVertex3fv(position(partnerB));
        }
    }
}

void LevelArraysDraw::drawFaceChildrenHighlight(int baseFace, bool symmetry) const
{
    const Run run = faceChildren(baseFace);
    for (int face = run.first; face < run.first + run.count; ++face) {
        // drawFlatAlone tests the partner separately, so a partner under a hidden base face is
        // left out even where the face itself shows. It also opens its own GL_QUADS run, so this
        // must not be called between glBegin and glEnd.
        const int partner = partnerOf(arrays.faceMirror, face, arrays.faceCount);
        if (symmetry && partner >= 0)
            drawFlatAlone(partner);
        drawFlatAlone(face);
    }
}
