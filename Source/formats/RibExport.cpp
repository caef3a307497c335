// Writes the scene as a RenderMan RIB file: image, camera and lights, then
// each object's faces in one block per material. A shown subdivision level
// is streamed straight from its level arrays.
#include "formats/RibFormat.h"

#include "core/AtomicFile.h"
#include "core/Matrix4.h"
#include "core/ShapeKind.h"
#include "formats/FormatOptions.h"
#include "formats/RenderView.h"
#include "formats/SceneForExport.h"
#include "formats/TextOutput.h"
#include "formats/UserTextFile.h"
#include "scene/Light.h"
#include "scene/Material.h"
#include "shapes/ShapeInstance.h"

#include <cmath>
#include <unordered_map>

namespace {

// Holds the state that the steps of one object share. object() sets instance and source,
// collectMaterials() fills materials and faceMaterialIndex, and the block writers read them, so
// none of the private writers may run before object(). The output and options are held by
// reference and must outlive it.
class RibWriting {
public:
    RibWriting(TextOutput& output, const RibOptions& exportOptions)
        : out(output)
        , options(exportOptions)
    {
    }

    void vector(Point3D value) { out.general(value.x).character(' ').general(value.y).character(' ').general(value.z); }

    // Must run after the Projection line and before WorldBegin, since transforms given there take
    // the world to camera space. RIB applies the last transform to points first: move the eye to
    // the origin, turn by yaw, tilt by pitch, then flip z, because a RIB camera looks along +z.
    void camera(const RenderCamera& camera)
    {
        const Point3D direction = camera.viewDirection.normalized();
        // The view direction flattened onto the ground plane. Its angle to the full direction is
        // the pitch, and its z component alone gives the turn.
        const Point3D level = Point3D(direction.x, 0, direction.z).normalized();
        double pitch = std::acos(double(direction.dot(level))) * kDegreesPerRadian;
        // Rounding can push a dot product of two unit vectors just past 1, where acos gives NaN;
        // that case is a level view, so the angle becomes 0.
        if (std::isnan(pitch))
            pitch = 0;
        // acos never answers a negative angle, so the side comes from the sign of y: looking 30
        // degrees up gives -30, looking 30 degrees down gives 30.
        if (direction.y >= 0)
            pitch = -pitch;
        double turn = std::acos(double(level.z));
        if (std::isnan(turn))
            turn = 0;
        // Yaw is measured from -z, the direction that the flip turns into the camera's forward
        // axis. Looking along -z gives turn 180 and yaw 0; along +x, turn 90 and yaw 90; along -x,
        // the sign change below makes it -90.
        double yaw = 180 - turn * kDegreesPerRadian;
        if (-level.x >= 0)
            yaw = -yaw;
        const Point3D eye = camera.eye.scaled(options.scale);
        out.text("Scale 1 1 -1\n");
        out.text("Rotate ").general(float(pitch)).text(" 1 0 0\n");
        out.text("Rotate ").general(float(yaw)).text(" 0 1 0\n");
        out.text("Translate ");
        // Subtracting from -0.0f negates just as a unary minus does, zero included: a coordinate
        // of 0 becomes -0, where 0 - 0 would give +0.
        vector(Point3D(-0.0f - eye.x, -0.0f - eye.y, -0.0f - eye.z));
        out.text("\n\n");
    }

    // Light numbers are RIB handles and must differ. The ambient light holds 0, the stand-by
    // distant light 1, and the scene's lights start at 2 by list position, so a light skipped as
    // unselected leaves a gap: with only the third one selected, it is written as 2 + 2 = 4.
    void lights(const Array<Shape*>& sceneLights, bool selectedOnly)
    {
        out.text("LightSource \"ambientlight\" 0 \"lightcolor\" [1 1 1] \"intensity\" [.1]\n");
        bool any = false;
        for (int i = 0; i < sceneLights.count; ++i) {
            if (selectedOnly && !sceneLights[i]->isSelected())
                continue;
            any = true;
            light(*static_cast<const Light*>(sceneLights[i]), 2 + i);
        }
        if (!any)
            out.text("LightSource \"distantlight\" 1 \"from\" [10 10 10] \"to\" [0 2 4] \"intensity\" [1]\n");
        out.character('\n');
    }

