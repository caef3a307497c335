// Reads the text scene file's material, light, instance, group and
// displacement blocks.
#include "formats/SceneFileTextBlocks.h"

#include "core/CoreSettings.h"
#include "core/ObjectPool.h"
#include "core/ShapeKind.h"
#include "formats/GroupElements.h"
#include "scene/Group.h"
#include "scene/Light.h"
#include "scene/Material.h"
#include "shapes/ShapeInstance.h"

#include <cmath>

namespace {

// Reads a colour and hands it to set; false when the colour could not be read.
template <class Setter> bool readColour(TextSceneInput& in, Setter set)
{
    float rgba[4];
    // When the read fails, set is not called and the colour keeps its earlier value.
    if (!in.colour(rgba))
        return false;
    set(rgba);
    return true;
}

bool readReal(TextSceneInput& in, float& value)
{
    return in.real(value);
}

// Reads the picture's path and gives the material the file found for it. A picture that cannot be
// used is noted, but the material stays and its block is read on.
void readTexture(TextSceneReading& reading, Material& material)
{
    const String path = readQuotedString(reading.in);
    // No path means no texture, which is not a problem to report.
    if (path.isEmpty())
        return;
    const String found = findExistingFile(path, reading.folder);
    if (found.isEmpty() || !material.setTexture(found))
        reading.note(TextSceneProblem::TextureNotLoaded);
}

// Handles one word of a material block for readBlock. False means a value was unreadable and ends
// the block as truncated; an unknown word answers true, and values after it then arrive here as
// words and are skipped in turn.
bool readMaterialWord(TextSceneReading& reading, Material& material, const String& word)
{
    TextSceneInput& in = reading.in;
    if (isKeyword(word, "-dif"))
        return readColour(in, [&](const float* c) { material.setDiffuse(c); });
    if (isKeyword(word, "-amb"))
        return readColour(in, [&](const float* c) { material.setAmbient(c); });
    if (isKeyword(word, "-spec"))
        return readColour(in, [&](const float* c) { material.setSpecular(c); });
    if (isKeyword(word, "-emis"))
        return readColour(in, [&](const float* c) { material.setEmission(c); });
    if (isKeyword(word, "-shin")) {
        float shininess = 0;
        if (!in.real(shininess))
            return false;
        material.setShininess(shininess);
    } else if (isKeyword(word, "-tex")) {
        readTexture(reading, material);
    } else if (isKeyword(word, "-name")) {
        material.name = readQuotedString(in);
    }
    return true;
}

// Handles one word of a light block, under the same rule as readMaterialWord: false only for an
// unreadable value. Each word changes the light at once, so what was set before a failure stays.
bool readLightWord(TextSceneInput& in, Light& light, const String& word)
{
    Point3D point;
    if (isKeyword(word, "-ltyp")) {
        int kind = 0;
        if (!in.integer(kind))
            return false;
        // A number that is none of the three kinds leaves the light the kind it was.
        if (kind == kPointLight)
            light.makePoint();
        else if (kind == kSpotLight)
            light.makeSpot();
        else if (kind == kDirectionalLight)
            light.makeDirectional();
    } else if (isKeyword(word, "-snam")) {
        light.name = readQuotedString(in);
    } else if (isKeyword(word, "-lpos")) {
        if (!in.point(point))
            return false;
        // The target keeps its place relative to the light.
        const Point3D offset = Point3D(light.target).minus(light.position());
        // The offset has to be taken before this line changes the position it is measured from. A
        // light at (1, 0, 0) with its target at (1, 0, -1) gives (0, 0, -1), which then goes along
        // to the new position.
        light.setPosition(point);
        light.setTargetOffset(offset);
    } else if (isKeyword(word, "-ldir")) {
        if (!in.point(point))
            return false;
        // The direction is kept as the target's offset from the light, which "-lpos" preserves, so
        // the two words may stand in either order.
        light.setTargetOffset(point);
    } else if (isKeyword(word, "-ldif")) {
        return readColour(in, [&](const float* c) { light.setDiffuse(c); });
    } else if (isKeyword(word, "-lamb")) {
        return readColour(in, [&](const float* c) { light.setAmbient(c); });
    } else if (isKeyword(word, "-lspec")) {
        return readColour(in, [&](const float* c) { light.setSpecular(c); });
    } else if (isKeyword(word, "-sptex")) {
        return readReal(in, light.spotExponent);
    } else if (isKeyword(word, "-sptcut")) {
        return readReal(in, light.spotCutoff);
    } else if (isKeyword(word, "-catt")) {
        return readReal(in, light.constantAttenuation);
    } else if (isKeyword(word, "-latt")) {
        return readReal(in, light.linearAttenuation);
    } else if (isKeyword(word, "-qatt")) {
        return readReal(in, light.quadraticAttenuation);
    }
    return true;
}

// What readMatrix puts in place of a matrix it cannot use.
const float kIdentity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };

