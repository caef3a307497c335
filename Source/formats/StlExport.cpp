// Writes the scene's closed surfaces as an ASCII STL solid.
#include "formats/StlFormat.h"

#include "core/AtomicFile.h"
#include "formats/ExportedMesh.h"
#include "formats/TextOutput.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneObjectManager.h"
#include "shapes/Shape.h"

#include <algorithm>

const char* const kStlNotClosedText
    = "Every edge in your objects must have exactly two adjacent faces to export to stl";

namespace {

struct StlOptions {
    float scale = 1; // 0 or less counts as 1
    bool subdivisionMesh = true;

    explicit StlOptions(SceneApplicationManager& application)
        : scale(application.prefFloat(SettingsGroup::StlOptions, "Export Scale Factor"))
        , subdivisionMesh(application.prefBool(SettingsGroup::StlOptions, "Export Subdivision Mesh"))
    {
        if (!(scale > 0))
            scale = 1;
    }
};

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
            if (!mesh.isLiveVertex(v))
                continue;
            const Point3D at = mesh.position(v).scaled(options.scale);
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

bool stlSurfacesClosed(const ManagerTable& managers, bool selectedOnly)
{
    for (const Shape* entry : objectManagerOf(managers).shapes3D()) {
        if (!isExportedObject(*entry, selectedOnly) || entry->shapeKind() != kShapeKind)
            continue;
        for (const Edge* edge : entry->edges)
            if (edge->faces.count != 2)
                return false;
    }
    return true;
}

bool exportStl(AtomicFile& file, const String&, const ManagerTable& managers, bool selectedOnly)
{
    SceneApplicationManager& application = applicationManagerOf(managers);
    if (!stlSurfacesClosed(managers, selectedOnly)) {
        file.refuse(String(kStlNotClosedText));
        return false;
    }
    const StlOptions options(application);
    TextOutput out(file);
    StlWriting writing(out, options);
    const Array<Shape*>& objects = objectManagerOf(managers).shapes3D();
    for (Shape* entry : objects)
        if (isExportedObject(*entry, selectedOnly))
            writing.measure(ExportedMesh(*entry, options.subdivisionMesh));
    out.text("solid\n");
    for (Shape* entry : objects)
        if (isExportedObject(*entry, selectedOnly))
            writing.write(ExportedMesh(*entry, options.subdivisionMesh));
    out.text("endsolid");
    return out.flush();
}