    // An instance is written as its source's mesh, placed as it shows it.
    void object(Shape& entry)
    {
        // Set anew for each entry, to null for a plain shape, or placed() and turned() would go on
        // using the transform of the instance before it.
        instance = entry.shapeKind() == kInstanceKind ? static_cast<ShapeInstance*>(&entry) : nullptr;
        source = instance ? instance->sourceShape() : &entry;
        if (!source)
            return;
        // The level is the source's, also for an instance. With the option off, a subdivided shape
        // still goes to writeBase(), which writes its cage and leaves the subdividing to the
        // renderer.
        if (options.subdivisionMesh && source->currentLevel() > 0)
            writeLevel(source->levelView(source->currentLevel()));
        else
            writeBase();
    }

private:
    void light(const Light& light, int number)
    {
        const Point3D from = Point3D(light.axisOrigin()).scaled(options.scale);
        const Point3D to = Point3D(light.target).scaled(options.scale);
        // A falloff of 0 would give no finite intensity: it counts as 1.
        const double falloff = light.linearAttenuation != 0 ? light.linearAttenuation : 1;
        // An attenuation of 0.5 gives intensity 10, and the 0 that counts as 1 gives 5. A
        // directional light doesn't use this value; it gets a fixed 2 below.
        const float intensity = float(5 / falloff);
        const char* kinds[] = { "pointlight", "spotlight", "distantlight" };
        // The kind indexes the table above, so it is checked before the first use; the table must
        // stay in the order of the kind values.
        if (light.kind < 0 || light.kind > 2)
            return;
        out.text("LightSource \"").text(kinds[light.kind]).text("\" ").integer(number).text(" \"from\" [");
        vector(from);
        out.text("] ");
        if (light.kind != kPointLight) {
            out.text("\"to\" [");
            vector(to);
            out.text("] ");
        }
        out.text("\"lightcolor\" [");
        vector(Point3D(light.diffuse[0], light.diffuse[1], light.diffuse[2]));
        out.text("] ");
        if (light.kind == kDirectionalLight) {
            out.text("\"intensity\" [2]\n");
            return;
        }
        out.text("\"intensity\" [").general(intensity).text("] ");
        if (light.kind == kSpotLight)
            out.text("\"coneangle\" [").general(float(light.spotCutoff * kRadiansPerDegree)).text("] ");
        out.character('\n');
    }

    // The instance's transform comes first and the export scale last, so the distances between
    // objects scale along with the objects themselves. Directions in turned() take no scale.
    Point3D placed(Point3D at) const { return (instance ? instance->transformPoint(at) : at).scaled(options.scale); }
    Point3D turned(Point3D direction) const { return instance ? instance->transformDirection(direction) : direction; }

    // The distinct materials in order of first use; faces without one
    // count as the default material's.
    template <class MaterialOf> void collectMaterials(int faceCount, MaterialOf materialOf)
    {
        // A null from materialOf means the face is not written, which is why callers pass real
        // faces through orDefault(). Faces with materials A, null, B, A give the indices 0, -1, 1,
        // 0 and the list A, B.
        materials.count = 0;
        faceMaterialIndex.resize(faceCount);
        std::unordered_map<const Material*, int> seen;
        for (int f = 0; f < faceCount; ++f) {
            const Material* material = materialOf(f);
            if (!material) {
                faceMaterialIndex[f] = -1;
                continue;
            }
            // The count before appending is the position a new material will get. For one already
            // seen, emplace changes nothing and hands back the earlier position.
            const auto found = seen.emplace(material, materials.count);
            if (found.second)
                materials.append(material);
            faceMaterialIndex[f] = found.first->second;
        }
    }

    // Colour, surface and interpolation are RIB attributes, which apply to the geometry after
    // them, so this must come before the block's polygons.
    void blockStart(const Material& material, bool smooth)
    {
        float diffuse[3];
        material.getDiffuse(diffuse);
        out.text("Color [");
        vector(Point3D(diffuse[0], diffuse[1], diffuse[2]));
        out.text("]\n");
        out.text("Surface \"").text(singleLineText(material.name)).text("\"\n");
        out.text(smooth ? "ShadingInterpolation \"smooth\"\n" : "ShadingInterpolation \"constant\"\n");
    }

    static const Material* orDefault(const Material* material) { return material ? material : defaultMaterial(); }

