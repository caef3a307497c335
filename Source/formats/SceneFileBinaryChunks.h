// What the chunk families of the binary scene file share: the framing of
// chunks and string fields, the state of one read, and the chunk writers
// and readers of each family.
#pragma once

#include "formats/ModelStream.h"
#include "formats/SceneFileBinary.h"
#include "formats/SceneFileLevels.h"
#include "formats/SceneFileReferenceImages.h"

#include <cstdint>

class Group;
class Light;
class Material;
class Shape;
class ShapeInstance;

// --- Writing (SceneFileBinaryFraming.cpp).
// Writes the tag (four letters) and a placeholder length; answers where the
// length stands, for endChunk.
uint64_t beginChunk(ModelOutputStream& out, const char* tag);
// A length placeholder without a tag (the byte count of a string field).
uint64_t beginChunk(ModelOutputStream& out);
// Writes the bytes since the placeholder into it. A chunk too long for its
// int length fails the stream rather than write a wrong length.
void endChunk(ModelOutputStream& out, uint64_t lengthPosition);
// An int byte count, then the text as 16-bit characters.
void writeStringField(ModelOutputStream& out, const String& text);

// --- Reading (SceneFileBinaryFraming.cpp).
struct ChunkHeader {
    char tag[5] = { 0, 0, 0, 0, 0 };
    // Offset just past the chunk; a negative length ends the chunk where
    // its payload would start.
    uint64_t end = 0;

    bool is(const char* name) const;
};

class BinarySceneReading {
public:
    BinarySceneReading(ModelInputStream& stream, const String& scenePath);

    // False at the end of the data (no tag could be read).
    bool readHeader(ChunkHeader& header);
    // The next sub-chunk of a chunk ending at parentEnd: false past that end.
    // A sub-chunk claiming more than its parent holds ends with the parent.
    bool readSubHeader(ChunkHeader& sub, uint64_t parentEnd);
    // True while the position is below end: false once a read has failed.
    bool within(uint64_t end) const { return in.position() < end; }
    uint64_t bytesLeft(uint64_t end) const { return in.bytesLeftBefore(end); }
    // Reads a count and checks that count items of itemBytes each fit before
    // end; a count that does not fit is noted and answers false.
    bool readCount(uint64_t end, uint64_t itemBytes, int& count);
    // An int byte count and half as many characters, bounded by end.
    String readStringField(uint64_t end);
    // Moves to the end of a chunk (never backwards).
    void finishChunk(uint64_t end) { in.skipTo(end); }
    // Remembers the first problem met.
    void note(BinarySceneProblem found);
    // Recycles every object and deletes every material and group read: the
    // scene never saw them.
    void discardRead();

    ModelInputStream& in;
    String folder;
    BinarySceneProblem problem = BinarySceneProblem::None;
    Array<Material*> materials;
    Array<Shape*> shapes; // SHAP shapes in file order
    // Every object by its number in the file, in file order: null where an
    // INST or LGHT chunk gave no object; a TEXP without a source takes no number.
    // Groups name objects by these numbers. They join the scene only once
    // the whole file is read and its levels are built.
    Array<Shape*> objects;
    Array<Group*> groups;
    Array<ShapeLevelRequest> levelRequests;
    // Given to the views once the whole file is read.
    Array<StoredReferenceImage> referenceImages;
};

// --- Scene chunks (SceneFileBinaryScene.cpp).
void writeMaterialChunk(ModelOutputStream& out, const Material& material, const String& folder);
Material* readMaterialChunk(BinarySceneReading& reading, uint64_t end);
// CIMG: the view id, the picture's path and the plane's corners with their
// texture coordinates. The reader keeps a usable record for the end of the
// read and never reads past its chunk into the next.
void writeReferenceImageChunk(ModelOutputStream& out, const StoredReferenceImage& image);
void readReferenceImageChunk(BinarySceneReading& reading, uint64_t end);

// --- Groups (SceneFileBinaryGroups.cpp).
// Writes the GRPS chunk when there are groups. Members name their objects by
// the numbers in the objects' keys (negative: not in this file, left out);
// element members are written by their index in the object's base mesh.
void writeGroupsChunk(ModelOutputStream& out, const Array<Group*>& groups);
// Reads up to 1,000 group records; members naming no object read or no
// element of its base mesh are left out, and a group left without members
// is dropped.
void readGroupsChunk(BinarySceneReading& reading, uint64_t end);

// --- Shape chunks (SceneFileBinaryShapeWrite.cpp, SceneFileBinaryShapeRead.cpp).
// DINF, PINF and AXIS: display state, lock and frame of a shape or instance.
void writeObjectState(ModelOutputStream& out, const Shape& shape);
// Reads a DINF, PINF, AXIS or SNAM sub-chunk into the object; false for any other tag.
bool readObjectStateChunk(BinarySceneReading& reading, const ChunkHeader& sub, Shape& object);
// Renumbers the shape and writes its SHAP chunk, or its TEXP chunk when it
// is a UV proxy. Faces name their material by its position in the scene's
// list, whose index words must hold it.
void writeShapeChunk(ModelOutputStream& out, Shape& shape, const Array<Material*>& materials);
// Reads a sub-chunk that one kind of object adds to the shape's; false for
// a tag it does not know.
using ExtraSubChunkReader = bool (*)(BinarySceneReading& reading, const ChunkHeader& sub, Shape& shape);
// Reads the sub-chunks of one SHAP or TEXP chunk into the new shape; tags
// the shape reader does not know go to extra, when given.
void readShapeSubChunks(BinarySceneReading& reading, uint64_t end, Shape& shape, ExtraSubChunkReader extra = nullptr);

// --- UV proxy chunks (SceneFileBinaryTexp.cpp).
class TextureProxy;
// TEXF and PINV: the source's object number (its key) with the face pairs,
// and the pinned vertices.
void writeProxyLinkChunks(ModelOutputStream& out, const TextureProxy& proxy);
// A proxy whose vertices are proxy vertices of its source, UVs written
// back to the source; null (nothing kept) when no SHAP shape of the file is
// its source.
TextureProxy* readProxyChunk(BinarySceneReading& reading, uint64_t end);

// --- Instance chunks (SceneFileBinaryInstance.cpp).
// Writes the INST chunk of an instance whose source has an object number
// in this file (its key); the caller skips the others.
void writeInstanceChunk(ModelOutputStream& out, ShapeInstance& instance);
// An instance of the first SHAP shape read until its INSI names another;
// null before any SHAP shape.
ShapeInstance* readInstanceChunk(BinarySceneReading& reading, uint64_t end);

// --- Light chunks (SceneFileBinaryLight.cpp).
void writeLightChunk(ModelOutputStream& out, const Light& light);
// The chunk's light, or null when it holds no whole light record.
Light* readLightChunk(BinarySceneReading& reading, uint64_t end);
