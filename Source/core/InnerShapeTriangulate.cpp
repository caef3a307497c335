// Replaces faces by the triangles of the face tessellator, and lists a
// mesh's triangles by vertex index without changing it.
#include "core/InnerShape.h"

#include "core/Edge.h"
#include "core/Face.h"
#include "core/ObjectPool.h"
#include "core/Vertex.h"

namespace {

// Triangles pointing against the face by less than this keep their winding.
constexpr float kFacingTolerance = -0.001f;

// The outer loop, then each hole, as one corner table; each corner's vertex
// carries its index in the table, as the tessellator reports corners.
void numberCorners(const Face& face, Array<FaceCorner>& table)
{
    table.clear();
    table.appendAll(face.corners);
    for (const Face& hole : face.holes)
        table.appendAll(hole.corners);
    for (int i = 0; i < table.count; ++i)
        table[i].vertex->number = i;
}

// The corner of the table that holds the vertex, or null; the vertex's mark
// is only trusted when the table agrees.
const FaceCorner* cornerOfVertex(const Array<FaceCorner>& table, const Vertex* vertex)
{
    const int i = vertex->number;
    return i >= 0 && i < table.count && table[i].vertex == vertex ? &table[i] : nullptr;
}

void copyTextureCoordinates(const FaceCorner& from, FaceCorner& to)
{
    to.u = from.u;
    to.v = from.v;
    to.w = from.w;
}

// A loop that runs out along an edge and back (a spike) visits a vertex
// twice, and the tessellator may close a triangle on both visits: such a
// triangle would need an edge from the vertex to itself, so it is left out
// and the spike's edge stays without that face.
void dropFoldedTriangles(const Array<FaceCorner>& table, Array<int>& numbers)
{
    int kept = 0;
    for (int i = 0; i + 2 < numbers.count; i += 3) {
        const Vertex* a = table[numbers[i]].vertex;
        const Vertex* b = table[numbers[i + 1]].vertex;
        const Vertex* c = table[numbers[i + 2]].vertex;
        if (a == b || b == c || c == a)
            continue;
        for (int k = 0; k < 3; ++k)
            numbers[kept++] = numbers[i + k];
    }
    numbers.resize(kept);
}

// One run of replacements. The new triangles wait here and the face array
// is compacted once at the end, so replacing many faces stays linear.
class FaceTriangulation {
public:
    FaceTriangulation(InnerShape& mesh, DroppedElements* dropped)
        : mesh(mesh)
        , dropped(dropped)
        , memberMark(takeFreshMarks())
    {
        mesh.setFaceMarks(memberMark);
    }

    // Still in the mesh and not yet replaced (as a partner, say).
    bool isPresent(const Face* face) const { return face->number == memberMark; }

    bool replace(Face* face)
    {
        Array<Face*> made;
        if (!buildTriangles(*face, made))
            return false;
        retire(face);
        Face* partner = face->mirrorPartner;
        // A face lying across the plane is its own partner: its triangles
        // already cover both halves.
        if (mesh.isSymmetryOn() && partner && partner != face && isPresent(partner) && allMirrorable(made)) {
            retire(partner);
            buildMirrorTriangles(made, *face, *partner);
        }
        return true;
    }

    void finish()
    {
        const int goneMark = takeFreshMarks();
        for (Face* face : replaced)
            face->number = goneMark;
        int kept = 0;
        for (Face* face : mesh.faces) {
            if (face->number == goneMark)
                continue;
            // A later pairing step may have left a face pointing at a
            // partner that points elsewhere: every survivor is checked, not
            // only the partners of the replaced faces.
            if (face->mirrorPartner && face->mirrorPartner->number == goneMark)
                face->mirrorPartner = nullptr;
            mesh.faces[kept++] = face;
        }
        mesh.faces.resize(kept);
        mesh.faces.appendAll(triangles);
        for (Face* face : replaced)
            dropElement(face, dropped);
        replaced.clear();
        triangles.clear();
    }

private:
    void retire(Face* face)
    {
        face->number = 0;
        replaced.append(face);
    }

