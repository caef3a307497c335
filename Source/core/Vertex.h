// Mesh vertices: position, normal, soft-selection weight and mirror partner.
#pragma once

#include "core/Array.h"
#include "core/Point3D.h"

#include <cstdint>

class Face;
class Vertex;

class Vertex : public Point3D {
public:
    Vertex() : Vertex(0, 0, 0) {}
    Vertex(float px, float py, float pz);
    explicit Vertex(const Point3D& position);
    // Position and normal of the other vertex; everything else fresh.
    Vertex(const Vertex& other);
    Vertex& operator=(const Vertex&) = delete;

    void recycle() override;
    // Takes over position and mirror partner; nothing else.
    void copyFrom(const Geometry& other) override;
    ElementType elementType() const override { return ElementType::Vertex; }
    // 0 for a mesh vertex, 1 for a UV proxy vertex.
    virtual int vertexKind() const { return 0; }

    Vertex plus(const Vertex& other) const;
    Vertex minus(const Vertex& other) const;
    Vertex cross(const Vertex& other) const;
    Vertex normalized() const;

    void setPositionAndNormal(const Vertex& other);
    // Normal = the normalised sum of the normals of the faces in the face
    // list; a zero sum stays zero.
    void updateNormalFromFaces();
    // Releases partner and face list.
    void clear();
    // One GL point here in the picking colour; the hidden flag is not consulted.
    void drawInColor(const unsigned char* rgb) const;

    Point3D normalVector() const { return Point3D(normal[0], normal[1], normal[2]); }
    void setNormal(const Point3D& n)
    {
        normal[0] = n.x;
        normal[1] = n.y;
        normal[2] = n.z;
    }

    int number = 0;
    float normal[3] = {0, 0, 0};
    float weight = 1.0f;
    Vertex* mirrorPartner = nullptr;
    Array<Face*> faces; // built on demand by the mesh
};

// The vertex of a UV proxy, remembering the mesh vertex it stands for.
class ProxyVertex : public Vertex {
public:
    ProxyVertex() : Vertex() {}
    explicit ProxyVertex(Vertex* sourceVertex);
    explicit ProxyVertex(const Point3D& position) : Vertex(position) {}

    void recycle() override;
    int vertexKind() const override { return 1; }

    Vertex* source = nullptr;
};
