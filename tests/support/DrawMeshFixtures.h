// Meshes for drawing tests, laid out in the plane z = 0 of the test
// context's identity projection: loose polygons with holes, and blocks of
// four sibling quads in the order a subdivision step lays them out.
#pragma once

#include "core/InnerShape.h"
#include "core/ObjectPool.h"
#include "support/MeshFixtures.h"

#include <initializer_list>

struct MeshXY {
    float x, y;
};

class MeshBuilder {
public:
    explicit MeshBuilder(InnerShape& target)
        : mesh(target)
    {
    }

    Vertex* vertex(float x, float y, float z = 0)
    {
        Vertex* v = mesh_fixtures::addVertex(mesh, x, y, z);
        v->setNormal(Point3D(0, 0, 1));
        return v;
    }

    Face* face(const Array<Vertex*>& loop)
    {
        Face* f = ObjectPool<Face>::create(loop);
        mesh.addFace(f);
        return f;
    }

    Face* polygon(std::initializer_list<MeshXY> points)
    {
        Array<Vertex*> loop;
        for (const MeshXY& p : points)
            loop.append(vertex(p.x, p.y));
        return face(loop);
    }

    void hole(Face* face, std::initializer_list<MeshXY> points)
    {
        Array<Vertex*> loop;
        for (const MeshXY& p : points)
            loop.append(vertex(p.x, p.y));
        face->holes.append(Face(loop));
    }

    // Edges from the faces, and face normals.
    void finish()
    {
        mesh.buildEdgesFromFaces();
        for (Face* f : mesh.faces)
            f->updateNormal();
    }

    InnerShape& mesh;
};

// The colour that draws picking id n, and the id a read-back pixel stands for.
struct PickColour {
    unsigned char rgb[3];
};

inline PickColour pickColour(unsigned int id)
{
    return PickColour { { static_cast<unsigned char>(id & 0xFF), static_cast<unsigned char>((id >> 8) & 0xFF),
        static_cast<unsigned char>((id >> 16) & 0xFF) } };
}
