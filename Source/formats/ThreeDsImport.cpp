// Reads a 3DS file's materials and meshes into new materials and shapes,
// merging the triangles whose shared side the file marks invisible.
#include "formats/ThreeDsFormat.h"

#include "core/FreshMesh.h"
#include "core/ObjectPool.h"
#include "formats/FormatOptions.h"
#include "formats/PartsLeftOut.h"
#include "formats/ReadModel.h"
#include "formats/ThreeDsChunkCheck.h"
#include "formats/ThreeDsStreams.h"
#include "scene/Material.h"
#include "shapes/Shape.h"

#include <lib3ds/file.h>
#include <lib3ds/material.h>
#include <lib3ds/mesh.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace {

// A face's visibility bits, by the corner that starts the side: A-B, B-C, C-A.
const Lib3dsWord kSideVisibleBits[3] = { 0x04, 0x02, 0x01 };

// lib3ds keeps names in 64-byte fields; a file may fill one without a terminator.
String fieldText(const char (&field)[64])
{
    return String(std::string(field, strnlen(field, sizeof field)).c_str());
}

class ThreeDsReading {
public:
    ThreeDsReading(const ThreeDsImportOptions& options, const String& path)
        : options(options)
        , folder(path.directory())
    {
    }

    void readMaterials(const Lib3dsFile& file)
    {
        for (const Lib3dsMaterial* read = file.materials; read; read = read->next) {
            Material* material = new Material(read->diffuse);
            material->setAmbient(read->ambient);
            material->setShininess(read->shininess);
            material->name = fieldText(read->name);
            const String texture = fieldText(read->texture1_map.name);
            if (!texture.isEmpty() && !material->setTexture(texture))
                material->setTexture(folder.concat(texture));
            materials.append(material);
        }
    }

    // Whether every point, where it lands in the scene, and every texture
    // coordinate is a finite number.
    bool coordinatesFinite(const Lib3dsFile& file) const
    {
        for (const Lib3dsMesh* mesh = file.meshes; mesh; mesh = mesh->next) {
            for (Lib3dsDword p = 0; p < mesh->points; ++p)
                if (!filePoint(mesh->pointL[p].pos).isFinite())
                    return false;
            for (Lib3dsDword t = 0; t < mesh->texels; ++t)
                if (!std::isfinite(mesh->texelL[t][0]) || !std::isfinite(mesh->texelL[t][1]))
                    return false;
        }
        return true;
    }

    // A mesh that keeps no face is left out: what its dropped faces leave
    // would be written out again as a stray object. A mesh of points alone
    // (another modeler's guide or marker) and one whose every triangle
    // collapses once its points are joined are named as left out.
    void readMesh(const Lib3dsMesh& mesh)
    {
        if (mesh.faces == 0 && mesh.points > 0)
            leftOut.count("point object", "point objects");
        bool anyCollapsed = false;
        Shape* shape = ObjectPool<Shape>::create();
        const std::vector<Vertex*> vertexOfPoint = weldedVertices(mesh, *shape);
        Array<int> hiddenSides; // face index * 3 + side
        bool anySideVisible = false;
        for (Lib3dsDword f = 0; f < mesh.faces; ++f) {
            const Lib3dsFace& read = mesh.faceL[f];
            if (!cornersSound(read, mesh.points)) {
                note(ThreeDsProblem::BadIndex);
                continue;
            }
            const Lib3dsWord* points = read.points;
            // Welded together, two corners leave a face without area; its
            // neighbours meet across it.
            if (vertexOfPoint[points[0]] == vertexOfPoint[points[1]]
                || vertexOfPoint[points[1]] == vertexOfPoint[points[2]]
                || vertexOfPoint[points[2]] == vertexOfPoint[points[0]]) {
                anyCollapsed = true;
                continue;
            }
            anySideVisible = anySideVisible || (read.flags & 0x07) != 0;
            Face* face = ObjectPool<Face>::create();
            face->material = materialNamed(fieldText(read.material));
            for (int k = 0; k < 3; ++k) {
                const Lib3dsWord point = points[k];
                face->addVertex(vertexOfPoint[point]);
                if (point < mesh.texels) {
                    face->corners[k].u = mesh.texelL[point][0];
                    face->corners[k].v = mesh.texelL[point][1];
                }
                if (!(read.flags & kSideVisibleBits[k]))
                    hiddenSides.append(shape->faces.count * 3 + k);
            }
            shape->addFace(face);
        }
        if (shape->faces.isEmpty()) {
            if (anyCollapsed)
                leftOut.count("mesh whose triangles all lack area", "meshes whose triangles all lack area");
            shape->recycle();
            return;
        }
        const FreshMesh finished(*shape, FreshMesh::Edges::DerivedByReader);
        shape->buildEdgesFromFaces();
        // Some writers flag every side hidden: then the flags tell nothing.
        if (options.detriangulate && anySideVisible)
            mergeAcrossHiddenSides(*shape, hiddenSides);
        shapes.append(shape);
    }

