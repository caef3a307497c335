// The chunks of the binary scene file that describe the scene as a whole:
// materials and the views' reference images.
#include "formats/SceneFileBinaryChunks.h"

#include "scene/Material.h"

// Writes and reads the materials and the views' reference images. The fields inside these chunks
// carry no tags, so each reader must take them in exactly the order its writer puts them out.
// Strings are length-prefixed and bounded by the chunk's end. Texture paths lose the scene folder
// on writing and are looked up with the folder of the scene being read, so a scene can move
// together with its pictures.
void writeMaterialChunk(ModelOutputStream& out, const Material& material, const String& folder)
{
    const uint64_t chunk = beginChunk(out, "MATR");
    for (const float* colour : { material.diffuse, material.ambient, material.specular, material.emission })
        for (int i = 0; i < 4; ++i)
            writeFloat(out, colour[i]);
    // Truncation toward zero; a shininess no int holds (never a real one) is written as 0.
    const float shininess = material.shininess;
    writeInt(out, shininess > -2147483648.0f && shininess < 2147483648.0f ? static_cast<int>(shininess) : 0);
    writeStringField(out, material.name);
    writeStringField(out, material.textureFile().withoutPrefix(folder.c_str()));
    endChunk(out, chunk);
}

Material* readMaterialChunk(BinarySceneReading& reading, uint64_t end)
{
    ModelInputStream& in = reading.in;
    Material* material = new Material();
    float colour[4];
    auto readColour = [&]() {
        for (float& channel : colour)
            channel = readFloat(in);
        // Every call refills and returns the same array, so the four colours must be read one
        // statement at a time, in the writer's order.
        return colour;
    };
    material->setDiffuse(readColour());
    material->setAmbient(readColour());
    material->setSpecular(readColour());
    material->setEmission(readColour());
    material->setShininess(static_cast<float>(readInt(in)));
    material->name = reading.readStringField(end);
    const String texture = reading.readStringField(end);
    // An empty path means the material has no texture and is no problem. A picture that is not
    // found or not accepted is noted, and the material is still returned.
    if (!texture.isEmpty()) {
        const String found = findExistingFile(texture, reading.folder);
        if (found.isEmpty() || !material->setTexture(found))
            reading.note(BinarySceneProblem::TextureNotLoaded);
    }
    reading.finishChunk(end);
    return material;
}

void writeReferenceImageChunk(ModelOutputStream& out, const StoredReferenceImage& image)
{
    const uint64_t chunk = beginChunk(out, "CIMG");
    writeInt(out, image.viewId);
    writeStringField(out, image.path);
    for (const Point3D& corner : image.corners)
        for (float coordinate : { corner.x, corner.y, corner.z })
            writeFloat(out, coordinate);
    for (float uv : image.uvs)
        writeFloat(out, uv);
    endChunk(out, chunk);
}

void readReferenceImageChunk(BinarySceneReading& reading, uint64_t end)
{
    ModelInputStream& in = reading.in;
    StoredReferenceImage image;
    image.viewId = readInt(in);
    image.path = reading.readStringField(end);
    // The numbers are read into a local record first; the position check below decides whether it
    // is kept, so a short chunk adds no image.
    for (Point3D& corner : image.corners)
        for (float* coordinate : { &corner.x, &corner.y, &corner.z })
            *coordinate = readFloat(in);
    for (float& uv : image.uvs)
        uv = readFloat(in);
    // A record longer than its chunk ran into whatever follows it.
    if (in.failed() || in.position() > end)
        reading.note(BinarySceneProblem::Truncated);
    else if (!keepReferenceImage(reading.referenceImages, image))
        reading.note(BinarySceneProblem::BadValue);
    reading.finishChunk(end);
}
