// Drawing, picking and highlighting a level, whole or as the children of one
// base element, read through its level view, level 0 being the base mesh in
// place with each base element its own run of one. A child takes its
// material and its hidden bit from its base element: a face is hidden with
// its base face, a child edge with its base edge, a base vertex's
// counterpart with the base vertex; the inner edges and points of a base
// face have no base element and always show. Freed slots draw nothing.
#include "shapes/SubdivisionLevels.h"

#include "core/CoreSettings.h"
#include "core/DrawMaterial.h"
#include "core/ElementHighlight.h"
#include "core/MaterialQuadRun.h"
#include "shapes/Shape.h"

#include <GL/gl.h>

#include <algorithm>

namespace {

// What a face sends for each corner.
enum class Corners { Flat, Smooth, Positions };

// Per slot, whether a hidden base element hides it; left empty when the
// base hides nothing of the kind, so that a level with nothing hidden
// costs no pass over its slots.
template <class Element, class RunOf>
void markChildrenOfHidden(const Array<Element*>& baseList, int slots, RunOf runOf, Array<unsigned char>& marks)
{
    for (int b = 0; b < baseList.count; ++b) {
        if (!baseList[b]->isHidden())
            continue;
        if (marks.isEmpty()) {
            marks.resize(slots);
            std::fill(marks.begin(), marks.end(), 0);
        }
        const LevelRun run = runOf(b);
        if (run.first >= 0 && run.first + run.count <= slots)
            std::fill_n(marks.begin() + run.first, run.count, 1);
    }
}

bool isMarked(const Array<unsigned char>& marks, int slot)
{
    return !marks.isEmpty() && marks[slot] != 0;
}

class LevelDraw {
public:
    LevelDraw(const LevelView& levelView, const InnerShape& baseMesh)
        : view(levelView)
        , pass(levelView.pass())
        , base(baseMesh)
        , tessellateQuads(coreSettings().triangulateQuads)
    {
    }

    void drawFaces(bool smooth, bool grouped) const;
    void drawFastSmooth() const;
    void drawInColor(const unsigned char* rgb) const;
    void drawEdges() const;
    void drawPoints() const;
    void drawFaceChildrenFlat(int baseFace) const;
    bool drawFaceChildrenPositions(int baseFace) const;
    void drawFacePositions(int face) const;
    void sendEdgeChildren(int baseEdge, bool visibleOnly) const;
    void sendVertexHighlight(const Vertex& baseVertex, bool symmetry) const;
    void sendEdgeChildrenHighlight(int baseEdge, bool symmetry) const;
    void drawFaceChildrenHighlight(int baseFace, bool symmetry) const;

private:
    bool isBaseFaceHidden(int baseFace) const
    {
        return base.faces.isValidIndex(baseFace) && base.faces[baseFace]->isHidden();
    }
    bool isFaceShown(int face) const
    {
        const Face* parent = pass.baseFaceOf(face);
        return parent && !parent->isHidden();
    }
    template <Corners kind> void sendCorner(int face, int k) const;
    // Inside the caller's GL_QUADS run: a quad's corners, or a base polygon
    // drawn as the mesh draws it (tessellated where it needs it) with the
    // run closed around it.
    template <Corners kind> void sendFace(int face) const;
    template <Corners kind> static void drawPolygon(const Face& polygon);
    void sendEdge(int edge) const
    {
        glVertex3fv(pass.edgeEndData(edge, 0));
        glVertex3fv(pass.edgeEndData(edge, 1));
    }
    // Each group of four sibling faces as their parent quad.
    void sendParentQuads(MaterialQuadRun& run, bool smooth) const;
    // glDrawElements over each stretch of consecutive visible faces, in
    // base face order, from the arrays the caller enabled.
    void drawVisibleStretches() const;
    // One face flat in a run of its own; nothing when it is not shown.
    void drawFlatAlone(int face) const;

