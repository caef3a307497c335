// Reads the text scene file: the top-level words, the state one read keeps
// until the whole file is known, and what is handed back at the end.
#include "formats/SceneFileText.h"

#include "formats/ReadScene.h"
#include "formats/SceneFileReadContent.h"
#include "formats/SceneFileTextBlocks.h"
#include "scene/Group.h"
#include "scene/Material.h"
#include "shapes/Shape.h"

#include <utility>

namespace {

// The newest version this reader knows. A file with a higher number is still read and only marked
// as newer.
constexpr float kTextFileVersion = 1.0f;

// Gives a refusal's reason to a caller that asked for one and returns false, so that readTextScene
// can refuse in a single statement.
bool refuse(TextSceneProblem why, TextSceneProblem* problem)
{
    if (problem)
        *problem = why;
    return false;
}

void readVersion(TextSceneReading& reading, ReadScene& made)
{
    float version = 0;
    if (!reading.in.real(version)) {
        reading.note(TextSceneProblem::Truncated);
        return;
    }
    // A file of version 1.0 is not marked, one of 1.5 is. The mark is set in made at once and so
    // outlasts a later refusal.
    if (version > kTextFileVersion)
        made.newerVersion = true;
}

// The group type a top-level keyword opens, or -1 for a word that opens no group.
int groupTypeOf(const String& word)
{
    // Indexed by group type, so the order here must follow the type constants from kVertexGroup to
    // kObjectGroup.
    const char* const keywords[] = { "-Vgrp", "-Egrp", "-Fgrp", "-Sgrp" };
    for (int type = kVertexGroup; type <= kObjectGroup; ++type)
        if (isKeyword(word, keywords[type]))
            return type;
    return -1;
}

// Any other word (a stray number, an unknown or misplaced keyword) is skipped.
void readTopLevelWord(TextSceneReading& reading, const String& word, ReadScene& made)
{
    if (isKeyword(word, "-Version"))
        readVersion(reading, made);
    else if (isKeyword(word, "-camimg"))
        readReferenceImageLine(reading);
    else if (isKeyword(word, "-Mat"))
        readMaterialBlock(reading);
    else if (isKeyword(word, "-Light"))
        readLightBlock(reading);
    else if (isKeyword(word, "-Shape") || isKeyword(word, "-Texshape"))
        readShapeBlock(reading, isKeyword(word, "-Texshape"));
    else if (isKeyword(word, "-Disp"))
        readDisplacementBlock(reading);
    else if (isKeyword(word, "-Inst"))
        readInstanceBlock(reading);
    else if (groupTypeOf(word) >= 0)
        readGroupBlock(reading, groupTypeOf(word));
}

// Moves what was read from the reading into made, which owns it from here on. It runs once no
// refusal can follow.
void handBack(TextSceneReading& reading, ReadScene& made)
{
    // Binding needs the whole reading, so it comes before the lists below are moved out of it.
    bindProxies(reading, made.unboundProxies);
    for (Material* material : reading.materials) {
        if (standsForDefaultMaterial(*material))
            delete material;
        else
            made.materials.append(material);
    }
    // Each pointer has been deleted or passed to made by now, so the reading must not keep it.
    reading.materials.clear();
    made.objects = std::move(reading.objects);
    made.groups = std::move(reading.groups);
    made.referenceImages = std::move(reading.referenceImages);
    made.folder = reading.folder;
}

// Damage of the file itself, as against a picture it names.
bool isDamage(TextSceneProblem problem)
{
    // A missing picture is left out here: a file whose only problem is a texture that was not
    // found is never refused as holding nothing sound.
    return problem == TextSceneProblem::Truncated || problem == TextSceneProblem::BadIndex
        || problem == TextSceneProblem::LevelTooDeep;
}

// Whether the read holds something for the scene; the materials that stand
// for the default one are nothing.
bool readAnything(const TextSceneReading& reading)
{
    for (const Shape* object : reading.objects)
        if (object)
            return true;
    for (const Material* material : reading.materials)
        if (!standsForDefaultMaterial(*material))
            return true;
    return !reading.groups.isEmpty() || !reading.referenceImages.isEmpty();
}

// Turns the problem met while building into one of the text reader's. Through note it gives way to
// a problem met earlier in the text.
void buildLevels(TextSceneReading& reading, uint64_t faces)
{
    switch (buildAskedLevels(reading.levelRequests, faces)) {
    case LevelBuildProblem::LevelTooDeep:
        reading.note(TextSceneProblem::LevelTooDeep);
        break;
    case LevelBuildProblem::BadIndex:
        reading.note(TextSceneProblem::BadIndex);
        break;
    case LevelBuildProblem::None:
        break;
    }
}

} // namespace

