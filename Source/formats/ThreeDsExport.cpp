// Writes the scene's materials and meshes as a 3DS file through lib3ds,
// each mesh triangulated with its added diagonals marked invisible.
#include "formats/ThreeDsFormat.h"

#include "core/AtomicFile.h"
#include "core/ObjectPool.h"
#include "formats/ExportedMesh.h"
#include "formats/FormatOptions.h"
#include "formats/SceneForExport.h"
#include "formats/ThreeDsStreams.h"
#include "scene/Material.h"
#include "shapes/LevelSurface.h"
#include "shapes/ShapeInstance.h"

#include <lib3ds/file.h>
#include <lib3ds/material.h>
#include <lib3ds/mesh.h>

#include <cstring>

namespace {

// What a face's three 16-bit point numbers can name.
constexpr int kMostPoints = 65535;

// Names past the 63 characters of lib3ds's fields are cut.
void copyName(char (&field)[64], const String& name)
{
    strncpy(field, name.c_str(), sizeof field - 1);
    field[sizeof field - 1] = 0;
}

void copyColour(Lib3dsRgba rgba, const float* rgb)
{
    for (int i = 0; i < 3; ++i)
        rgba[i] = rgb[i];
}

// The visibility bit of the side a corner starts: A-B, B-C, C-A.
const Lib3dsWord kSideVisible[3] = { 0x04, 0x02, 0x01 };

bool carriesMapping(const Face& face)
{
    const Array<FaceCorner>& corners = face.corners;
    for (int k = 1; k < corners.count; ++k)
        if (corners[k].u != corners[0].u || corners[k].v != corners[0].v)
            return true;
    return false;
}

// The file's points: one per vertex, and one more for each further (u, v)
// the vertex's corners carry, as a 3DS point holds one texture coordinate.
// Faces whose corners all share one (u, v) carry no mapping: their corners
// take their vertex's first point. Needs the mesh's elements numbered.
class FilePoints {
public:
    explicit FilePoints(const InnerShape& mesh)
        : cornerStart(mesh.faces.count + 1)
    {
        for (const Vertex* vertex : mesh.vertices) {
            vertexOf.append(vertex);
            uv.append(Point3D(0, 0, 0));
            uvSet.append(false);
            nextOfVertex.append(-1);
        }
        cornerStart.resize(mesh.faces.count + 1);
        for (int f = 0; f < mesh.faces.count; ++f)
            cornerStart[f + 1] = cornerStart[f] + mesh.faces[f]->corners.count;
        cornerPoint.resize(cornerStart[mesh.faces.count]);
        for (int f = 0; f < mesh.faces.count; ++f) {
            const Face& face = *mesh.faces[f];
            const bool faceMapped = carriesMapping(face);
            mapped = mapped || faceMapped;
            for (int k = 0; k < face.corners.count; ++k) {
                const FaceCorner& corner = face.corners[k];
                cornerPoint[cornerStart[f] + k] = faceMapped ? pointFor(corner) : corner.vertex->index;
            }
        }
    }

    int pointOf(const Face& face, int k) const { return cornerPoint[cornerStart[face.index] + k]; }

    Array<const Vertex*> vertexOf; // per point
    Array<Point3D> uv; // per point
    bool mapped = false;

private:
    int pointFor(const FaceCorner& corner)
    {
        int point = corner.vertex->index;
        for (;;) {
            if (!uvSet[point]) {
                uv[point] = Point3D(corner.u, corner.v, 0);
                uvSet[point] = true;
                return point;
            }
            if (uv[point].x == corner.u && uv[point].y == corner.v)
                return point;
            if (nextOfVertex[point] < 0)
                break;
            point = nextOfVertex[point];
        }
        nextOfVertex[point] = vertexOf.count;
        vertexOf.append(corner.vertex);
        uv.append(Point3D(corner.u, corner.v, 0));
        uvSet.append(true);
        nextOfVertex.append(-1);
        return vertexOf.count - 1;
    }

    Array<bool> uvSet; // per point
    Array<int> nextOfVertex; // per point: the vertex's next point, -1 at the last
    Array<int> cornerStart; // per face, and one past the last
    Array<int> cornerPoint; // per corner, faces in order
};

class ThreeDsWriting {
public:
    ThreeDsWriting(Lib3dsFile& target, const ThreeDsExportOptions& exportOptions)
        : file(target)
        , options(exportOptions)
    {
    }

    void addMaterials(const Array<Material*>& materials)
    {
        for (const Material* material : materials) {
            Lib3dsMaterial* written = lib3ds_material_new();
            copyName(written->name, material->name);
            float rgb[3];
            material->getDiffuse(rgb);
            copyColour(written->ambient, rgb);
            copyColour(written->diffuse, rgb);
            copyColour(written->specular, rgb);
            if (material->hasTexture())
                copyName(written->texture1_map.name, material->textureFile());
            lib3ds_file_insert_material(&file, written);
        }
    }

