// Reads an MTL material library into new materials.
#include "formats/ObjFormat.h"

#include "formats/TextLineScanner.h"
#include "scene/Material.h"

namespace {

// Names other programs give their default material: such a block makes no
// material, and its lines change none.
bool namesADefaultMaterial(const TextSpan& name)
{
    return name.equals("Default") || name.equals("Material0") || name.equals("default");
}

// Three numbers after the keyword; false when any is missing or malformed.
bool readColour(TextSpan words, float* rgb)
{
    for (int i = 0; i < 3; ++i)
        if (!words.takeWord().toFloat(rgb[i]))
            return false;
    return true;
}

// Drops the options "-s u v w", "-o u v w" and "-mm base gain", in any order,
// from the front of a texture line.
TextSpan withoutTextureOptions(TextSpan rest)
{
    for (;;) {
        TextSpan after = rest;
        const TextSpan option = after.takeWord();
        const int values = option.equals("-s") || option.equals("-o") ? 3 : option.equals("-mm") ? 2 : 0;
        if (values == 0)
            return rest.trimmed();
        for (int i = 0; i < values; ++i)
            after.takeWord();
        rest = after;
    }
}

void loadTexture(Material& material, const TextSpan& path, const String& folder)
{
    if (path.isEmpty())
        return;
    const String given = path.toString();
    const String found = findExistingFile(given, folder);
    // A picture that cannot be read leaves its path, so that a later save keeps it.
    if (found.isEmpty() || !material.setTexture(found))
        material.texturePath = given;
}

void readMaterialLine(TextSpan words, const TextSpan& keyword, Material& material, const String& folder)
{
    float values[3];
    if (keyword.equals("Ka") && readColour(words, values))
        material.setAmbient(values[0], values[1], values[2], 1);
    else if (keyword.equals("Kd") && readColour(words, values))
        material.setDiffuse(values[0], values[1], values[2], 1);
    else if (keyword.equals("Ks") && readColour(words, values))
        material.setSpecular(values[0], values[1], values[2], 1);
    else if (keyword.equals("Ns") && words.takeWord().toFloat(values[0]))
        material.setShininess(values[0] < 0 ? 0 : values[0] > 128 ? 128 : values[0]);
    else if (keyword.equals("map_Kd"))
        loadTexture(material, withoutTextureOptions(words), folder);
}

} // namespace

bool readMtl(const char* path, Array<Material*>& materials)
{
    TextLineScanner scanner;
    if (!scanner.open(path))
        return false;
    const String folder = String(path).directory();
    // Lines before the first material, and those of a default block, belong
    // to no material this file makes; the program's own default is not the
    // file's to change.
    Material* current = nullptr;
    TextSpan line;
    while (scanner.nextLine(line)) {
        const TextSpan keyword = line.takeWord();
        if (keyword.equals("newmtl")) {
            // Names may hold blanks: "usemtl" names it by the whole rest of its line.
            const TextSpan name = line.trimmed();
            current = nullptr;
            if (name.isEmpty() || namesADefaultMaterial(name))
                continue;
            current = new Material();
            current->name = name.toString();
            materials.append(current);
        } else if (current) {
            readMaterialLine(line, keyword, *current, folder);
        }
    }
    return true;
}