TextSceneReading::TextSceneReading(TextSceneInput& input, const String& scenePath)
    : in(input)
    , folder(scenePath.directory())
    , currentMaterial(defaultMaterial())
{
}

// Later problems are dropped: a bad index followed by an early end of the file is reported as the
// bad index.
void TextSceneReading::note(TextSceneProblem found)
{
    if (problem == TextSceneProblem::None)
        problem = found;
}

// Looks only among the objects read so far, so during the read a number can name only an object
// whose block has already put it on the list.
Shape* TextSceneReading::objectAt(int number)
{
    if (objects.isValidIndex(number))
        return objects[number];
    note(TextSceneProblem::BadIndex);
    return nullptr;
}

// The reference is to the entry in the list itself, so levels a caller appends to it stay with the
// reading. A shape named by several blocks gathers its levels in one request.
ShapeLevelRequest& TextSceneReading::levelRequestOf(Shape& shape)
{
    for (ShapeLevelRequest& request : levelRequests)
        if (request.shape == &shape)
            return request;
    ShapeLevelRequest& request = levelRequests.append(ShapeLevelRequest());
    request.shape = &shape;
    return request;
}

void TextSceneReading::discardRead()
{
    discardReadContent(objects, groups, materials);
    // Requests and links point at objects just recycled, so they are emptied along with them.
    levelRequests.clear();
    proxyLinks.clear();
}

bool standsForDefaultMaterial(const Material& material)
{
    return isKeyword(material.name, "Default") || isKeyword(material.name, "Material0");
}

const char* textSceneProblemText(TextSceneProblem problem)
{
    switch (problem) {
    case TextSceneProblem::None:
        return "";
    case TextSceneProblem::CannotOpen:
        return "The file could not be opened.";
    case TextSceneProblem::NotASceneFile:
        return "The file is empty or not a Vanto text scene; nothing was loaded.";
    case TextSceneProblem::LevelBudgetExceeded:
        return "The file asks for more subdivision levels than this computer's memory can hold; nothing was "
               "loaded.";
    case TextSceneProblem::NothingSound:
        return "The file is damaged before anything in it could be read; nothing was loaded.";
    case TextSceneProblem::Truncated:
        return "The file ends early or holds a word where a number belongs; what it holds up to there was loaded.";
    case TextSceneProblem::BadIndex:
        return "The file refers to elements or objects it does not hold; those references were ignored.";
    case TextSceneProblem::LevelTooDeep:
        return "The file asks for a subdivision level beyond the maximum; its displacement was left out.";
    case TextSceneProblem::TextureNotLoaded:
        return "A texture picture is missing, damaged or too large; its material was loaded without a texture.";
    case TextSceneProblem::ReferenceImageNotLoaded:
        return "A view's reference image is missing, damaged or too large; the view shows none.";
    }
    // Reached only by a value that is none of the enumerators, since each case above returns.
    return "";
}

// Runs in a fixed order: check the first word, read all blocks, count the levels, refuse or build,
// hand back. Apart from the newer version mark, made receives nothing before handBack, so a
// refusal only has to discard the reading.
bool readTextScene(const char* path, ReadScene& made, TextSceneProblem* problem, uint64_t levelFaceBudget)
{
    TextSceneInput in;
    if (!in.open(path))
        return refuse(TextSceneProblem::CannotOpen, problem);
    // An empty or cut-off save, or a file of another kind, must not open as
    // an empty scene.
    String word;
    if (!in.word(word) || !isKeyword(word, "-Version"))
        return refuse(TextSceneProblem::NotASceneFile, problem);
    TextSceneReading reading(in, String(path));
    // The keyword itself was consumed by the check above, so its number is read here and not
    // through readTopLevelWord.
    readVersion(reading, made);
    while (!in.failed() && in.word(word))
        readTopLevelWord(reading, word, made);

    const uint64_t levelFaces = levelFacesAskedFor(reading.levelRequests);
    // A count equal to the budget still passes. The test stands before buildLevels because the
    // memory would be spent once building starts.
    if (levelFaces > levelFaceBudget) {
        reading.discardRead();
        return refuse(TextSceneProblem::LevelBudgetExceeded, problem);
    }
    // Damage alone does not refuse a file: one cut off after its first light still loads that
    // light. Problems noted while building come after this test and so cannot refuse the file.
    if (isDamage(reading.problem) && !readAnything(reading)) {
        reading.discardRead();
        return refuse(TextSceneProblem::NothingSound, problem);
    }
    buildLevels(reading, levelFaces);
    handBack(reading, made);
    // Set last because building and binding can still note a problem. A true result may therefore
    // come with a problem other than None.
    if (problem)
        *problem = reading.problem;
    return true;
}
