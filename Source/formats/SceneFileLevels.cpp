// The subdivision levels a scene file asks for: what they would cost, how
// much this machine can give them, and building them once they fit.
#include "formats/SceneFileLevels.h"

#include "core/Progress.h"
#include "shapes/Shape.h"

#include <unistd.h>

namespace {

// Measured as the peak of building levels 1 and 2 of a 100k-quad cage: a
// level face with its share of the level's vertices, edges, rows and base
// maps, and of what the build holds only while it runs, takes about 240
// bytes. Texture coordinates add 48 where the base has some, displacement
// and mirror partners up to 24 while in use. Rounded up.
constexpr uint64_t kLevelBytesPerFace = 320;
// One file's levels may take a quarter of the machine's memory. The rest
// is for the shown level's drawing arrays, undo copies, the scene already
// open and the other programs: running out of memory kills the program and
// loses the user's unsaved work.
constexpr uint64_t kMemoryShareDivisor = 4;
// What a platform that does not tell its memory is taken to have.
constexpr uint64_t kAssumedMemoryBytes = uint64_t(4) << 30;
// Fewer level faces are built in well under a tenth of a second; reporting
// them would only make the status bar flicker.
constexpr uint64_t kFacesWorthReporting = 65536;

const char* const kProgressTask = "Building subdivision levels";

uint64_t saturatingAdd(uint64_t a, uint64_t b)
{
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

uint64_t saturatingTimesFour(uint64_t a)
{
    return a > UINT64_MAX / 4 ? UINT64_MAX : a * 4;
}

// Level 1 has a face per corner of the base's outer loops (holes are not
// refined); each level above has four times the faces of the one below.
uint64_t levelOneFaces(const Shape& shape)
{
    uint64_t corners = 0;
    for (const Face* face : shape.faces)
        corners += static_cast<uint64_t>(face->corners.count);
    return corners;
}

uint64_t facesOfLevel(uint64_t levelOne, int level)
{
    uint64_t faces = levelOne;
    for (int i = 1; i < level && faces != UINT64_MAX; ++i)
        faces = saturatingTimesFour(faces);
    return faces;
}

// Stepping to a level builds every level below it that is missing.
int topLevelAsked(const ShapeLevelRequest& request)
{
    int top = request.shownLevel;
    for (const LevelDisplacement& asked : request.levels)
        top = asked.level > top ? asked.level : top;
    return top;
}

class LevelProgress {
public:
    explicit LevelProgress(uint64_t faces)
        : total(faces)
        , shown(faces >= kFacesWorthReporting)
    {
    }

    ~LevelProgress()
    {
        if (shown)
            reportProgress(String(kProgressTask), 100);
    }

    LevelProgress(const LevelProgress&) = delete;
    LevelProgress& operator=(const LevelProgress&) = delete;

    void show() const
    {
        if (shown)
            reportProgress(String(kProgressTask), static_cast<int>(99.0 * double(built) / double(total)));
    }

    void add(uint64_t faces)
    {
        built = saturatingAdd(built, faces);
        built = built < total ? built : total;
    }

private:
    uint64_t total;
    uint64_t built = 0;
    bool shown;
};

// Steps up one level at a time so that each level built is reported.
void climbTo(Shape& shape, int level, LevelProgress& progress)
{
    const uint64_t levelOne = levelOneFaces(shape);
    while (shape.currentLevel() < level) {
        const int next = shape.currentLevel() + 1;
        const bool builds = next > shape.topLevel();
        if (builds)
            progress.show();
        shape.setLevel(next);
        if (shape.currentLevel() != next)
            return;
        if (builds)
            progress.add(facesOfLevel(levelOne, next));
    }
    shape.setLevel(level);
}

// Stores the vectors only: the level is evaluated once afterwards, where
// putting each displaced vertex at its row's sum would walk every row a
// second time. Answers whether every entry named a vertex of the level.
bool displaceLevel(Shape& shape, const LevelDisplacement& asked)
{
    const uint32_t count = static_cast<uint32_t>(shape.levelView(asked.level).vertexCount());
    bool allNamed = true;
    for (const LevelDisplacement::Entry& entry : asked.entries) {
        if (entry.index < count)
            shape.storeLevelDisplacement(asked.level, static_cast<int>(entry.index), Point3D(entry.vector));
        else
            allNamed = false;
    }
    return allNamed;
}

void noteFirst(LevelBuildProblem& first, LevelBuildProblem found)
{
    if (first == LevelBuildProblem::None)
        first = found;
}

} // namespace

uint64_t machineLevelFaceBudget()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageBytes = sysconf(_SC_PAGESIZE);
    const uint64_t memory = pages > 0 && pageBytes > 0 ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageBytes)
                                                       : kAssumedMemoryBytes;
    return memory / kMemoryShareDivisor / kLevelBytesPerFace;
}

uint64_t levelFacesAskedFor(const Array<ShapeLevelRequest>& requests)
{
    uint64_t faces = 0;
    for (const ShapeLevelRequest& request : requests) {
        const uint64_t levelOne = levelOneFaces(*request.shape);
        const int top = topLevelAsked(request);
        for (int level = 1; level <= top && faces != UINT64_MAX; ++level)
            faces = saturatingAdd(faces, facesOfLevel(levelOne, level));
    }
    return faces;
}

LevelBuildProblem buildAskedLevels(const Array<ShapeLevelRequest>& requests, uint64_t faces)
{
    LevelProgress progress(faces);
    LevelBuildProblem first = LevelBuildProblem::None;
    for (const ShapeLevelRequest& request : requests) {
        Shape& shape = *request.shape;
        for (int i = 0; i < request.levels.count; ++i) {
            const LevelDisplacement& asked = request.levels[i];
            climbTo(shape, asked.level, progress);
            if (shape.currentLevel() != asked.level) {
                noteFirst(first, LevelBuildProblem::LevelTooDeep);
                continue;
            }
            if (!displaceLevel(shape, asked))
                noteFirst(first, LevelBuildProblem::BadIndex);
            // The next level asked for is built from this one's positions,
            // or takes them down.
            if (i + 1 < request.levels.count || request.shownLevel > asked.level)
                shape.renewPositions();
        }
        if (request.shownLevel > shape.currentLevel()) {
            climbTo(shape, request.shownLevel, progress);
            if (shape.currentLevel() != request.shownLevel)
                noteFirst(first, LevelBuildProblem::LevelTooDeep);
        }
        // Normals as the levels and displacement leave the shape; the
        // binary reader leaves a shape that asks for levels without any.
        shape.renewPositionsAndNormals();
        // The file gave each level its vectors as they stood; pushing the
        // higher ones down again on the way back would move the shown level.
        if (request.shownLevel >= 0)
            shape.showLowerLevelAsGiven(request.shownLevel);
    }
    return first;
}