    const LevelView view;
    const LevelPass pass;
    const InnerShape& base;
    const bool tessellateQuads;
};

template <Corners kind> void LevelDraw::sendCorner(int face, int k) const
{
    if (kind != Corners::Positions)
        glTexCoord2fv(pass.cornerUvData(face, k));
    if (kind == Corners::Smooth)
        glNormal3fv(pass.cornerNormalData(face, k));
    glVertex3fv(pass.cornerPositionData(face, k));
}

// Positions alone serve picking, which reaches a hidden face too: its
// outline is sent as it stands, since the mesh's own draws leave it out.
template <Corners kind> void LevelDraw::drawPolygon(const Face& polygon)
{
    if (kind == Corners::Smooth) {
        polygon.drawSmooth();
    } else if (kind == Corners::Flat || !polygon.isHidden()) {
        polygon.drawFlat();
    } else {
        glBegin(GL_POLYGON);
        for (const FaceCorner& corner : polygon.corners)
            glVertex3fv(&corner.vertex->x);
        glEnd();
    }
}

template <Corners kind> void LevelDraw::sendFace(int face) const
{
    if (const Face* polygon = pass.polygonFace(face, tessellateQuads)) {
        glEnd();
        drawPolygon<kind>(*polygon);
        glBegin(GL_QUADS);
        return;
    }
    if (kind == Corners::Flat)
        glNormal3fv(pass.faceNormalData(face));
    for (int k = 0; k < 4; ++k)
        sendCorner<kind>(face, k);
}

void LevelDraw::drawFaces(bool smooth, bool grouped) const
{
    const int count = view.faceCount();
    if (count == 0)
        return;
    glShadeModel(smooth ? GL_SMOOTH : GL_FLAT);
    smooth ? useSmoothTessellatorCallbacks() : useFlatTessellatorCallbacks();
    MaterialQuadRun run(base.showsTexture());
    if (grouped && pass.siblingsComeInFours()) {
        sendParentQuads(run, smooth);
        return;
    }
    for (int face = 0; face < count; ++face) {
        Face* parent = pass.baseFaceOf(face);
        if (!parent)
            continue;
        run.useMaterialOf(*parent);
        if (parent->isHidden())
            continue;
        smooth ? sendFace<Corners::Smooth>(face) : sendFace<Corners::Flat>(face);
    }
}

// Corner 2 of each sibling is the corner it shares with their parent quad,
// so the four corner 2s draw the parent at this level's positions. A group
// whose first face is hidden, or that holds a freed face, is left out.
void LevelDraw::sendParentQuads(MaterialQuadRun& run, bool smooth) const
{
    for (int first = 0; first < view.faceCount() - 3; first += 4) {
        Face* parent = pass.baseFaceOf(first);
        if (!parent)
            continue;
        run.useMaterialOf(*parent);
        if (parent->isHidden() || !pass.baseFaceOf(first + 1) || !pass.baseFaceOf(first + 2)
            || !pass.baseFaceOf(first + 3))
            continue;
        if (!smooth)
            glNormal3fv(pass.faceNormalData(first));
        for (int face = first; face < first + 4; ++face)
            smooth ? sendCorner<Corners::Smooth>(face, 2) : sendCorner<Corners::Flat>(face, 2);
    }
}

// The runs of consecutive base faces follow each other in a level built
// afresh, so they merge into one stretch; hidden runs and the runs a patch
// moved break it.
void LevelDraw::drawVisibleStretches() const
{
    const unsigned* corners = reinterpret_cast<const unsigned*>(pass.cornerVertexArray());
    auto draw = [corners](LevelRun stretch) {
        if (stretch.count > 0)
            glDrawElements(GL_QUADS, 4 * stretch.count, GL_UNSIGNED_INT, corners + 4 * size_t(stretch.first));
    };
    LevelRun stretch;
    for (int b = 0; b < view.mappedBaseFaceCount(); ++b) {
        const LevelRun run = view.faceRunOf(b);
        if (run.count == 0 || isBaseFaceHidden(b))
            continue;
        if (run.first == stretch.first + stretch.count) {
            stretch.count += run.count;
            continue;
        }
        draw(stretch);
        stretch = run;
    }
    draw(stretch);
}

// Straight from the level's arrays where it holds them; the base's faces
// one by one otherwise.
void LevelDraw::drawFastSmooth() const
{
    applyMaterial(defaultFaceMaterial());
    glShadeModel(GL_SMOOTH);
    if (!pass.positionArray()) {
        useSmoothTessellatorCallbacks();
        glBegin(GL_QUADS);
        for (int face = 0; face < view.faceCount(); ++face)
            if (isFaceShown(face))
                sendFace<Corners::Smooth>(face);
        glEnd();
        return;
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, pass.positionArray());
    glNormalPointer(GL_FLOAT, 0, pass.normalArray());
    drawVisibleStretches();
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
}

void LevelDraw::drawInColor(const unsigned char* rgb) const
{
    glShadeModel(GL_FLAT);
    glColor3ubv(rgb);
    useFlatTessellatorCallbacks();
    glBegin(GL_QUADS);
    for (int face = 0; face < view.faceCount(); ++face)
        if (isFaceShown(face))
            sendFace<Corners::Positions>(face);
    glEnd();
}

void LevelDraw::drawEdges() const
{
    const int count = view.edgeCount();
    if (count == 0)
        return;
    Array<unsigned char> hidden;
    markChildrenOfHidden(
        base.edges, count, [this](int b) { return view.edgeRunOf(b); }, hidden);
    glBegin(GL_LINES);
    for (int edge = 0; edge < count; ++edge)
        if (!view.isDeadEdge(edge) && !isMarked(hidden, edge))
            sendEdge(edge);
    glEnd();
}

void LevelDraw::drawPoints() const
{
    const int count = view.vertexCount();
    if (count == 0)
        return;
    Array<unsigned char> hidden;
    markChildrenOfHidden(
        base.vertices, count,
        [this](int b) {
            const int counterpart = view.vertexCounterpart(b);
            return counterpart < 0 ? LevelRun {} : LevelRun { counterpart, 1 };
        },
        hidden);
    glBegin(GL_POINTS);
    for (int vertex = 0; vertex < count; ++vertex)
        if (!view.isDeadVertex(vertex) && !isMarked(hidden, vertex))
            glVertex3fv(pass.positionData(vertex));
    glEnd();
}

void LevelDraw::drawFaceChildrenFlat(int baseFace) const
{
    const LevelRun run = view.faceRunOf(baseFace);
    if (run.count == 0 || isBaseFaceHidden(baseFace))
        return;
    glBegin(GL_QUADS);
    for (int face = run.first; face < run.first + run.count; ++face)
        sendFace<Corners::Flat>(face);
    glEnd();
}

bool LevelDraw::drawFaceChildrenPositions(int baseFace) const
{
    const LevelRun run = view.faceRunOf(baseFace);
    if (run.count == 0)
        return false;
    glBegin(GL_QUADS);
    for (int face = run.first; face < run.first + run.count; ++face)
        sendFace<Corners::Positions>(face);
    glEnd();
    return true;
}

void LevelDraw::drawFacePositions(int face) const
{
    if (face < 0 || face >= view.faceCount() || !isFaceShown(face))
        return;
    glBegin(GL_POLYGON);
    for (int k = 0; k < view.faceCornerCount(face); ++k)
        sendCorner<Corners::Positions>(face, k);
    glEnd();
}

void LevelDraw::sendEdgeChildren(int baseEdge, bool visibleOnly) const
{
    if (visibleOnly && base.edges.isValidIndex(baseEdge) && base.edges[baseEdge]->isHidden())
        return;
    const LevelRun run = view.edgeRunOf(baseEdge);
    for (int edge = run.first; edge < run.first + run.count; ++edge)
        sendEdge(edge);
}

void LevelDraw::sendVertexHighlight(const Vertex& baseVertex, bool symmetry) const
{
    const int shown = view.vertexShowing(&baseVertex);
    if (shown < 0) {
        sendPointWithPartner(baseVertex, symmetry);
        return;
    }
    glVertex3fv(pass.positionData(shown));
    const int partner = view.vertexMirror(shown);
    if (symmetry && partner >= 0)
        glVertex3fv(pass.positionData(partner));
}

void LevelDraw::sendEdgeChildrenHighlight(int baseEdge, bool symmetry) const
{
    const LevelRun run = view.edgeRunOf(baseEdge);
    for (int edge = run.first; edge < run.first + run.count; ++edge) {
        sendEdge(edge);
        const int partnerA = view.vertexMirror(view.edgeVertex(edge, 0));
        const int partnerB = view.vertexMirror(view.edgeVertex(edge, 1));
        if (symmetry && partnerA >= 0 && partnerB >= 0) {
            glVertex3fv(pass.positionData(partnerA));
            glVertex3fv(pass.positionData(partnerB));
        }
    }
}

void LevelDraw::drawFlatAlone(int face) const
{
    if (!isFaceShown(face))
        return;
    glBegin(GL_QUADS);
    sendFace<Corners::Flat>(face);
    glEnd();
}

void LevelDraw::drawFaceChildrenHighlight(int baseFace, bool symmetry) const
{
    const LevelRun run = view.faceRunOf(baseFace);
    for (int face = run.first; face < run.first + run.count; ++face) {
        const int partner = symmetry ? view.faceMirror(face) : -1;
        if (partner >= 0)
            drawFlatAlone(partner);
        drawFlatAlone(face);
    }
}

} // namespace

