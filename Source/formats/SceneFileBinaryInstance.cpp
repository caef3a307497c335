// The INST chunk of the binary scene file: an instance names its source by
// object number and carries its own display state, frame and scale matrix.
#include "formats/SceneFileBinaryChunks.h"

#include "core/ObjectPool.h"
#include "shapes/ShapeInstance.h"

namespace {

// A number that names no SHAP shape of the file leaves the instance on the first one.
void readSource(BinarySceneReading& reading, ShapeInstance& instance)
{
    const int number = readInt(reading.in);
    if (reading.shapes.isValidIndex(number))
        instance.setSource(reading.shapes[number]);
    else
        reading.note(BinarySceneProblem::BadIndex);
}

void readScaleMatrix(ModelInputStream& in, ShapeInstance& instance)
{
    float values[16];
    for (float& value : values)
        value = readFloat(in);
    instance.setScaleMatrix(values);
}

} // namespace

void writeInstanceChunk(ModelOutputStream& out, ShapeInstance& instance)
{
    const uint64_t chunk = beginChunk(out, "INST");
    uint64_t sub = beginChunk(out, "SNAM");
    writeWideString(out, instance.name.c_str());
    endChunk(out, sub);
    sub = beginChunk(out, "INSI");
    writeInt(out, instance.sourceShape()->key);
    endChunk(out, sub);
    writeObjectState(out, instance);
    sub = beginChunk(out, "SMTX");
    for (int i = 0; i < 16; ++i)
        writeFloat(out, instance.scaleMatrix()[i]);
    endChunk(out, sub);
    endChunk(out, chunk);
}

ShapeInstance* readInstanceChunk(BinarySceneReading& reading, uint64_t end)
{
    if (reading.shapes.isEmpty()) {
        reading.note(BinarySceneProblem::BadIndex);
        return nullptr;
    }
    ShapeInstance* instance = ObjectPool<ShapeInstance>::create(reading.shapes[0], false);
    ChunkHeader sub;
    while (reading.readSubHeader(sub, end)) {
        if (sub.is("INSI"))
            readSource(reading, *instance);
        else if (sub.is("SMTX"))
            readScaleMatrix(reading.in, *instance);
        else
            readObjectStateChunk(reading, sub, *instance);
        reading.finishChunk(sub.end);
    }
    instance->syncWithSource(true);
    return instance;
}
