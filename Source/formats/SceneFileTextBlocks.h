// What the block families of the text scene file share: the state of one
// read, and the writers and readers of each family of blocks.
#pragma once

#include "formats/SceneFileReferenceImages.h"
#include "formats/SceneFileText.h"
#include "formats/SceneFileTextStreams.h"

class Group;
class Light;
class Material;
class Shape;
class ShapeInstance;
class TextureProxy;

// --- Writing. Objects carry their number in the file in their key (-1:
// not in the file), materials theirs in their index word.

// The element's list position, or -1 when it is not the element listed
// there (a partner in another mesh, a material off the scene's list).
template <class Element> int listedPosition(const Array<Element*>& list, const Element* element)
{
    return element && list.isValidIndex(element->index) && list[element->index] == element ? element->index : -1;
}

// SceneFileTextWriteShape.cpp: the shape or proxy block, and the
// displacement block of a shape.
void writeShapeBlock(TextSceneOutput& out, Shape& shape, const Array<Material*>& materials);
void writeDisplacementBlock(TextSceneOutput& out, const Shape& shape);

// SceneFileTextWriteObjects.cpp: materials, instances, lights, groups.
void writeMaterialBlock(TextSceneOutput& out, const Material& material, const String& folder);
void writeInstanceBlock(TextSceneOutput& out, const ShapeInstance& instance);
void writeLightBlock(TextSceneOutput& out, const Light& light);
// Members name their objects by number; members of objects not in the file
// are left out, and a group of no kind the format knows is the lone line
// "-endGrp".
void writeGroupBlock(TextSceneOutput& out, const Group& group);
// SceneFileTextReferenceImage.cpp: the "-camimg" line.
void writeReferenceImageLine(TextSceneOutput& out, const StoredReferenceImage& image);

// --- Reading.

// A UV proxy's link to its source as the file gives it: by numbers, resolved
// when the whole file is read, since its source may stand after it.
struct PendingProxyLink {
    TextureProxy* proxy = nullptr;
    int number = -1; // the proxy's own
    int sourceNumber = -1;
    struct Pair {
        int proxyFace = 0;
        int sourceFace = 0;
    };
    Array<Pair> pairs;
};

class TextSceneReading {
public:
    TextSceneReading(TextSceneInput& input, const String& scenePath);

    // Remembers the first problem met.
    void note(TextSceneProblem found);
    // The object the number names, or null (noted as a bad index).
    Shape* objectAt(int number);
    // The request of the shape, made when it has none yet.
    ShapeLevelRequest& levelRequestOf(Shape& shape);
    // Recycles every object and deletes every material and group read: the
    // scene never saw them.
    void discardRead();
    // Reads words up to the end keyword, handing every other word to handle,
    // which answers false when a value of its line could not be read. Input
    // that ends or fails inside the block is noted, and the block ends there
    // as at its end keyword.
    template <class Handler> void readBlock(const char* endKeyword, Handler handle)
    {
        String word;
        for (;;) {
            if (!in.word(word)) {
                note(TextSceneProblem::Truncated);
                return;
            }
            if (isKeyword(word, endKeyword))
                return;
            if (!handle(word)) {
                note(TextSceneProblem::Truncated);
                return;
            }
        }
    }

    TextSceneInput& in;
    String folder;
    TextSceneProblem problem = TextSceneProblem::None;
    Material* currentMaterial = nullptr; // kept from one shape block to the next
    Array<Material*> materials;
    Array<Shape*> objects; // every object by its number in the file
    Array<Group*> groups;
    // With the level each shape asked to be shown at with "-subl".
    Array<ShapeLevelRequest> levelRequests;
    Array<PendingProxyLink> proxyLinks;
    // Given to the views once the whole file is read.
    Array<StoredReferenceImage> referenceImages;
};

// Materials named "Default" or "Material0" stand for the default material:
// faces that name them take the default material, and they never join the scene.
bool standsForDefaultMaterial(const Material& material);

// Each reader reads up to its block's end keyword; a failed read ends the
// block as that keyword would.

// SceneFileTextReferenceImage.cpp: the values of a "-camimg" line; an
// unknown view word stands for the perspective view.
void readReferenceImageLine(TextSceneReading& reading);
// SceneFileTextReadShape.cpp: "-Shape" and "-Texshape".
void readShapeBlock(TextSceneReading& reading, bool proxy);
// SceneFileTextReadObjects.cpp.
void readMaterialBlock(TextSceneReading& reading);
void readLightBlock(TextSceneReading& reading);
void readInstanceBlock(TextSceneReading& reading);
void readGroupBlock(TextSceneReading& reading, int type);
void readDisplacementBlock(TextSceneReading& reading);
// SceneFileTextReadProxies.cpp: binds the proxies of the read to their
// sources once the whole file is read; proxies that find none are appended
// to unbound.
void bindProxies(TextSceneReading& reading, Array<Shape*>& unbound);
