// What the STL and POV-Ray writers share: levels streamed live slots only,
// and a failed write that keeps the previous file.
#include "support/ExportFixtures.h"
#include "support/FileSizeLimit.h"

#include <regex>

using namespace export_fixtures;

namespace {

using TriangleWriters = ExportScene;

// STL writes a facet per triangle; POV-Ray counts its triangles before the
// face_indices list.
long long stlTriangles(const std::string& text)
{
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // prefix test, and its bool result adds 0 or 1 to the count.
    long long count = 0;
    for (const std::string& line : obj_fixtures::linesOf(text))
        count += line.rfind("\tfacet normal ", 0) == 0;
    return count;
}

// Returns -1 when no count is found, a value that cannot equal an expected number of triangles, so
// a missing list fails the comparison.
long long povrayTriangles(const std::string& text)
{
    std::smatch found;
    return std::regex_search(text, found, std::regex("\tface_indices \\{\n\t\t(\\d+),\n")) ? std::stoll(found[1]) : -1;
}

struct Writer {
    const char* file;
    SettingsGroup options;
    long long (*triangles)(const std::string& text);
};

const Writer kWriters[] = {
    { "level.stl", SettingsGroup::StlOptions, stlTriangles },
    { "level.pov", SettingsGroup::PovOptions, povrayTriangles },
};

} // namespace

TEST_F(TriangleWriters, ALevelAfterALocalEditWritesItsLiveFacesOnly)
{
    Shape* cube = addLevelTwoCubeWithDeadSlots();
    const LevelView view = cube->levelView(2);
    // Without dead slots the two counts would agree, and a writer that streams them all would pass
    // unnoticed.
    ASSERT_LT(view.liveFaceCount(), view.faceCount());
    // 64 + 24 = 88 live faces, so both writers must report 176 triangles.
    ASSERT_EQ(view.liveFaceCount(), 4 * 16 + 6 * 4);
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(writer.file);
        option(writer.options, "Export Subdivision Mesh") = true;
        EXPECT_EQ(writer.triangles(exported(writer.file)), 2LL * view.liveFaceCount());
    }
}

TEST_F(TriangleWriters, AFailedWriteKeepsThePreviousFileByteForByte)
{
    scene.addCube();
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(writer.file);
        const std::string target = scene.documents.file(writer.file);
        // The length is explicit because a plain C string would end at the NUL after 8 characters:
        // 8 + 1 + 7 + 2 = 18.
        const std::string previous("previous\0content\r\n", 18);
        writeWholeFile(target, previous);
        {
            // The inner block ends the limit's lifetime before the file is read back and before
            // the next writer's previous file is set up.
            FileSizeLimit limit(100);
            ASSERT_TRUE(limit.active);
            EXPECT_EQ(exportFile(target.c_str(), managers(), false), ExportProblem::CannotWrite);
        }
        EXPECT_EQ(readWholeFile(target), previous);
    }
}
