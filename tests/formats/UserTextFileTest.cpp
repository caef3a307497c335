// The header and footer files the POV-Ray and RIB writers copy: a sound
// file goes in byte for byte, and anything that is not a regular file of a
// bounded size refuses the export at once, with the setting and the file
// named, instead of writing without end or waiting for a pipe's writer.
#include "formats/UserTextFile.h"

#include "support/ChildRun.h"
#include "support/ExportFixtures.h"
#include "support/FileSizeLimit.h"

#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace export_fixtures;

namespace {

struct FramedWriter {
    const char* extension;
    SettingsGroup group;
};

const FramedWriter kFramedWriters[] = { { "pov", SettingsGroup::PovOptions }, { "rib", SettingsGroup::RibOptions } };
const char* const kFramingSettings[] = { "Header File", "Footer File" };

class UserTextFileExport : public ExportScene {
protected:
    void setFile(const FramedWriter& writer, const char* setting, const std::string& path)
    {
        scene.controller->applicationManager()
            .preferences()
            .findPrefItem(writer.group, setting)
            ->setStringValue(String(path.c_str()));
    }
};

} // namespace

TEST_F(UserTextFileExport, HeaderAndFooterAreCopiedByteForByteEachFollowedByALineEnd)
{
    scene.addCube();
    const std::string header("#include \"a\"\r\n\0\xff", 16);
    writeWholeFile(scene.documents.file("header"), header);
    writeWholeFile(scene.documents.file("footer"), "// end");
    for (const FramedWriter& writer : kFramedWriters) {
        setFile(writer, "Header File", scene.documents.file("header"));
        setFile(writer, "Footer File", scene.documents.file("footer"));
        const std::string text = exported(std::string("framed.") + writer.extension);
        EXPECT_EQ(text.substr(0, header.size() + 1), header + "\n") << writer.extension;
        EXPECT_EQ(text.substr(text.size() - 7), "// end\n") << writer.extension;
    }
}

// Each case runs in a child process that may write no more than a few
// megabytes, so a writer that copies a device without end or waits on a
// pipe fails the test at the time limit instead of filling the disk or
// hanging the suite.
TEST_F(UserTextFileExport, AnythingButABoundedRegularFileRefusesTheExportAtOnce)
{
    scene.addCube();
    const std::string pipe = scene.documents.file("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string oversized = scene.documents.file("oversized");
    writeWholeFile(oversized, "");
    ASSERT_EQ(truncate(oversized.c_str(), off_t(kMaxUserTextBytes + 1)), 0);
    const struct {
        const char* what;
        std::string path;
        const char* reason;
    } cases[] = {
        { "a device", "/dev/zero", "not a regular file" },
        { "a named pipe", pipe, "not a regular file" },
        { "a folder", scene.documents.path(), "not a regular file" },
        { "a file above the bound", oversized, "larger than" },
        { "a missing file", scene.documents.file("missing"), "No such file" },
    };
    int run = 0;
    for (const FramedWriter& writer : kFramedWriters)
        for (const char* setting : kFramingSettings)
            for (const auto& c : cases) {
                setFile(writer, "Header File", "");
                setFile(writer, "Footer File", "");
                setFile(writer, setting, c.path);
                // A target of its own, beside no temporary file a killed case left.
                const std::string target
                    = scene.documents.file("refused" + std::to_string(++run) + "." + writer.extension);
                const ChildOutcome outcome = runInChild(
                    [&](int output) {
                        FileSizeLimit limit(8 << 20);
                        String reason;
                        const ExportProblem problem = exportFile(target.c_str(), managers(), false, &reason);
                        return write(output, reason.c_str(), size_t(reason.length())) < 0 ? 99 : int(problem);
                    },
                    20);
                const std::string label = std::string(writer.extension) + " " + setting + ": " + c.what;
                EXPECT_TRUE(outcome.finished) << label << " did not end";
                if (!outcome.finished)
                    continue;
                EXPECT_EQ(outcome.exitCode, int(ExportProblem::CannotWrite)) << label;
                EXPECT_NE(outcome.output.find(std::string(setting) + " \"" + c.path + "\""), std::string::npos)
                    << label << ": " << outcome.output;
                EXPECT_NE(outcome.output.find(c.reason), std::string::npos) << label << ": " << outcome.output;
                EXPECT_NE(access(target.c_str(), F_OK), 0) << label << ": nothing is written";
            }
}