    void writeBase()
    {
        Shape& mesh = *source;
        int position = 0;
        // These numbers are written as point indices, and the "P" loop below fetches
        // mesh.vertices[v] by the same count, so they must run from 0 in array order without gaps.
        for (Vertex* vertex : mesh.vertices)
            vertex->number = position++;
        collectMaterials(mesh.faces.count, [&mesh](int f) {
            // A face with fewer than three corners has no area to draw; null keeps it out of every
            // block, and a material used by such faces alone gets no block.
            return mesh.faces[f]->corners.count >= 3 ? orDefault(mesh.faces[f]->material) : nullptr;
        });
        const bool cage = mesh.currentLevel() > 0;
        const bool smooth = mesh.isSmoothShaded();
        for (int m = 0; m < materials.count; ++m) {
            blockStart(*materials[m], cage || smooth);
            const int highest = cage ? writeCage(mesh, m) : writeTriangles(mesh, m);
            out.text("\"P\" [");
            // Each block repeats the points from 0 up to the highest one it uses, so the indices
            // need no renumbering. A block using vertices 0, 2 and 5 writes six points, three of
            // them unused.
            for (int v = 0; v <= highest; ++v) {
                vector(placed(*mesh.vertices[v]));
                out.character(' ');
            }
            out.text("]\n");
            if (!smooth)
                continue;
            out.text("\"N\" [");
            for (int v = 0; v <= highest; ++v) {
                vector(turned(mesh.vertices[v]->normalVector()));
                out.character(' ');
            }
            out.text("]\n");
        }
    }

    // Answers the highest vertex number written.
    int writeCage(const Shape& mesh, int material)
    {
        int highest = 0;
        out.text("SubdivisionMesh \"catmull-clark\" [");
        for (int f = 0; f < mesh.faces.count; ++f)
            if (faceMaterialIndex[f] == material)
                out.integer(mesh.faces[f]->corners.count).character(' ');
        out.text("] [");
        for (int f = 0; f < mesh.faces.count; ++f) {
            if (faceMaterialIndex[f] != material)
                continue;
            for (const FaceCorner& corner : mesh.faces[f]->corners) {
                highest = std::max(highest, corner.vertex->number);
                out.integer(corner.vertex->number).character(' ');
            }
        }
        out.text("]\n");
        // A crease naming a point past this block's "P" list would point
        // outside it.
        creases.count = 0;
        for (const Edge* edge : mesh.edges)
            if (edge->hasFlag(kCrease) && edge->vertex1->number <= highest && edge->vertex2->number <= highest)
                creases.append(edge);
        // Tags, their argument counts, the integers and the floats are four parallel lists.
        // "interpolateboundary" takes 0 0, and each crease 2 1: two vertex numbers and one
        // sharpness. Two creases thus give the counts 0 0 2 1 2 1, four integers and two floats,
        // and all the loops must run over the same creases.
        out.text("[\"interpolateboundary\" ");
        for (int c = 0; c < creases.count; ++c)
            out.text("\"crease\" ");
        out.text("] [0 0 ");
        for (int c = 0; c < creases.count; ++c)
            out.text("2 1 ");
        out.text("] [");
        for (const Edge* edge : creases)
            out.integer(edge->vertex1->number).character(' ').integer(edge->vertex2->number).character(' ');
        out.text("] [");
        for (int c = 0; c < creases.count; ++c)
            out.text("10 ");
        out.text("]\n");
        return highest;
    }

    int writeTriangles(const Shape& mesh, int material)
    {
        triangles.count = 0;
        for (int f = 0; f < mesh.faces.count; ++f)
            if (faceMaterialIndex[f] == material)
                mesh.faces[f]->triangulate(triangles);
        out.text("PointsPolygons [");
        for (int t = 0; t + 2 < triangles.count; t += 3)
            out.text("3 ");
        out.text("] [");
        int highest = 0;
        // Stops at the last whole triangle, in step with the loop that wrote the 3s: seven entries
        // would give two 3s and six indices.
        for (int i = 0; i < triangles.count - triangles.count % 3; ++i) {
            highest = std::max(highest, triangles[i]);
            out.integer(triangles[i]).character(' ');
        }
        out.text("]\n");
        return highest;
    }

    // Live slots only, the live vertices numbered in slot order; the level's
    // quads are written as they are.
    void writeLevel(const LevelView& view)
    {
        const int slots = view.vertexCount();
        numbers.resize(slots);
        int live = 0;
        // The counter moves on for live vertices only, so slots that are live, dead, live get 0,
        // -1, 1.
        for (int v = 0; v < slots; ++v)
            numbers[v] = view.isDeadVertex(v) ? -1 : live++;
        collectMaterials(view.faceCount(),
            [&view](int f) { return view.isDeadFace(f) ? nullptr : orDefault(view.faceMaterial(f)); });
        const bool smooth = InnerShape::isSmoothMode(view.shadingMode());
        for (int m = 0; m < materials.count; ++m) {
            blockStart(*materials[m], true);
            int highest = 0;
            out.text("PointsPolygons [");
            for (int f = 0; f < view.faceCount(); ++f)
                if (faceMaterialIndex[f] == m)
                    out.text("4 ");
            out.text("] [");
            for (int f = 0; f < view.faceCount(); ++f) {
                if (faceMaterialIndex[f] != m)
                    continue;
                for (int k = 0; k < 4; ++k) {
                    const int number = numbers[view.faceVertex(f, k)];
                    highest = std::max(highest, number);
                    out.integer(number).character(' ');
                }
            }
            out.text("]\n");
            levelList("\"P\" [", view, highest, false);
            if (smooth)
                levelList("\"N\" [", view, highest, true);
        }
    }

