// Writes the scene as a POV-Ray scene description: the user's header,
// preamble, background, camera, lights, textures, meshes and footer.
#include "formats/PovrayFormat.h"

#include "core/AtomicFile.h"
#include "core/ShapeKind.h"
#include "formats/ExportedMesh.h"
#include "formats/FormatOptions.h"
#include "formats/PovrayMesh.h"
#include "formats/RenderView.h"
#include "formats/SceneForExport.h"
#include "formats/TextOutput.h"
#include "formats/UserTextFile.h"
#include "scene/Light.h"
#include "scene/Material.h"

#include <algorithm>
#include <cmath>

namespace {

// The image keyword of a texture file, by its extension as written.
const char* imageKeyword(const String& textureFile)
{
    static const char* const kKeywords[][2] = { { "jpg", "jpeg" }, { "tga", "tga" }, { "iff", "iff" }, { "gif", "gif" },
        { "ppm", "ppm" }, { "pgm", "pgm" }, { "png", "png" }, { "tif", "tiff" }, { "bmp", "sys" } };
    const String extension = textureFile.extension();
    for (const auto& row : kKeywords)
        if (extension == String(row[0]))
            return row[1];
    return nullptr;
}

class PovrayWriting {
public:
    PovrayWriting(TextOutput& output, const SceneForExport& written, const PovrayOptions& exportOptions,
        const RenderView& renderView)
        : out(output)
        , scene(written)
        , options(exportOptions)
        , view(renderView)
    {
    }

    void write(UserTextFile& header, UserTextFile& footer, AtomicFile& file)
    {
        header.copyTo(out, file);
        out.text("\nglobal_settings {\n\tcharset ascii\n\t}\n\n"
                 "default {\n\ttexture {\n\t\tpigment { rgb <.9,.9,.9> }\n\t\t}\n\t}\n\n");
        background();
        if (options.camera && view.hasCamera)
            camera(view.camera);
        if (options.lights)
            lights();
        out.character('\n');
        const PovrayTextures textures(scene.materials);
        if (options.materials)
            for (int i = 0; i < textures.count(); ++i)
                declareTexture(textures.material(i), textures.identifier(i));
        for (Shape* entry : scene.objects)
            if (isExportedObject(*entry, scene.selectedOnly))
                writePovrayMesh(out, ExportedMesh(*entry, options.subdivisionMesh), textures);
        footer.copyTo(out, file);
    }

private:
    // Separators: a bare comma for the camera and background, comma and
    // blank for the lights.
    TextOutput& vector(const Point3D& value, const char* separator)
    {
        return out.character('<')
            .general(value.x)
            .text(separator)
            .general(value.y)
            .text(separator)
            .general(value.z)
            .character('>');
    }

    void background()
    {
        const float* rgb = view.background;
        out.text("background { color ");
        vector(Point3D(rgb[0], rgb[1], rgb[2]), ",").text(" }\n\n");
    }

    void camera(const RenderCamera& camera)
    {
        const Point3D eye = camera.eye;
        out.text("camera {\n\tlocation ");
        vector(eye, ",")
            .text("\n\tsky <0.00000, 1.00000, 0.00000>\n\tup <0.0, 1.0, 0.0>\n"
                  "\tright <-1.34197, 0.0, 0.0>\n\tangle ")
            .general(float(2 * camera.fieldOfView))
            .text("\n\tlook_at ");
        vector(eye.plus(camera.viewDirection), ",").text("\n\t}\n\n");
    }

    void lights()
    {
        bool any = false;
        for (Shape* shape : scene.everyObject) {
            if (shape->shapeKind() != kLightKind || (scene.selectedOnly && !shape->isSelected()))
                continue;
            any = true;
            light(*static_cast<Light*>(shape));
        }
        if (!any)
            areaLights();
    }

