// Copies texture coordinates across the symmetry plane onto partner faces.
#include "shapes/Shape.h"

void Shape::mirrorUvs(const Array<Face*>& list)
{
    Array<Face*> own;
    ownFaces(list, own);
    for (const Face* face : own) {
        Face* partner = face->mirrorPartner;
        const int n = face->corners.count;
        if (!partner || n < 3 || partner->corners.count != n)
            continue;
        const Vertex* first = face->corners[0].vertex->mirrorPartner;
        int b = first ? partner->cornerIndexOfVertex(first) : -1;
        if (b < 0)
            continue;
        // A mirror image runs round the other way, unless the pairing says not.
        const Vertex* second = face->corners[1].vertex->mirrorPartner;
        const int step = second && partner->corners[(b + 1) % n].vertex == second ? 1 : n - 1;
        // Read from a copy: a face across the plane is its own partner.
        const Array<FaceCorner> source = face->corners;
        for (const FaceCorner& corner : source) {
            FaceCorner& target = partner->corners[b];
            target.u = corner.u;
            target.v = corner.v;
            target.w = corner.w;
            b = (b + step) % n;
        }
    }
    markChanged();
}
