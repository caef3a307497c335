// The scope a reader builds a new mesh in, so that every mesh read from a
// file is finished alike.
#pragma once

class InnerShape;

// Closing runs, in this order:
//   1. the edges derived from the faces, unless the reader derived them
//      itself (to work across them before the close, or to keep its loose
//      edges apart from the face sides);
//   2. the points no side or line ends at go, unless the mesh has no
//      edge at all (points alone are all it holds);
//   3. the normals, and the positions derived from elsewhere, in the
//      mesh's effective mode;
//   4. the axis centred on the bounds.
class FreshMesh {
public:
    enum class Edges { Derive, DerivedByReader };

    explicit FreshMesh(InnerShape& mesh, Edges edges = Edges::Derive)
        : mesh(mesh)
        , edges(edges)
    {
    }
    ~FreshMesh();
    FreshMesh(const FreshMesh&) = delete;
    FreshMesh& operator=(const FreshMesh&) = delete;

private:
    InnerShape& mesh;
    Edges edges;
};