    void light(const Light& light)
    {
        if (light.kind < kPointLight || light.kind > kDirectionalLight)
            return;
        out.text("light_source {\n\t");
        vector(light.axisOrigin(), ", ").text("\n\tcolor rgb ");
        vector(Point3D(light.diffuse[0], light.diffuse[1], light.diffuse[2]), ", ").character('\n');
        if (light.kind != kPointLight) {
            out.text(light.kind == kSpotLight ? "\tspotlight\n\tpoint_at " : "\tparallel\n\tpoint_at ");
            vector(light.target, ", ").character('\n');
        }
        if (light.kind == kSpotLight)
            out.text("\tfalloff ")
                .general(light.spotCutoff)
                .text("\n\tradius ")
                .general(light.spotCutoff / (light.spotExponent + 1))
                .character('\n');
        if (light.kind != kDirectionalLight) {
            const float fade = light.linearAttenuation == 0 ? 1000 : 1 / light.linearAttenuation;
            out.text("\tfade_distance ").general(fade).text("\n\tfade_power 1\n");
        }
        out.text("\t}\n");
    }

    // Three soft lights above the scene, sized by its plain shapes.
    void areaLights()
    {
        Point3D reach(0, 0, 0);
        for (const Shape* shape : scene.everyObject) {
            if (shape->shapeKind() != kShapeKind)
                continue;
            for (const Vertex* vertex : shape->vertices)
                reach = Point3D(std::max(reach.x, std::fabs(vertex->x)), std::max(reach.y, std::fabs(vertex->y)),
                    std::max(reach.z, std::fabs(vertex->z)));
        }
        const float size = 0.5f * std::max(reach.x, reach.z);
        const Point3D places[3] = { { 0, 2 * reach.y, 0.1f * reach.z }, { -2 * reach.x, 2 * reach.y, 1.5f * reach.z },
            { 2 * reach.x, reach.y, -1.5f * reach.z } };
        for (int i = 0; i < 3; ++i) {
            out.text("light_source {\n\t<").general(places[i].x).text(", ").general(places[i].y);
            out.text(i == 0 ? ", " : ",").general(places[i].z).text(">\n\tcolor rgb .3\n\tarea_light\n\t<1, 0, 0>*");
            out.general(size).text(" <0, 0, 1>*").general(size).text(", 5, 5\n");
            if (i == 0)
                out.text("\tshadowless\n");
            out.text("\tadaptive 1          // 0,1,2,3...\n"
                     "\tjitter              // adds random softening of light\n"
                     "\tcircular            // make the shape of the light circular\n"
                     "\torient              // orient light\n"
                     "\t}\n");
        }
    }

    void declareTexture(const Material& material, const String& identifier)
    {
        out.text("#declare ").text(identifier).text(" =\ntexture{\n");
        if (material.hasTexture()) {
            const String file = material.textureFile();
            const char* keyword = imageKeyword(file);
            out.text("\tuv_mapping pigment{\n\t\timage_map{\n\t\t\t");
            if (keyword)
                out.text(keyword).character(' ');
            out.character('"')
                .text(singleLineText(file))
                .text("\"\n\t\t\tmap_type 0\n\t\t\tinterpolate 2\n\t\t\t}\n\t\t}\n");
        } else {
            float rgb[3];
            material.getDiffuse(rgb);
            out.text("\tpigment {\n\t\tcolor rgb ");
            vector(Point3D(rgb[0], rgb[1], rgb[2]), ", ").text("\n\t\t}\n");
        }
        out.text("\t}\n\n");
    }

    TextOutput& out;
    const SceneForExport& scene;
    const PovrayOptions& options;
    const RenderView& view;
};

} // namespace

PovrayOptions::PovrayOptions(const PrefGroup& group)
    : headerFile(optionString(group, "Header File"))
    , footerFile(optionString(group, "Footer File"))
    , camera(optionBool(group, "Include Camera"))
    , lights(optionBool(group, "Include Lights"))
    , materials(optionBool(group, "Include Materials"))
    , subdivisionMesh(optionBool(group, "Export Subdivision Mesh"))
{
}

bool exportPovray(AtomicFile& file, const SceneForExport& scene, const PovrayOptions& options, const RenderView& view)
{
    UserTextFile header("Header File", options.headerFile);
    UserTextFile footer("Footer File", options.footerFile);
    if (!header.copyableInto(file) || !footer.copyableInto(file))
        return false;
    TextOutput out(file);
    PovrayWriting(out, scene, options, view).write(header, footer, file);
    return out.flush() && !file.failed();
}