    void finish(ReadModel& made)
    {
        made.shapes.appendAll(shapes);
        made.materials.appendAll(materials);
        made.leftOut = leftOut.text();
    }

    ThreeDsProblem problem = ThreeDsProblem::None;

private:
    void note(ThreeDsProblem found)
    {
        if (problem == ThreeDsProblem::None)
            problem = found;
    }

    Point3D filePoint(const Lib3dsVector at) const
    {
        const Point3D scaled(at[0] * options.scale, at[1] * options.scale, at[2] * options.scale);
        return options.yUp ? Point3D(scaled.x, scaled.z, -scaled.y) : scaled;
    }

    // One vertex per position of the mesh's points, in the order of their
    // first points, answered per point. Writers split a point at every
    // texture seam (some at every crease); the corners keep the texture
    // coordinates of the points they name, so joining the points loses
    // nothing and gives back the mesh's closed surface. Sorting keeps the
    // work n log n however the positions fall.
    std::vector<Vertex*> weldedVertices(const Lib3dsMesh& mesh, Shape& shape) const
    {
        std::vector<Lib3dsDword> byPosition(mesh.points);
        std::iota(byPosition.begin(), byPosition.end(), Lib3dsDword(0));
        const Lib3dsPoint* at = mesh.pointL;
        auto before = [at](Lib3dsDword a, Lib3dsDword b) {
            return std::lexicographical_compare(at[a].pos, at[a].pos + 3, at[b].pos, at[b].pos + 3);
        };
        std::stable_sort(byPosition.begin(), byPosition.end(), before);
        // Each point's first point at its position: the first of its run.
        std::vector<Lib3dsDword> firstAt(mesh.points);
        for (size_t i = 0; i < byPosition.size(); ++i) {
            const bool newPosition = i == 0 || before(byPosition[i - 1], byPosition[i]);
            firstAt[byPosition[i]] = newPosition ? byPosition[i] : firstAt[byPosition[i - 1]];
        }
        std::vector<Vertex*> vertexOf(mesh.points);
        for (Lib3dsDword p = 0; p < mesh.points; ++p) {
            if (firstAt[p] == p) {
                vertexOf[p] = ObjectPool<Vertex>::create(filePoint(at[p].pos));
                shape.addVertex(vertexOf[p]);
            } else {
                vertexOf[p] = vertexOf[firstAt[p]];
            }
        }
        return vertexOf;
    }

    static bool cornersSound(const Lib3dsFace& face, Lib3dsDword points)
    {
        const Lib3dsWord* p = face.points;
        return p[0] < points && p[1] < points && p[2] < points && p[0] != p[1] && p[1] != p[2] && p[2] != p[0];
    }

    Material* materialNamed(const String& name) const
    {
        for (Material* material : materials)
            if (material->name == name)
                return material;
        return defaultMaterial();
    }

