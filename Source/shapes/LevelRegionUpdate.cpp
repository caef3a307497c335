// Positions and normals of the children of a region of base faces on the
// shown levels, after their corners moved: the hot path of a drag.
#include "shapes/SubdivisionLevels.h"

#include "core/InnerShape.h"

namespace {

void appendChildFaces(const SubdivisionLevels& levels, const Array<Face*>& baseFaces, int level, Array<Face*>& out)
{
    for (const Face* face : baseFaces) {
        int count = 0;
        Face** children = levels.childFacesOf(face, level, count);
        for (int c = 0; c < count; ++c)
            out.append(children[c]);
    }
}

} // namespace

void SubdivisionLevels::evaluateCorners(int level, const Array<Face*>& faces, Array<Vertex*>& corners)
{
    corners.resize(0);
    verticesOfFaces(faces, corners);
    evaluateLevelVertices(level, corners);
}

bool SubdivisionLevels::updateRegion(
    const Array<Face*>& baseFaces, bool normals, bool positions, int mode, RegionReach reach, Array<Vertex*>* refreshed)
{
    // Each level's region reads the level below through its vertices.
    writePendingPositions();
    Array<Face*> children;
    // Nothing draws the levels below the shown one: their normals are only
    // marked.
    Array<Vertex*> corners;
    for (int level = 1; level < shownLevel; ++level) {
        children.resize(0);
        appendChildFaces(*this, baseFaces, level, children);
        if (positions)
            evaluateCorners(level, children, corners);
        if (normals)
            markNormalsStale(level, mode);
    }
    if (shownLevel == 0)
        return true;
    children.resize(0);
    appendChildFaces(*this, baseFaces, shownLevel, children);
    if (positions)
        evaluateCorners(shownLevel, children, corners);
    // A region's normals are summed with those around it, which a stale
    // level lacks.
    const bool whole
        = normals && (reach == RegionReach::Whole || (reach == RegionReach::Inside && hasStaleNormals(shownLevel)));
    meshAt(shownLevel)->updateFaceNormals(children, normals && reach == RegionReach::Inside && !whole, false, mode);
    if (whole) {
        updateLevelNormals(shownLevel, mode);
        return false;
    }
    Array<Vertex*> renormalised;
    if (normals && reach == RegionReach::Around && !updateLevelNormalsAround(shownLevel, children, mode, renormalised))
        return false;
    if (refreshed) {
        verticesOfFaces(children, *refreshed);
        for (Vertex* vertex : renormalised)
            refreshed->append(vertex);
    }
    return true;
}
