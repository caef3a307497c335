// Writes the scene's materials as an MTL material library.
#include "formats/ObjFormat.h"

#include "formats/TextOutput.h"
#include "scene/Material.h"

namespace {

void writeColour(TextOutput& out, const char* keyword, const float* rgb)
{
    out.text(keyword);
    for (int i = 0; i < 3; ++i)
        out.character(' ').general(rgb[i]);
    out.character('\n');
}

} // namespace

bool writeMtl(AtomicFile& file, const String& folder, const Array<Material*>& materials)
{
    TextOutput out(file);
    for (const Material* material : materials) {
        out.text("newmtl ").text(singleWordName(material->name)).character('\n');
        writeColour(out, "Ka", material->ambient);
        writeColour(out, "Kd", material->diffuse);
        writeColour(out, "Ks", material->specular);
        out.text("Ns ").general(material->shininess).character('\n');
        // The path is kept even when the picture could not be loaded, so a
        // missing picture does not lose its name on the next save.
        const String texture = material->textureFile();
        if (!texture.isEmpty())
            out.text("map_Kd ").text(singleLineText(texture.withoutPrefix(folder.c_str()))).character('\n');
    }
    return out.flush();
}