    // Only a side between two faces is a diagonal to remove: deleting a
    // border side would delete the face it bounds. Faces merge into regions
    // one side at a time, and a side is taken only where the two regions'
    // outlines meet at its two ends alone: the merged outline then passes
    // each of their points once, so no point is lost and no outline runs
    // through a point twice or closes around another.
    static void mergeAcrossHiddenSides(Shape& shape, const Array<int>& hiddenSides)
    {
        std::vector<int> regionOf(size_t(shape.faces.count));
        std::vector<std::set<const Vertex*>> outline(size_t(shape.faces.count));
        for (int f = 0; f < shape.faces.count; ++f) {
            Face* face = shape.faces[f];
            face->index = f;
            regionOf[size_t(f)] = f;
            for (const FaceCorner& corner : face->corners)
                outline[size_t(f)].insert(corner.vertex);
        }
        auto region = [&regionOf](int f) {
            while (regionOf[size_t(f)] != f)
                f = regionOf[size_t(f)] = regionOf[size_t(regionOf[size_t(f)])];
            return f;
        };
        Array<Edge*> diagonals;
        for (int side : hiddenSides) {
            Edge* edge = shape.faces[side / 3]->corners[side % 3].edge;
            if (!edge || edge->faces.count != 2)
                continue;
            int kept = region(edge->faces[0]->index);
            int joined = region(edge->faces[1]->index);
            if (kept == joined)
                continue;
            if (outline[size_t(kept)].size() < outline[size_t(joined)].size())
                std::swap(kept, joined);
            std::set<const Vertex*>& keptOutline = outline[size_t(kept)];
            std::set<const Vertex*>& joinedOutline = outline[size_t(joined)];
            bool meetOnlyAtEnds = true;
            for (const Vertex* vertex : joinedOutline)
                meetOnlyAtEnds = meetOnlyAtEnds
                    && (vertex == edge->vertex1 || vertex == edge->vertex2 || !keptOutline.count(vertex));
            if (!meetOnlyAtEnds)
                continue;
            keptOutline.insert(joinedOutline.begin(), joinedOutline.end());
            joinedOutline.clear();
            regionOf[size_t(joined)] = kept;
            diagonals.append(edge);
        }
        if (!diagonals.isEmpty())
            shape.InnerShape::deleteEdges(diagonals);
    }

    const ThreeDsImportOptions options;
    const String folder;
    Array<Material*> materials;
    Array<Shape*> shapes;
    PartsLeftOut leftOut;
};

} // namespace

const char* threeDsProblemText(ThreeDsProblem problem)
{
    switch (problem) {
    case ThreeDsProblem::None:
        return "";
    case ThreeDsProblem::CannotOpen:
        return "The file could not be opened.";
    case ThreeDsProblem::TooLong:
        return "The file is longer than 2 GiB, more than the 3DS reader takes; nothing was read.";
    case ThreeDsProblem::DamagedChunks:
        return "The file is damaged: its chunks run past their bounds or its faces name missing points.";
    case ThreeDsProblem::Unreadable:
        return "The file is not a 3DS file that can be read.";
    case ThreeDsProblem::NotFinite:
        return "The file holds a coordinate that is infinite or not a number; nothing was read.";
    case ThreeDsProblem::BadIndex:
        return "Some faces name one point twice; they were left out.";
    case ThreeDsProblem::TooManyPoints:
        return "A mesh has more than 65,535 points, more than a 3DS file can hold; nothing was exported.";
    case ThreeDsProblem::CannotWrite:
        return "The file could not be written.";
    }
    return "";
}

ThreeDsImportOptions::ThreeDsImportOptions(const PrefGroup& group)
    : scale(optionScale(group, "Import Scale Factor"))
    , yUp(optionBool(group, "Convert To Y Up"))
    , detriangulate(optionBool(group, "De-Triangulate On Import"))
{
}

bool import3ds(const char* path, const ThreeDsImportOptions& options, ReadModel& made, ThreeDsProblem* problem)
{
    ThreeDsReading reading(options, String(path));
    Array<unsigned char> bytes;
    Lib3dsFile* file = nullptr;
    ThreeDsProblem refusal = readWholeFile(path, bytes);
    if (refusal == ThreeDsProblem::None && !readyThreeDsChunks(bytes))
        refusal = ThreeDsProblem::DamagedChunks;
    if (refusal == ThreeDsProblem::None) {
        ThreeDsByteReader reader(bytes);
        file = lib3ds_file_new();
        if (!file || !lib3ds_file_read(file, reader.io()))
            refusal = ThreeDsProblem::Unreadable;
        else if (!reading.coordinatesFinite(*file))
            refusal = ThreeDsProblem::NotFinite;
    }
    if (refusal != ThreeDsProblem::None) {
        if (file)
            lib3ds_file_free(file);
        if (problem)
            *problem = refusal;
        return false;
    }
    reading.readMaterials(*file);
    for (const Lib3dsMesh* mesh = file->meshes; mesh; mesh = mesh->next)
        reading.readMesh(*mesh);
    lib3ds_file_free(file);
    reading.finish(made);
    if (problem)
        *problem = reading.problem;
    return true;
}