    bool buildTriangles(Face& face, Array<Face*>& made)
    {
        Array<FaceCorner> table;
        numberCorners(face, table);
        Array<int> recorded(20);
        face.tessellateToIndices(recorded);
        Array<int> numbers;
        Face::trianglesFromRecording(recorded, numbers);
        dropFoldedTriangles(table, numbers);
        if (numbers.count == 0)
            return false;
        // The area-weighted normal: the stored one of a concave quad may
        // come from its reflex corner and point the wrong way.
        const Point3D facing = face.polygonNormal();
        for (int i = 0; i + 2 < numbers.count; i += 3) {
            Face* triangle = ObjectPool<Face>::create(
                table[numbers[i]].vertex, table[numbers[i + 1]].vertex, table[numbers[i + 2]].vertex);
            for (int k = 0; k < 3; ++k)
                copyTextureCoordinates(table[numbers[i + k]], triangle->corners[k]);
            add(triangle, face, facing, made);
        }
        return true;
    }

    // A partner is only replaced when every triangle has a mirror image:
    // otherwise its triangles would leave a hole where the images are missing.
    // Two corners sharing one partner (a pairing step gave it a second
    // partner) would make an image without area, whose edge joins a vertex
    // to itself.
    static bool allMirrorable(const Array<Face*>& made)
    {
        for (const Face* triangle : made) {
            const Vertex* a = triangle->corners[0].vertex->mirrorPartner;
            const Vertex* b = triangle->corners[1].vertex->mirrorPartner;
            const Vertex* c = triangle->corners[2].vertex->mirrorPartner;
            if (!a || !b || !c || a == b || b == c || c == a)
                return false;
        }
        return true;
    }

    // The partner's triangles are the mirror images of the face's, paired
    // with them; they take the partner's texture coordinates and facing.
    void buildMirrorTriangles(const Array<Face*>& made, const Face& face, Face& partner)
    {
        mesh.noteMirrorPartners();
        Array<FaceCorner> table;
        numberCorners(partner, table);
        const Point3D facing = partner.polygonNormal();
        Array<Face*> mirrored;
        for (Face* triangle : made) {
            Vertex* images[3];
            for (int k = 0; k < 3; ++k)
                images[k] = triangle->corners[k].vertex->mirrorPartner;
            Face* image = ObjectPool<Face>::create(images[0], images[1], images[2]);
            for (int k = 0; k < 3; ++k)
                if (const FaceCorner* corner = cornerOfVertex(table, images[k]))
                    copyTextureCoordinates(*corner, image->corners[k]);
            add(image, face, facing, mirrored);
            image->mirrorPartner = triangle;
            triangle->mirrorPartner = image;
        }
    }

    void add(Face* triangle, const Face& source, const Point3D& facing, Array<Face*>& made)
    {
        triangle->material = source.material;
        triangle->updateNormal();
        if (facing.dot(triangle->normal) < kFacingTolerance)
            triangle->reverse();
        made.append(triangle);
        triangles.append(triangle);
    }

    InnerShape& mesh;
    DroppedElements* dropped;
    const int memberMark;
    Array<Face*> triangles;
    Array<Face*> replaced;
};

} // namespace

void InnerShape::triangulateFaces(const Array<Face*>& list, DroppedElements* dropped)
{
    markChanged();
    setFaceMarks(0);
    for (Face* face : list)
        face->number = 1;
    Array<Face*> own;
    for (Face* face : faces)
        if (face->number == 1)
            own.append(face);

    const int oldEdgeMark = takeFreshMarks();
    setEdgeLinks(oldEdgeMark);
    FaceTriangulation run(*this, dropped);
    for (Face* face : own)
        if (run.isPresent(face))
            run.replace(face);
    run.finish();
    buildEdgesFromFaces(dropped);
    for (Edge* edge : edges)
        if (edge->key != oldEdgeMark)
            edge->setFlag(kDiagonal);
    renewNormals();
}

bool InnerShape::triangulateFace(Face* face, DroppedElements* dropped)
{
    markChanged();
    FaceTriangulation run(*this, dropped);
    const bool replaced = run.isPresent(face) && run.replace(face);
    run.finish();
    return replaced;
}

void InnerShape::triangulateAllFaces(Array<int>& triangles)
{
    for (int i = 0; i < vertices.count; ++i)
        vertices[i]->number = i;
    for (const Face* face : faces)
        face->triangulate(triangles);
}
