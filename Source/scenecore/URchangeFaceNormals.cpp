// Faces turned over, undone by turning them over again.
#include "scenecore/URchangeFaceNormals.h"

#include "core/Face.h"
#include "core/ObjectPool.h"
#include "scenecore/DisplacementTrade.h"
#include "shapes/Shape.h"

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
    for (Face* copy : faceCopies)
        copy->recycle();
    faceCopies.clear();
    faces.clear();
}

bool URchangeFaceNormals::execute()
{
    if (!wholeShapes)
        for (int i = 0; i < faces.count; ++i)
            if (!faces[i]->equals(*faceCopies[i]))
                changedFaces.append(faces[i]);
    releaseCopies();
    return true;
}

bool URchangeFaceNormals::undo()
{
    for (DisplacementTrade* trade : displacement)
        trade->readLive();
    // Each shape reverses only its own faces of the list.
    for (Shape* shape : shapes)
        shape->reverseFaces(wholeShapes ? shape->faces : changedFaces);
    for (DisplacementTrade* trade : displacement)
        trade->giveBack();
    return true;
}
