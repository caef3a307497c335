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

    // The four children of the quad p0 p1 p2 p3 (counter-clockwise), child k
    // holding the parent corner p_k as its corner 2.
    void subdividedQuad(MeshXY p0, MeshXY p1, MeshXY p2, MeshXY p3)
    {
        const MeshXY p[4] = { p0, p1, p2, p3 };
        Vertex* corners[4];
        Vertex* middles[4]; // middles[k] halves the side from p_k to p_k+1
        for (int k = 0; k < 4; ++k) {
            corners[k] = vertex(p[k].x, p[k].y);
            const MeshXY& q = p[(k + 1) % 4];
            middles[k] = vertex((p[k].x + q.x) / 2, (p[k].y + q.y) / 2);
        }
        Vertex* centre = vertex((p0.x + p2.x) / 2, (p0.y + p2.y) / 2);
        for (int k = 0; k < 4; ++k) {
            Array<Vertex*> loop;
            loop.append(centre);
            loop.append(middles[(k + 3) % 4]);
            loop.append(corners[k]);
            loop.append(middles[k]);
            face(loop);
        }
    }

    // Edges from the faces, face normals, and the all-quads flag when asked.
    void finish(bool allQuads = false)
    {
        mesh.buildEdgesFromFaces();
        for (Face* f : mesh.faces)
            f->updateNormal();
        mesh.setDisplayFlag(kAllQuads, allQuads);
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