int SubdivisionLevels::levelFaceCount(int level) const
{
    return view(level).faceCount();
}

void SubdivisionLevels::drawLevelFaces(int level, bool smooth, bool grouped) const
{
    LevelDraw(view(level), *shape).drawFaces(smooth, grouped);
}

void SubdivisionLevels::drawLevelFastSmooth(int level) const
{
    LevelDraw(view(level), *shape).drawFastSmooth();
}

void SubdivisionLevels::drawLevelInColor(int level, const unsigned char* rgb) const
{
    LevelDraw(view(level), *shape).drawInColor(rgb);
}

void SubdivisionLevels::drawLevelEdges(int level) const
{
    LevelDraw(view(level), *shape).drawEdges();
}

void SubdivisionLevels::drawLevelEdgesInColor(int level, const unsigned char* rgb) const
{
    glColor3ubv(rgb);
    drawLevelEdges(level);
}

void SubdivisionLevels::drawLevelPoints(int level) const
{
    LevelDraw(view(level), *shape).drawPoints();
}

void SubdivisionLevels::drawFaceChildrenFlat(int baseFaceIndex, int level) const
{
    LevelDraw(view(level), *shape).drawFaceChildrenFlat(baseFaceIndex);
}

bool SubdivisionLevels::drawFaceChildrenPositions(int baseFaceIndex, int level) const
{
    return LevelDraw(view(level), *shape).drawFaceChildrenPositions(baseFaceIndex);
}

