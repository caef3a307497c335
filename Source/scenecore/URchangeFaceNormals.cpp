// Faces turned over, undone by giving each its corner loops back.
#include "scenecore/URchangeFaceNormals.h"

#include "core/Face.h"
#include "core/ObjectPool.h"
#include "core/TopologyEdit.h"
#include "scenecore/DisplacementTrade.h"
#include "shapes/Shape.h"

namespace {

bool belongsTo(const Face* face, const Shape& shape)
{
    return face->index >= 0 && face->index < shape.faces.count && shape.faces[face->index] == face;
}

void recycleAll(Array<Face*>& copies)
{
    for (Face* copy : copies)
        copy->recycle();
    copies.clear();
}

} // namespace

URchangeFaceNormals::URchangeFaceNormals(const Array<Face*>& list, const Array<Shape*>& shapeList)
{
    shapes.assign(shapeList);
    keepCopies(list);
    keepDisplacement();
}

URchangeFaceNormals::URchangeFaceNormals(const Array<Shape*>& shapeList, bool copyFaces)
{
    shapes.assign(shapeList);
    wholeShapes = !copyFaces;
    if (copyFaces)
        for (Shape* shape : shapes)
            keepCopies(shape->faces);
    keepDisplacement();
}

URchangeFaceNormals::~URchangeFaceNormals()
{
    releaseCopies();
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

void URchangeFaceNormals::releaseCopies()
{
    recycleAll(faceCopies);
    faces.clear();
}

bool URchangeFaceNormals::execute()
{
    for (int i = 0; i < faces.count; ++i) {
        if (faces[i]->equals(*faceCopies[i])) {
            faceCopies[i]->recycle();
            continue;
        }
        changedFaces.append(faces[i]);
        loopsBefore.append(faceCopies[i]);
        loopsAfter.append(ObjectPool<Face>::create(*faces[i]));
    }
    faceCopies.clear();
    faces.clear();
    return true;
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
    for (DisplacementTrade* trade : displacement)
        trade->readLive();
    for (Shape* shape : shapes) {
        if (wholeShapes)
            shape->reverseFaces(shape->faces);
        else
            giveLoops(*shape, loops);
    }
    for (DisplacementTrade* trade : displacement)
        trade->giveBack();
    return true;
}

// The edit may have turned a face's holes alone (a hole that ran with its
// face), so turning the faces that differ over again would not do: each
// gets the corner loops it had, with their texture pairs.
void URchangeFaceNormals::giveLoops(Shape& shape, const Array<Face*>& loops)
{
    TopologyEdit edit(shape);
    int given = 0;
    for (int i = 0; i < changedFaces.count; ++i) {
        Face* face = changedFaces[i];
        if (!belongsTo(face, shape))
            continue;
        face->corners = loops[i]->corners;
        face->holes = loops[i]->holes;
        ++given;
    }
    // Levels over mostly turned faces are made anew, as a turn makes them.
    if (given > shape.faces.count / 2)
        edit.rebuildLevels();
}