    void levelList(const char* start, const LevelView& view, int highest, bool normals)
    {
        out.text(start);
        // Live numbers rise with the slot, so the first one above highest ends the list. A dead
        // slot's -1 passes this test and is skipped inside: with numbers 0, -1, 1, 2 and highest
        // 1, slots 0 and 2 are written.
        for (int v = 0; v < view.vertexCount() && numbers[v] <= highest; ++v) {
            if (numbers[v] < 0)
                continue;
            vector(normals ? turned(view.normal(v)) : placed(view.position(v)));
            out.character(' ');
        }
        out.text("]\n");
    }

    TextOutput& out;
    const RibOptions& options;
    ShapeInstance* instance = nullptr;
    Shape* source = nullptr;
    Array<const Material*> materials;
    // Refilled for each object, and indexed by face position in the base mesh or by face slot in
    // the level, whichever is being written.
    Array<int> faceMaterialIndex; // into materials, -1 for faces not written
    Array<int> triangles;
    Array<int> numbers;
    Array<const Edge*> creases;
};

void writeFrame(TextOutput& out, const RibOptions& options, const RenderView& view)
{
    out.text("version 3.2\n");
    out.text("Display \"scene.tif\" \"framebuffer\" \"rgb\"\n");
    out.text("Format ").integer(options.width).character(' ').integer(options.height).text(" 1\n");
    out.text("Declare \"bgcolor\" \"uniform color\"\n");
    out.text("Imager \"background\" \"bgcolor\" [");
    for (int i = 0; i < 3; ++i)
        out.general(view.background[i]).text(i < 2 ? " " : "]\n");
    out.text("PixelSamples 3 3\n");
    // The camera stores half the opening angle while RIB wants the whole, so 22.5 is written as
    // 45. Without a camera it is 90.
    out.text("Projection \"perspective\" \"fov\" [")
        .general(view.hasCamera ? float(2 * view.camera.fieldOfView) : 90.0f);
    out.text("]\n");
    out.text("Orientation \"lh\"\n\n");
}

} // namespace

RibOptions::RibOptions(const PrefGroup& group)
    : scale(optionScale(group, "Export Scale Factor"))
    , width(optionInt(group, "Render Width"))
    , height(optionInt(group, "Render Height"))
    , headerFile(optionString(group, "Header File"))
    , footerFile(optionString(group, "Footer File"))
    , includeCamera(optionBool(group, "Include Camera"))
    , includeLights(optionBool(group, "Include Lights"))
    , subdivisionMesh(optionBool(group, "Export Subdivision Mesh"))
{
}

bool exportRib(AtomicFile& file, const SceneForExport& scene, const RibOptions& options, const RenderView& view)
{
    UserTextFile header("Header File", options.headerFile);
    UserTextFile footer("Footer File", options.footerFile);
    // Both files are checked before any output, so that an unusable footer is found now and not
    // after the whole scene has been written.
    if (!header.copyableInto(file) || !footer.copyableInto(file))
        return false;
    TextOutput out(file);
    RibWriting writing(out, options);
    header.copyTo(out, file);
    writeFrame(out, options, view);
    if (options.includeCamera && view.hasCamera)
        writing.camera(view.camera);
    out.text("WorldBegin\n");
    if (options.includeLights)
        writing.lights(scene.lights, scene.selectedOnly);
    out.text("\nAttributeBegin\n");
    for (Shape* entry : scene.objects) {
        const int kind = entry->shapeKind();
        // The object list can hold other kinds, which have no mesh to write here; the check also
        // guards the cast in object().
        if ((kind == kShapeKind || kind == kInstanceKind) && (!scene.selectedOnly || entry->isSelected()))
            writing.object(*entry);
    }
    out.text("AttributeEnd\n");
    out.text("WorldEnd\n");
    footer.copyTo(out, file);
    // The flush comes first, so that the file is asked about failures only after the last output
    // has gone to it.
    return out.flush() && !file.failed();
}