// What an instance block says, held until its end: only a source makes an instance.
struct InstanceFields {
    String name;
    bool hidden = false;
    bool showsNormals = false;
    bool showsTexture = true;
    bool locked = false;
    int shading = -1; // the source's
    int wireOverlay = -1; // the source's
    Shape* source = nullptr;
    // The identity, which stays when the block has no "-mtx".
    float matrix[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    // An instance without "-axis" stands in the world's frame.
    Point3D origin { 0, 0, 0 };
    Point3D xAxis { 1, 0, 0 };
    Point3D yAxis { 0, 1, 0 };
    Point3D zAxis { 0, 0, 1 };
};

// Words that convert to no number give 0; a NaN ends the line there (the
// words after it are read as words of the block) and the matrix is the
// identity, as is a matrix of zeros.
bool readMatrix(TextSceneInput& in, float* matrix)
{
    bool allZero = true;
    for (int i = 0; i < 16; ++i) {
        bool isNaN = false;
        if (!in.lenientReal(matrix[i], isNaN))
            return false;
        // Overwrites the values already stored as well. A NaN in fifth place leaves eleven values
        // unread, which readInstanceWord then skips as unknown words.
        if (isNaN) {
            std::copy(kIdentity, kIdentity + 16, matrix);
            return true;
        }
        // One value other than 0 is enough to keep the matrix as the file gives it.
        allZero = allZero && matrix[i] == 0;
    }
    if (allZero)
        std::copy(kIdentity, kIdentity + 16, matrix);
    return true;
}

// The directions are made unit and square to each other, Y kept.
bool readInstanceFrame(TextSceneInput& in, InstanceFields& fields)
{
    Point3D x, y, z;
    // All four points are read before any axis is stored, so a failed read leaves the three axes
    // as they were.
    if (!in.point(fields.origin) || !in.point(x) || !in.point(y) || !in.point(z))
        return false;
    y = y.normalized();
    z = z.normalized();
    // The file's X is read but replaced by Y cross Z, and Z is then rebuilt from X and Y. With Y
    // (0, 2, 0) and Z (0, 1, 1), Y becomes (0, 1, 0), X becomes (1, 0, 0) and Z ends as (0, 0, 1).
    x = y.cross(z).normalized();
    z = x.cross(y).normalized();
    fields.xAxis = x;
    fields.yAxis = y;
    fields.zAxis = z;
    return true;
}

// Handles one word of an instance block and only fills in fields; the instance is made by
// makeInstance after the block. A repeated word replaces the earlier value.
bool readInstanceWord(TextSceneReading& reading, InstanceFields& fields, const String& word)
{
    TextSceneInput& in = reading.in;
    int number = 0;
    bool flag = false;
    if (isKeyword(word, "-ihid")) {
        fields.hidden = true;
    } else if (isKeyword(word, "-snam")) {
        fields.name = readQuotedString(in);
    } else if (isKeyword(word, "-inorm")) {
        fields.showsNormals = true;
    } else if (isKeyword(word, "-ihidtex")) {
        fields.showsTexture = false;
    } else if (isKeyword(word, "-shlok")) {
        fields.locked = true;
    } else if (isKeyword(word, "-shad")) {
        if (!in.integer(number))
            return false;
        // A mode out of range is noted and leaves the shading as it was, so the instance can still
        // take the source's.
        if (number >= kShadeFlat && number <= kShadeWireframe)
            fields.shading = number;
        else
            reading.note(TextSceneProblem::BadIndex);
    } else if (isKeyword(word, "-shadw")) {
        if (!in.flag(flag))
            return false;
        // Three states are needed: 0 and 1 are the file's own choice, while -1 means the word
        // never came.
        fields.wireOverlay = flag ? 1 : 0;
    } else if (isKeyword(word, "-snum")) {
        if (!in.integer(number))
            return false;
        // Only a shape can be a source, as in the binary file.
        Shape* named = reading.objectAt(number);
        // A light, a proxy or another instance is noted as a bad index and does not become the
        // source. The number is looked up at once, so the source must stand before the instance in
        // the file.
        if (named && named->shapeKind() == kShapeKind)
            fields.source = named;
        else if (named)
            reading.note(TextSceneProblem::BadIndex);
    } else if (isKeyword(word, "-mtx")) {
        return readMatrix(in, fields.matrix);
    } else if (isKeyword(word, "-axis")) {
        return readInstanceFrame(in, fields);
    } else if (isKeyword(word, "-sca") || isKeyword(word, "-rev")) {
        // The instance derives scaling and mirroring from its matrix.
        return in.flag(flag);
    }
    return true;
}

// Requires a source, which readInstanceBlock checks before it calls.
ShapeInstance* makeInstance(const InstanceFields& fields)
{
    ShapeInstance* instance = ObjectPool<ShapeInstance>::create(
        fields.source, fields.matrix, fields.origin, fields.xAxis, fields.yAxis, fields.zAxis);
    instance->setFlag(kHidden, fields.hidden);
    instance->setShowsTexture(fields.showsTexture);
    instance->setDisplayFlag(kShowNormals, fields.showsNormals);
    instance->setDisplayFlag(kShapeLocked, fields.locked);
    // Negative values were never given by the file, so the instance keeps the setting it was
    // created with.
    if (fields.shading >= 0)
        instance->setShadingMode(fields.shading);
    if (fields.wireOverlay >= 0)
        instance->setDisplayFlag(kWireOverlay, fields.wireOverlay == 1);
    if (!fields.name.isEmpty())
        instance->name = fields.name;
    return instance;
}

// Element members belong to meshes: shapes and UV proxies.
bool readGroupMember(TextSceneReading& reading, Group& group, const String& word)
{
    if (!isKeyword(word, "-mem"))
        return true;
    // The group's type decides how many numbers follow "-mem": the object alone for an object
    // group, the object and an element index for the others.
    const int type = group.type();
    int number = 0;
    int index = 0;
    // In an element group "-mem 3 7" names element 7 of object 3. In an object group the second
    // number is not read, and a stray one would be skipped as an unknown word.
    if (!reading.in.integer(number) || (type != kObjectGroup && !reading.in.integer(index)))
        return false;
    Shape* object = reading.objectAt(number);
    // Answers true because the numbers themselves were read: one bad member is left out and the
    // rest of the group is still read.
    if (!object)
        return true;
    Geometry* member = object;
    if (type != kObjectGroup) {
        const bool mesh = object->shapeKind() == kShapeKind || object->shapeKind() == kUvProxyKind;
        // The mesh test comes first, so that elements are counted only for shapes and UV proxies.
        if (!mesh || index < 0 || index >= groupElementCount(*object, type)) {
            reading.note(TextSceneProblem::BadIndex);
            return true;
        }
        member = groupElementAt(*object, type, index);
    }
    group.addMember(member);
    // The key marks objects already on this group's list, so that a long
    // list of members costs no search per member.
    const int mark = -2 - reading.groups.count;
    // The group is already on the reading's list, so the first group marks with -3, the second
    // with -4 and so on. No two groups share a mark, and none equals -1 or an object number.
    if (object->key != mark) {
        object->key = mark;
        group.objects.append(object);
    }
    return true;
}

// Entries of a level the setting does not reach, or of no level at all, are
// read and left out.
bool readLevelDisplacement(TextSceneReading& reading, ShapeLevelRequest& request)
{
    TextSceneInput& in = reading.in;
    int level = 0;
    int count = 0;
    if (!in.integer(level) || !in.integer(count))
        return false;
    // With a maximum of 5, levels 1 to 5 are kept, 6 is noted as too deep and 0 as a bad index.
    const bool kept = level >= 1 && level <= coreSettings().maxSubdivisionLevel;
    if (level > coreSettings().maxSubdivisionLevel)
        reading.note(TextSceneProblem::LevelTooDeep);
    else if (!kept)
        reading.note(TextSceneProblem::BadIndex);
    LevelDisplacement* asked = nullptr;
    if (kept) {
        // Appended even when count is 0, since a level without entries is still to be built. The
        // pointer stays good through the loop, which appends to the level's entries and not to the
        // list of levels.
        asked = &request.levels.append(LevelDisplacement());
        asked->level = level;
    }
    // Entries are kept as they are read, so a count the file does not hold
    // costs nothing.
    for (int i = 0; i < count; ++i) {
        int index = 0;
        Point3D vector;
        // A failure here keeps the entries read before it, and the level stays asked for.
        if (!in.integer(index) || !in.point(vector))
            return false;
        // The entry had to be read all the same, so that the input stands after it for the next
        // one.
        if (!asked)
            continue;
        // The cast below would turn -1 into 4294967295. Whether an index is too high cannot be
        // told yet, as the level's mesh is not built; buildAskedLevels reports that.
        if (index < 0) {
            reading.note(TextSceneProblem::BadIndex);
            continue;
        }
        LevelDisplacement::Entry& entry = asked->entries.append(LevelDisplacement::Entry());
        entry.index = static_cast<uint32_t>(index);
        entry.vector[0] = vector.x;
        entry.vector[1] = vector.y;
        entry.vector[2] = vector.z;
    }
    return true;
}

} // namespace

