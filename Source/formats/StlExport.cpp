// Writes the scene's closed surfaces as an ASCII STL solid.
#include "formats/StlFormat.h"

#include "core/AtomicFile.h"
#include "formats/ExportedMesh.h"
#include "formats/FormatOptions.h"
#include "formats/SceneForExport.h"
#include "formats/TextOutput.h"
#include "shapes/Shape.h"

#include <algorithm>

// Exports in two passes over the same objects: the first finds the lowest scaled coordinate on
// each axis, the second writes the triangles with that point subtracted. The surfaces are checked
// before either pass, so a refused export has produced no text. Both passes must use the same
// selection, scale and mesh level, or a coordinate could fall below 0.
const char* const kStlNotClosedText
    = "Every edge in your objects must have exactly two adjacent faces to export to stl";

StlOptions::StlOptions(const PrefGroup& group)
    : scale(optionScale(group, "Export Scale Factor"))
    , subdivisionMesh(optionBool(group, "Export Subdivision Mesh"))
{
}

namespace {

class StlWriting {
public:
    StlWriting(TextOutput& output, const StlOptions& exportOptions)
        : out(output)
        , options(exportOptions)
    {
    }

    // Every coordinate is measured first, so that the lowest lands on 0.
    void measure(const ExportedMesh& mesh)
    {
        for (int v = 0; v < mesh.vertexSlots(); ++v) {
            // Dead slots must not count, or a vertex that is never written could shift the whole
            // solid.
            if (!mesh.isLiveVertex(v))
                continue;
            const Point3D at = mesh.position(v).scaled(options.scale);
            // The minimum is taken on each axis separately and need not be a real vertex. Scaled
            // points (2, -1, 5) and (0, 3, 4) give (0, -1, 4) and are later written as (2, 0, 1)
            // and (0, 4, 0). The first vertex is taken whole, so the starting value of lowest
            // plays no part.
            lowest = measured ? Point3D(std::min(lowest.x, at.x), std::min(lowest.y, at.y), std::min(lowest.z, at.z))
                              : at;
            measured = true;
        }
    }

    void write(const ExportedMesh& mesh)
    {
        Array<ExportedCorner> corners;
        for (int f = 0; f < mesh.faceSlots(); ++f) {
            if (!mesh.isLiveFace(f))
                continue;
            const Point3D normal = mesh.faceNormal(f);
            corners.clear();
            mesh.appendTriangles(f, corners);
            // Corners come in threes, so a face split into two triangles gives six corners and two
            // facets.
            for (int t = 0; t + 2 < corners.count; t += 3) {
                out.text("\tfacet normal ");
                triple(normal);
                out.text("\t\touter loop\n");
                for (int k = t; k < t + 3; ++k) {
                    out.text("\t\t\tvertex ");
                    triple(mesh.position(corners[k].vertex).scaled(options.scale).minus(lowest));
                }
                out.text("\t\tendloop\n\tendfacet\n");
            }
        }
    }

private:
    void triple(const Point3D& value)
    {
        out.general(value.x).character(' ').general(value.y).character(' ').general(value.z).character('\n');
    }

    TextOutput& out;
    const StlOptions& options;
    Point3D lowest;
    bool measured = false;
};

} // namespace

bool stlSurfacesClosed(const SceneForExport& scene)
{
    for (Shape* entry : scene.objects) {
        if (!isExportedObject(*entry, scene.selectedOnly) || exportedInstance(*entry))
            continue;
        // One face means an open border and three or more a branching surface; both fail, as does
        // a loose edge with none.
        for (const Edge* edge : entry->edges)
            if (edge->faces.count != 2)
                return false;
    }
    return true;
}

bool exportStl(AtomicFile& file, const String&, const SceneForExport& scene, const StlOptions& options)
{
    if (!stlSurfacesClosed(scene)) {
        file.refuse(String(kStlNotClosedText));
        return false;
    }
    TextOutput out(file);
    StlWriting writing(out, options);
    // Each mesh view is built for one object and dropped, then built again in the second pass, so
    // the views are not all held at once.
    for (Shape* entry : scene.objects)
        if (isExportedObject(*entry, scene.selectedOnly))
            writing.measure(ExportedMesh(*entry, options.subdivisionMesh));
    out.text("solid\n");
    for (Shape* entry : scene.objects)
        if (isExportedObject(*entry, scene.selectedOnly))
            writing.write(ExportedMesh(*entry, options.subdivisionMesh));
    out.text("endsolid");
    return out.flush();
}
