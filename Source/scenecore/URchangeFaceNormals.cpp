// Faces turned over, undone by turning the loops the edit turned again.
#include "scenecore/URchangeFaceNormals.h"

#include "core/Face.h"
#include "core/ObjectPool.h"
#include "core/TopologyEdit.h"
#include "scenecore/DisplacementTrade.h"
#include "shapes/Shape.h"

#include <cstring>

namespace {

// Tests membership without a search: the face's index must lead back to the face itself in the
// shape's list. The record's lists mix the faces of several shapes, and this picks out those of
// one shape; a face no longer on the list is passed over.
bool belongsTo(const Face* face, const Shape& shape)
{
    return face->index >= 0 && face->index < shape.faces.count && shape.faces[face->index] == face;
}

// Emptying the list keeps a later call from recycling the same copies again.
void recycleAll(Array<Face*>& copies)
{
    for (Face* copy : copies)
        copy->recycle();
    copies.clear();
}

const Face& loopOf(const Face& face, int loop)
{
    return loop == 0 ? face : face.holes[loop - 1];
}

// To the bit: an edit that left -0 where 0 was must not pass for a turn.
bool sameCorner(const FaceCorner& a, const FaceCorner& b, const Edge* bEdge)
{
    return a.vertex == b.vertex && a.edge == bEdge && std::memcmp(&a.u, &b.u, sizeof(float)) == 0
        && std::memcmp(&a.v, &b.v, sizeof(float)) == 0 && std::memcmp(&a.w, &b.w, sizeof(float)) == 0;
}

// Compares corner by corner from the first, so the same ring started at another corner counts as
// changed.
bool sameLoop(const Face& now, const Face& before)
{
    const int n = now.corners.count;
    if (before.corners.count != n)
        return false;
    for (int i = 0; i < n; ++i)
        if (!sameCorner(now.corners[i], before.corners[i], before.corners[i].edge))
            return false;
    return true;
}

// The loop as Face::reverse leaves it: old corner n - 1 - i at i, with the
// edge of the corner before it.
bool turnedLoop(const Face& now, const Face& before)
{
    // For n = 4, corner 1 must match old corner 2 and carry the edge of old corner 1. Corner 3
    // must match old corner 0 with the edge of old corner 3: adding n - 1 before the remainder
    // keeps that position from going negative.
    const int n = now.corners.count;
    if (before.corners.count != n)
        return false;
    for (int i = 0; i < n; ++i) {
        const int from = n - 1 - i;
        if (!sameCorner(now.corners[i], before.corners[from], before.corners[(from + n - 1) % n].edge))
            return false;
    }
    return true;
}

// Face::reverse turns the holes with the outer loop: turned again, they stay.
void turnLoop(Face& face, int loop)
{
    if (loop > 0) {
        face.holes[loop - 1].reverse();
        return;
    }
    face.reverse();
    for (Face& hole : face.holes)
        hole.reverse();
}

} // namespace

URchangeFaceNormals::URchangeFaceNormals(const Array<Face*>& list, const Array<Shape*>& shapeList)
{
    shapes.assign(shapeList);
    keepCopies(list);
    keepDisplacement();
}

// Without copies execute has nothing to compare, and undo and redo reverse every face on the
// shapes' lists at that time.
URchangeFaceNormals::URchangeFaceNormals(const Array<Shape*>& shapeList, bool copyFaces)
{
    shapes.assign(shapeList);
    wholeShapes = !copyFaces;
    if (copyFaces)
        for (Shape* shape : shapes)
            keepCopies(shape->faces);
    keepDisplacement();
}

// faceCopies still holds copies only when execute never ran; afterwards the copies that were kept
// are in loopsBefore and loopsAfter.
URchangeFaceNormals::~URchangeFaceNormals()
{
    recycleAll(faceCopies);
    recycleAll(loopsBefore);
    recycleAll(loopsAfter);
    for (DisplacementTrade* trade : displacement)
        delete trade;
}

void URchangeFaceNormals::keepDisplacement()
{
    for (Shape* shape : shapes)
        displacement.append(new DisplacementTrade(*shape));
}

void URchangeFaceNormals::keepCopies(const Array<Face*>& list)
{
    for (Face* face : list) {
        faces.append(face);
        faceCopies.append(ObjectPool<Face>::create(*face));
    }
}

