// The LGHT chunk of the binary scene file: a light's kind, place, colours
// and falloff (LNFO) and its name (SNAM).
#include "formats/SceneFileBinaryChunks.h"

#include "core/ObjectPool.h"
#include "scene/Light.h"

namespace {

// Kind, position, target, three colours of four floats and five floats.
constexpr uint64_t kLightInfoBytes = 96;

void writeLightPoint(ModelOutputStream& out, const Point3D& point)
{
    writeFloat(out, point.x);
    writeFloat(out, point.y);
    writeFloat(out, point.z);
}

void writeColour(ModelOutputStream& out, const float* rgba)
{
    for (int i = 0; i < 4; ++i)
        writeFloat(out, rgba[i]);
}

Point3D readLightPoint(ModelInputStream& in)
{
    const float x = readFloat(in);
    const float y = readFloat(in);
    const float z = readFloat(in);
    return Point3D(x, y, z);
}

void readColour(ModelInputStream& in, float* rgba)
{
    for (int i = 0; i < 4; ++i)
        rgba[i] = readFloat(in);
}

// A record shorter than its fields makes no light, rather than one built
// from the bytes of whatever follows.
Light* readLightInfo(BinarySceneReading& reading, uint64_t end)
{
    if (reading.bytesLeft(end) < kLightInfoBytes) {
        reading.note(BinarySceneProblem::CountTooLarge);
        return nullptr;
    }
    ModelInputStream& in = reading.in;
    const int kind = readInt(in);
    if (kind < kPointLight || kind > kDirectionalLight)
        reading.note(BinarySceneProblem::BadValue);
    const Point3D position = readLightPoint(in);
    Light* light = ObjectPool<Light>::create(kind, position, nullptr);
    const Point3D target = readLightPoint(in);
    readColour(in, light->diffuse);
    readColour(in, light->ambient);
    readColour(in, light->specular);
    light->spotExponent = readFloat(in);
    light->spotCutoff = readFloat(in);
    light->constantAttenuation = readFloat(in);
    light->linearAttenuation = readFloat(in);
    light->quadraticAttenuation = readFloat(in);
    light->setPosition(position);
    light->target.setCoordinates(target.x, target.y, target.z);
    return light;
}

} // namespace

void writeLightChunk(ModelOutputStream& out, const Light& light)
{
    const uint64_t chunk = beginChunk(out, "LGHT");
    const uint64_t info = beginChunk(out, "LNFO");
    writeInt(out, light.kind);
    writeLightPoint(out, light.position());
    writeLightPoint(out, light.target);
    writeColour(out, light.diffuse);
    writeColour(out, light.ambient);
    writeColour(out, light.specular);
    writeFloat(out, light.spotExponent);
    writeFloat(out, light.spotCutoff);
    writeFloat(out, light.constantAttenuation);
    writeFloat(out, light.linearAttenuation);
    writeFloat(out, light.quadraticAttenuation);
    endChunk(out, info);
    const uint64_t name = beginChunk(out, "SNAM");
    writeWideString(out, light.name.c_str());
    endChunk(out, name);
    endChunk(out, chunk);
}

Light* readLightChunk(BinarySceneReading& reading, uint64_t end)
{
    Light* light = nullptr;
    String heldName;
    ChunkHeader sub;
    while (reading.readSubHeader(sub, end)) {
        if (sub.is("SNAM")) {
            heldName = readWideString(reading.in, static_cast<uint32_t>(reading.bytesLeft(sub.end) / 2));
            if (light)
                light->name = heldName;
        } else if (sub.is("LNFO") && !light) {
            // One light per chunk: a second LNFO is skipped like any other sub-chunk.
            light = readLightInfo(reading, sub.end);
            if (light && !heldName.isEmpty())
                light->name = heldName;
        }
        reading.finishChunk(sub.end);
    }
    return light;
}
