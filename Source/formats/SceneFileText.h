// The text scene file (.vna): the whole scene as keyword text, one keyword
// with its values per line, readable and editable by hand.
#pragma once

#include "core/Array.h"
#include "core/String.h"
#include "formats/SceneFileLevels.h"

#include <cstdint>

class AtomicFile;
class TextSceneInput;
struct ReadScene;
struct SceneForExport;
struct StoredReferenceImage;

// Why a text file did not load whole. The reader goes on past every problem
// it can and reports the first one it met; the refusals load nothing.
enum class TextSceneProblem {
    None,
    CannotOpen, // refused
    NotASceneFile, // refused: the file does not begin with "-Version"
    LevelBudgetExceeded, // refused: its levels would not fit this machine's memory
    NothingSound, // refused: the file is damaged and held nothing sound before the damage
    Truncated, // the text ends, or holds a word that is no value, inside a block
    BadIndex, // a number names no element, object or material of the file
    LevelTooDeep, // a subdivision level beyond the setting
    TextureNotLoaded, // a material's picture is missing or was refused; the material has no texture
    ReferenceImageNotLoaded, // a view's picture is missing or was refused; the view shows none
};

// The message of a problem, for the user.
const char* textSceneProblemText(TextSceneProblem problem);

// The longest name or path the format keeps.
constexpr int kTextSceneMaxText = 2047;

// Writes the scene (with selectedOnly only the selected objects, the UV
// proxies of selected shapes and the instances whose source is written)
// and the views' reference images into the open file; texture paths inside
// the scene's folder are stored relative to it. A name or path holding a
// double quote or longer than the format keeps is written with ' for " and
// cut, and textCut then set. NaN and infinite values are written as 0; the
// scene is left alone, but for the numbers left in the index words and keys
// of its materials, objects and elements.
// Returns false when a write failed; the caller's file is then not committed.
bool writeTextScene(AtomicFile& file, const String& scenePath, const SceneForExport& scene,
    const Array<StoredReferenceImage>& referenceImages, bool& textCut);

// Reads the file's materials, objects, groups and reference images into
// made, an empty record, for the caller to add to a scene; the materials
// that stand for the default one are left out. Requires the file to begin
// with "-Version". Every subdivision level the file asks for is counted
// before any is built: when their faces together pass levelFaceBudget,
// nothing is built.
// Returns false, made empty (but for newerVersion) and problem (when
// given) saying why, when the file cannot be opened or is no regular file
// (a device, a pipe), does not begin with "-Version", passes the budget, or
// is damaged before anything in it could be read (a damaged file is not an
// empty scene); otherwise a damaged file is read as far as it is sound, and
// problem tells the first damage.
bool readTextScene(const char* path, ReadScene& made, TextSceneProblem* problem = nullptr,
    uint64_t levelFaceBudget = machineLevelFaceBudget());

// The text between the next pair of double quotes, line ends included.
// Empty when no quote opens within 2048 characters, when the text is longer
// than kTextSceneMaxText (the input then stands past its closing quote), or
// when the input ends first.
String readQuotedString(TextSceneInput& in);