bool URchangeFaceNormals::execute()
{
    for (int i = 0; i < faces.count; ++i)
        sortChange(faces[i], faceCopies[i]);
    // Only the pointers are dropped here: sortChange has already recycled each copy or moved it to
    // loopsBefore.
    faceCopies.clear();
    faces.clear();
    return true;
}

// Takes the copy: kept where the face changed otherwise than by turns.
void URchangeFaceNormals::sortChange(Face* face, Face* before)
{
    const int loops = face->holes.count + 1;
    bool turnedOnly = before->holes.count == face->holes.count;
    int turned = 0;
    // Stops at the first loop that is neither as before nor turned, since the whole face is then
    // kept as copies. A different number of holes skips the walk altogether, so loopOf never reads
    // a hole that one of the two faces lacks.
    for (int loop = 0; turnedOnly && loop < loops; ++loop) {
        if (sameLoop(loopOf(*face, loop), loopOf(*before, loop)))
            continue;
        turnedOnly = turnedLoop(loopOf(*face, loop), loopOf(*before, loop));
        ++turned;
    }
    if (!turnedOnly) {
        copiedFaces.append(face);
        loopsBefore.append(before);
        // The face still has its edited loops at this point, so this second copy is what redo
        // gives back.
        loopsAfter.append(ObjectPool<Face>::create(*face));
        return;
    }
    // A face with two holes has three loops. Three turned ones put it in turnedFaces, so a single
    // reverse restores it; one or two are listed loop by loop.
    if (turned == loops) {
        turnedFaces.append(face);
    } else if (turned > 0) {
        // The first walk only counted. Each loop that differs here is known to be a turned one,
        // because any other change returned above.
        for (int loop = 0; loop < loops; ++loop)
            if (!sameLoop(loopOf(*face, loop), loopOf(*before, loop)))
                turnedLoops.append({ face, loop });
    }
    // The turns alone can rebuild the old loops, so the copy is no longer needed.
    before->recycle();
}

int URchangeFaceNormals::partlyTurnedFaces() const
{
    int count = 0;
    // Counts an entry when its face differs from the one before it. Entries (A, 0), (A, 2), (B, 1)
    // give 2, which holds only while a face's loops stay in a row.
    for (int i = 0; i < turnedLoops.count; ++i)
        count += i == 0 || turnedLoops[i].face != turnedLoops[i - 1].face;
    return count;
}

bool URchangeFaceNormals::undo()
{
    return restore(loopsBefore);
}

bool URchangeFaceNormals::redo()
{
    return restore(loopsAfter);
}

bool URchangeFaceNormals::restore(const Array<Face*>& loops)
{
    // The live displacement has to be read before any face turns, because the turned faces' levels
    // are made anew. It is given back last, when the TopologyEdit of each restoreShape has gone
    // out of scope.
    for (DisplacementTrade* trade : displacement)
        trade->readLive();
    for (Shape* shape : shapes) {
        if (wholeShapes)
            shape->reverseFaces(shape->faces);
        else
            restoreShape(*shape, loops);
    }
    for (DisplacementTrade* trade : displacement)
        trade->giveBack();
    return true;
}

void URchangeFaceNormals::restoreShape(Shape& shape, const Array<Face*>& loops)
{
    TopologyEdit edit(shape);
    // Counts the fully turned and the copied faces, not those with only some loops turned. With 7
    // faces the half rounds down to 3, so 4 changed faces bring on the full rebuild.
    int changed = 0;
    for (Face* face : turnedFaces) {
        if (belongsTo(face, shape)) {
            face->reverse();
            ++changed;
        }
    }
    for (const TurnedLoop& turned : turnedLoops)
        if (belongsTo(turned.face, shape))
            turnLoop(*turned.face, turned.loop);
    for (int i = 0; i < copiedFaces.count; ++i) {
        Face* face = copiedFaces[i];
        if (!belongsTo(face, shape))
            continue;
        // Only the loops are given back; the face's other fields, its material among them, stay as
        // they are now.
        face->corners = loops[i]->corners;
        face->holes = loops[i]->holes;
        ++changed;
    }
    // Levels over mostly turned faces are made anew, as a turn makes them.
    if (changed > shape.faces.count / 2)
        edit.rebuildLevels();
}
