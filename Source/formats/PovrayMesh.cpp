// Writes one exported mesh as a POV-Ray mesh2 object, streaming its faces
// once per list that names them, so that a level is never copied.
#include "formats/PovrayMesh.h"

#include "formats/ExportedMesh.h"
#include "formats/TextOutput.h"
#include "shapes/Shape.h"

namespace {

class MeshWriting {
public:
    MeshWriting(TextOutput& output, const ExportedMesh& exported, const PovrayTextures& list)
        : out(output)
        , mesh(exported)
        , textures(list)
    {
    }

    void write(long long triangles)
    {
        const bool smooth = mesh.meshShape()->isSmoothShaded();
        out.text("mesh2 {\n");
        vertexList("\tvertex_vectors {\n", false);
        if (smooth)
            vertexList("\tnormal_vectors {\n", true);

        out.text("\tuv_vectors {\n\t\t").integer(3 * triangles).text(",\n");
        startEntries();
        forEachTriangleCorner([&](const ExportedCorner& corner, int) {
            nextEntry();
            out.text("\t\t<").general(corner.u).text(", ").general(corner.v).character('>');
        });
        out.text("\n\t\t}\n");

        out.text("\ttexture_list {\n\t\t").integer(textures.count()).text(",\n");
        for (int i = 0; i < textures.count(); ++i)
            out.text("\t\ttexture { ").text(textures.identifier(i)).text(" }\n");
        out.text("\t\t}\n\n");

        out.text("\tface_indices {\n\t\t").integer(triangles).text(",\n");
        triangleIndices(true);
        out.text("\n\t\t}\n");

        out.text("\tuv_indices {\n\t\t").integer(triangles).text(", \n");
        startEntries();
        for (long long t = 0; t < triangles; ++t) {
            nextEntry();
            out.text("\t\t<").integer(3 * t).text(", ").integer(3 * t + 1).text(", ").integer(3 * t + 2).character('>');
        }
        out.text("\n\t\t}\n");

        if (smooth) {
            out.text("\tnormal_indices {\n\t\t").integer(triangles).text(",\n");
            triangleIndices(false);
            out.text("\n\t\t}\n");
        }
        out.text("\t}\n\n");
    }

private:
    // The live vertices' positions or normals, one per line, the count first.
    void vertexList(const char* opening, bool normals)
    {
        out.text(opening).text("\t\t").integer(mesh.liveVertexCount()).text(",\n");
        startEntries();
        for (int v = 0; v < mesh.vertexSlots(); ++v) {
            if (!mesh.isLiveVertex(v))
                continue;
            nextEntry();
            const Point3D value = normals ? mesh.vertexNormal(v) : mesh.position(v);
            out.text("\t\t<").general(value.x).text(", ").general(value.y).text(", ").general(value.z).character('>');
        }
        out.text("\n\t\t}\n");
    }

    // Each triangle's vertex numbers, with its face's texture index when asked.
    void triangleIndices(bool withTexture)
    {
        startEntries();
        int texture = 0;
        forEachTriangleCorner([&](const ExportedCorner& corner, int k) {
            if (k == 0) {
                nextEntry();
                out.text("\t\t<");
            }
            out.integer(mesh.vertexNumber(corner.vertex)).text(k < 2 ? ", " : ">");
            if (k == 2 && withTexture)
                out.text(", ").integer(texture);
        }, &texture);
    }

    // Calls visit(corner, k) for corner k (0, 1, 2) of every triangle of
    // every live face in face order; texture (when given) holds the face's
    // texture index meanwhile.
    template <class Visit> void forEachTriangleCorner(Visit visit, int* texture = nullptr)
    {
        Array<ExportedCorner> corners;
        for (int f = 0; f < mesh.faceSlots(); ++f) {
            if (!mesh.isLiveFace(f))
                continue;
            if (texture)
                *texture = textures.indexOf(mesh.faceMaterial(f));
            corners.clear();
            mesh.appendTriangles(f, corners);
            for (int i = 0; i + 2 < corners.count; i += 3)
                for (int k = 0; k < 3; ++k)
                    visit(corners[i + k], k);
        }
    }

    // Entries of a list are separated by "," and a line end.
    void startEntries() { first = true; }
    void nextEntry()
    {
        if (!first)
            out.text(",\n");
        first = false;
    }

    TextOutput& out;
    const ExportedMesh& mesh;
    const PovrayTextures& textures;
    bool first = true;
};

} // namespace

void writePovrayMesh(TextOutput& out, const ExportedMesh& mesh, const PovrayTextures& textures)
{
    const long long triangles = mesh.triangleCount();
    if (triangles > 0)
        MeshWriting(out, mesh, textures).write(triangles);
}