void SubdivisionLevels::drawLevelFacePositions(int level, int i) const
{
    LevelDraw(view(level), *shape).drawFacePositions(i);
}

void SubdivisionLevels::drawBaseEdges(int level) const
{
    const LevelDraw draw(view(level), *shape);
    glBegin(GL_LINES);
    for (int i = 0; i < shape->edges.count; ++i)
        draw.sendEdgeChildren(i, true);
    glEnd();
}

void SubdivisionLevels::sendEdgeChildren(int baseEdgeIndex, int level, bool visibleOnly) const
{
    LevelDraw(view(level), *shape).sendEdgeChildren(baseEdgeIndex, visibleOnly);
}

const float* SubdivisionLevels::shownPosition(const Vertex* baseVertex, int level) const
{
    const LevelView shown = view(level);
    const int slot = shown.vertexShowing(baseVertex);
    return slot < 0 ? &baseVertex->x : shown.pass().positionData(slot);
}

void SubdivisionLevels::sendVertexHighlight(const Vertex* baseVertex, int level, bool symmetry) const
{
    LevelDraw(view(level), *shape).sendVertexHighlight(*baseVertex, symmetry);
}

void SubdivisionLevels::sendEdgeChildrenHighlight(int baseEdgeIndex, int level, bool symmetry) const
{
    LevelDraw(view(level), *shape).sendEdgeChildrenHighlight(baseEdgeIndex, symmetry);
}

void SubdivisionLevels::drawFaceChildrenHighlight(int baseFaceIndex, int level, bool symmetry) const
{
    LevelDraw(view(level), *shape).drawFaceChildrenHighlight(baseFaceIndex, symmetry);
}
