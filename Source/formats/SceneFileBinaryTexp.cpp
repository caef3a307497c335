// The UV proxy in the binary scene file: a TEXP chunk is a shape chunk whose
// positions are UVs, plus TEXF (the source shape and the face pairs) and
// PINV (the pinned vertices).
#include "formats/SceneFileBinaryChunks.h"
#include "formats/SceneFileProxyVertices.h"

#include "core/ObjectPool.h"
#include "scene/TextureProxy.h"

namespace {

// A second TEXF replaces what the first one said rather than mix the faces
// of two sources.
void readFacePairs(BinarySceneReading& reading, uint64_t end, TextureProxy& proxy)
{
    ModelInputStream& in = reading.in;
    // Read as unsigned, so a negative number becomes a huge one and the single comparison below
    // rejects it too. On rejection the proxy keeps the source and pairs it already had.
    const uint32_t number = static_cast<uint32_t>(readInt(in));
    if (number >= static_cast<uint32_t>(reading.shapes.count)) {
        reading.note(BinarySceneProblem::BadIndex);
        return;
    }
    Shape* source = reading.shapes[static_cast<int>(number)];
    proxy.setSource(source);
    proxy.facePairs.clear();
    // A pair is two 4-byte integers, and the chunk stores no count: 20 bytes left after the source
    // number give 2 pairs, and the odd 4 bytes are not read.
    for (uint64_t pairs = reading.bytesLeft(end) / 8; pairs > 0; --pairs) {
        const uint32_t proxyFace = static_cast<uint32_t>(readInt(in));
        const uint32_t sourceFace = static_cast<uint32_t>(readInt(in));
        // Both numbers are read before either is checked, so a bad pair is dropped without
        // shifting the next. The proxy's faces must already be in place, which holds for written
        // files because FACS precedes TEXF.
        if (proxyFace < static_cast<uint32_t>(proxy.faces.count)
            && sourceFace < static_cast<uint32_t>(source->faces.count))
            proxy.facePairs.append(
                { proxy.faces[static_cast<int>(proxyFace)], source->faces[static_cast<int>(sourceFace)] });
        else
            reading.note(BinarySceneProblem::BadIndex);
    }
}

void readPins(BinarySceneReading& reading, uint64_t end, TextureProxy& proxy)
{
    for (uint64_t count = reading.bytesLeft(end) / 4; count > 0; --count) {
        const int index = readInt(reading.in);
        if (proxy.vertices.isValidIndex(index))
            proxy.vertices[index]->setFlag(kPinned);
        else
            reading.note(BinarySceneProblem::BadIndex);
    }
}

// The cast relies on the shape being a proxy, as the one readProxyChunk passes is. False means the
// tag is neither of the two handled here.
bool readProxyLinkChunk(BinarySceneReading& reading, const ChunkHeader& sub, Shape& shape)
{
    TextureProxy& proxy = static_cast<TextureProxy&>(shape);
    if (sub.is("TEXF"))
        readFacePairs(reading, sub.end, proxy);
    else if (sub.is("PINV"))
        readPins(reading, sub.end, proxy);
    else
        return false;
    return true;
}

} // namespace

void writeProxyLinkChunks(ModelOutputStream& out, const TextureProxy& proxy)
{
    // Without a source the pins are left out as well.
    if (!proxy.source)
        return;
    // Pairs are saved as face indices, so the source needs current numbers;
    // ShapeChunkWriter::write has already renumbered the proxy itself.
    proxy.source->renumberElements();
    uint64_t chunk = beginChunk(out, "TEXF");
    writeInt(out, proxy.source->key);
    for (const TextureProxy::FacePair& pair : proxy.facePairs) {
        writeInt(out, pair.proxy->index);
        writeInt(out, pair.source->index);
    }
    endChunk(out, chunk);

    chunk = beginChunk(out, "PINV");
    for (const Vertex* vertex : proxy.vertices)
        if (vertex->hasFlag(kPinned))
            writeInt(out, vertex->index);
    endChunk(out, chunk);
}

TextureProxy* readProxyChunk(BinarySceneReading& reading, uint64_t end)
{
    TextureProxy* proxy = ObjectPool<TextureProxy>::create();
    readShapeSubChunks(reading, end, *proxy, readProxyLinkChunk);
    // Still null when TEXF was absent or named a shape out of range.
    if (!proxy->source) {
        reading.note(BinarySceneProblem::BadIndex);
        proxy->recycle();
        return nullptr;
    }
    adoptProxyVertices(*proxy);
    proxy->renewNormals();
    proxy->copyUVsToSource();
    return proxy;
}