void readMaterialBlock(TextSceneReading& reading)
{
    Material* material = new Material();
    // Listed before its block is read, so a block that breaks off still leaves the material with
    // the reading, which hands it back or deletes it.
    reading.materials.append(material);
    reading.readBlock("-endMat", [&](const String& word) { return readMaterialWord(reading, *material, word); });
}

void readLightBlock(TextSceneReading& reading)
{
    Light* light = ObjectPool<Light>::create();
    // Its place in this list is the number that groups use to name it.
    reading.objects.append(light);
    reading.readBlock("-endLight", [&](const String& word) { return readLightWord(reading.in, *light, word); });
}

void readInstanceBlock(TextSceneReading& reading)
{
    InstanceFields fields;
    reading.readBlock("-endInst", [&](const String& word) { return readInstanceWord(reading, fields, word); });
    // Whether a source was named is known only after the block; without one no instance is made. A
    // block cut short after its source still gives an instance.
    if (fields.source)
        reading.objects.append(makeInstance(fields));
}

void readGroupBlock(TextSceneReading& reading, int type)
{
    Group* group = new Group();
    group->setType(type);
    // Must come before the block is read: readGroupMember derives its mark from the number of
    // groups, this one included.
    reading.groups.append(group);
    reading.readBlock("-endGrp", [&](const String& word) {
        if (isKeyword(word, "-name")) {
            group->name = readQuotedString(reading.in);
            return true;
        }
        return readGroupMember(reading, *group, word);
    });
}

// Only shapes have subdivision levels, as in the binary file.
void readDisplacementBlock(TextSceneReading& reading)
{
    int number = 0;
    if (!reading.in.integer(number)) {
        reading.note(TextSceneProblem::Truncated);
        return;
    }
    Shape* object = reading.objectAt(number);
    // Returning here leaves the block unread. Its words then reach readTopLevelWord, which knows
    // neither "-disl" nor "-endDisp" and skips them with their numbers.
    if (!object || object->shapeKind() != kShapeKind) {
        if (object)
            reading.note(TextSceneProblem::BadIndex);
        return;
    }
    ShapeLevelRequest& request = reading.levelRequestOf(*object);
    // Words other than "-disl" answer true and are skipped; only an unreadable level ends the
    // block early.
    reading.readBlock("-endDisp",
        [&](const String& word) { return !isKeyword(word, "-disl") || readLevelDisplacement(reading, request); });
}