    // False when the mesh has more points than a face can name; nothing of
    // it is then added.
    bool addObject(Shape& entry)
    {
        instance = exportedInstance(entry);
        Shape* source = instance ? instance->sourceShape() : &entry;
        if (!source)
            return true;
        // A shown level is copied for the length of this object alone.
        const LevelSurface surface(*source, options.subdivisionMesh ? source->currentLevel() : 0);
        return addMesh(surface.mesh(), source->name);
    }

private:
    bool addMesh(const InnerShape& mesh, const String& name)
    {
        if (mesh.vertices.count > kMostPoints)
            return false;
        Shape* triangles = ObjectPool<Shape>::create(mesh);
        triangles->triangulateAll();
        triangles->renumberElements();
        const FilePoints points(*triangles);
        if (points.vertexOf.count > kMostPoints) {
            triangles->recycle();
            return false;
        }

        Lib3dsMesh* written = lib3ds_mesh_new("");
        copyName(written->name, name);
        lib3ds_mesh_new_point_list(written, Lib3dsDword(points.vertexOf.count));
        for (int p = 0; p < points.vertexOf.count; ++p)
            filePoint(*points.vertexOf[p], written->pointL[p].pos);
        if (points.mapped) {
            lib3ds_mesh_new_texel_list(written, Lib3dsDword(points.uv.count));
            for (int p = 0; p < points.uv.count; ++p) {
                written->texelL[p][0] = points.uv[p].x;
                written->texelL[p][1] = points.uv[p].y;
            }
        }
        Array<const Face*> sound;
        for (const Face* face : triangles->faces)
            if (isSoundTriangle(*face))
                sound.append(face);
        lib3ds_mesh_new_face_list(written, Lib3dsDword(sound.count));
        for (int f = 0; f < sound.count; ++f)
            writeFace(*sound[f], points, written->faceL[f]);
        lib3ds_file_insert_mesh(&file, written);
        triangles->recycle();
        return true;
    }

    // The tessellator can leave a sliver on one point twice out of a warped
    // face; a file face cannot say anything of it.
    static bool isSoundTriangle(const Face& face)
    {
        const Array<FaceCorner>& c = face.corners;
        return c.count == 3 && c[0].vertex != c[1].vertex && c[1].vertex != c[2].vertex && c[2].vertex != c[0].vertex;
    }

    static void writeFace(const Face& face, const FilePoints& points, Lib3dsFace& written)
    {
        // The default material is no material of the file: its faces name
        // none, so that no reader looks for a material that is not there.
        const Material* material = face.material == defaultMaterial() ? nullptr : face.material;
        copyName(written.material, material ? material->name : String());
        written.flags = 0x07;
        for (int k = 0; k < 3; ++k) {
            written.points[k] = Lib3dsWord(points.pointOf(face, k));
            const Edge* side = face.corners[k].edge;
            if (side && side->hasFlag(kDiagonal))
                written.flags = Lib3dsWord(written.flags & ~kSideVisible[k]);
        }
    }

    void filePoint(Point3D at, Lib3dsVector out) const
    {
        if (instance)
            at = instance->transformPoint(at);
        at = at.scaled(options.scale);
        const Point3D stored = options.yUp ? Point3D(at.x, -at.z, at.y) : at;
        out[0] = stored.x;
        out[1] = stored.y;
        out[2] = stored.z;
    }

    Lib3dsFile& file;
    const ThreeDsExportOptions& options;
    ShapeInstance* instance = nullptr;
};

} // namespace

ThreeDsExportOptions::ThreeDsExportOptions(const PrefGroup& group)
    : scale(optionScale(group, "Export Scale Factor"))
    , yUp(optionBool(group, "Convert To Y Up"))
    , subdivisionMesh(optionBool(group, "Export Subdivision Mesh"))
{
}

ThreeDsProblem write3ds(AtomicFile& target, const SceneForExport& scene, const ThreeDsExportOptions& options)
{
    Lib3dsFile* file = lib3ds_file_new();
    ThreeDsWriting writing(*file, options);
    writing.addMaterials(scene.materials);
    ThreeDsProblem problem = ThreeDsProblem::None;
    for (Shape* entry : scene.objects) {
        if (isExportedObject(*entry, scene.selectedOnly)
            && !writing.addObject(*entry)) {
            problem = ThreeDsProblem::TooManyPoints;
            break;
        }
    }
    if (problem == ThreeDsProblem::None) {
        ThreeDsFileWriter writer(target);
        if (!lib3ds_file_write(file, writer.io()) || target.failed())
            problem = ThreeDsProblem::CannotWrite;
    }
    lib3ds_file_free(file);
    return problem;
}

bool export3ds(AtomicFile& file, const String&, const SceneForExport& scene, const ThreeDsExportOptions& options)
{
    const ThreeDsProblem problem = write3ds(file, scene, options);
    if (problem == ThreeDsProblem::TooManyPoints)
        file.refuse(String(threeDsProblemText(problem)));
    return problem == ThreeDsProblem::None;
}
