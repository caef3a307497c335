/*
 * Runs the line scanner over files in a temporary folder, and its spans over text in memory. Lines
 * must come out the same wherever a block ends, with LF, CR and CR LF each ending one line. An
 * overlong line is shortened and reported, words convert to floats, and paths that are not regular
 * files are refused.
 */
#include "formats/TextLineScanner.h"

#include "support/HangWatch.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// A span only points at its characters, so each line is copied before the next is asked for; the
// cut flag is read once the whole file has passed.
std::vector<std::string> linesRead(const std::string& text, bool* cut = nullptr)
{
    TemporaryFolder folder;
    const std::string path = folder.file("lines.txt");
    writeWholeFile(path, text);
    TextLineScanner scanner;
    EXPECT_TRUE(scanner.open(path.c_str()));
    std::vector<std::string> lines;
    TextSpan line;
    while (scanner.nextLine(line))
        lines.emplace_back(line.begin, line.size());
    if (cut)
        *cut = scanner.cutLines();
    return lines;
}

} // namespace

// The buffer starts at a megabyte: line ends and long lines must survive
// every place a block can end.
TEST(TextLineScanner, LinesSurviveTheEndsOfTheBlocks)
{
    const size_t block = size_t(1) << 20;
    const std::string longLine(block + 12345, 'x');
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    // With block - 1 letters in front, the CR is the last byte of the first block and the LF opens
    // the second; taken as two line ends, they would add an empty line before "b".
    const Case cases[] = {
        { "CR LF split by the block end", std::string(block - 1, 'a') + "\r\nb\n",
            { std::string(block - 1, 'a'), "b" } },
        { "CR alone at the block end", std::string(block - 1, 'a') + "\rb", { std::string(block - 1, 'a'), "b" } },
        { "a line longer than a block", "a\n" + longLine + "\nb", { "a", longLine, "b" } },
        { "empty lines kept", "\n\r\n\rx", { "", "", "", "x" } },
        { "empty file", "", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(linesRead(c.text), c.lines);
    }
}

TEST(TextLineScanner, ALineAtTheLimitIsCutAndTheNextLineFollows)
{
    bool cut = false;
    const std::vector<std::string> lines
        = linesRead(std::string(TextLineScanner::kMaxLine + 100, 'z') + "\nnext\n", &cut);
    // The 100 characters past the limit are dropped, not handed out as a line of their own.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), TextLineScanner::kMaxLine);
    EXPECT_EQ(lines[1], "next");
    EXPECT_TRUE(cut);
}

TEST(TextLineScanner, WordsAndNumbers)
{
    const char text[] = "  v\t1.5  +2 -3e1 nan x1 ";
    TextSpan rest { text, text + sizeof text - 1 };
    std::vector<std::string> words;
    for (TextSpan word = rest.takeWord(); !word.isEmpty(); word = rest.takeWord())
        words.emplace_back(word.begin, word.size());
    EXPECT_EQ(words, (std::vector<std::string> { "v", "1.5", "+2", "-3e1", "nan", "x1" }));
    // These match words 1 to 4, after "v"; "nan" counts as a number but reads as 0, which the
    // starting value of -1 tells from an unwritten result.
    const float expected[] = { 1.5f, 2, -30, 0 };
    for (int i = 0; i < 4; ++i) {
        float value = -1;
        const std::string& word = words[size_t(i) + 1];
        EXPECT_TRUE((TextSpan { word.data(), word.data() + word.size() }).toFloat(value)) << word;
        EXPECT_EQ(value, expected[i]) << word;
    }
    float untouched = 7;
    EXPECT_FALSE((TextSpan { words[5].data(), words[5].data() + 2 }).toFloat(untouched));
    EXPECT_EQ(untouched, 7);
}

// Opening a pipe for reading would wait for a writer that never comes.
TEST(TextLineScanner, OnlyRegularFilesOpen)
{
    TemporaryFolder folder;
    // The owner may read the pipe, so the refusal cannot come from its permissions.
    ASSERT_EQ(mkfifo(folder.file("pipe").c_str(), 0600), 0);
    for (const std::string& path : { folder.file("pipe"), std::string("/dev/zero"), folder.file("") }) {
        TextLineScanner scanner;
        HangWatch watch("opening " + path);
        EXPECT_FALSE(scanner.open(path.c_str())) << path;
    }
}
