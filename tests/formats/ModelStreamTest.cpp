/*
 * Checks the byte-level model readers and writers against real files in a temporary folder. Output
 * goes through a ModelOutputStream into an AtomicFile and is compared after the commit; input is
 * put on disk as raw bytes and read with a ModelInputStream. Reads advance one shared position, so
 * the order of the expectations has to follow the layout of the data. The last tests cover the
 * text line helpers on a plain FILE, the mapping between texture pairs and flat mesh positions,
 * and array growth.
 */
#include "formats/ModelStream.h"

#include "core/AtomicFile.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace {

// Writes through the stream into a fresh file and answers its bytes.
template <class Fill> std::string writtenBytes(const TemporaryFolder& folder, Fill fill)
{
    const std::string path = folder.file("out.bin");
    AtomicFile file(String(path.c_str()));
    EXPECT_TRUE(file.open());
    ModelOutputStream out(file);
    fill(out);
    // The flush comes before the commit so that bytes the stream may still hold are in the file
    // when it takes its place under the path.
    EXPECT_TRUE(out.flush());
    EXPECT_TRUE(file.commit());
    return readWholeFile(path);
}

// A text file holding the content, open for reading; closed when it goes.
struct TextFile {
    TextFile(const TemporaryFolder& folder, const std::string& content)
    {
        const std::string path = folder.file("text.txt");
        writeWholeFile(path, content);
        // Binary mode keeps CR bytes as they were written, which the line end expectations depend
        // on.
        file = fopen(path.c_str(), "rb");
        // GoogleTest's ASSERT macros cannot be used in a constructor, so a failed open is only
        // recorded here and the tests check the pointer again before reading.
        EXPECT_NE(file, nullptr);
    }
    ~TextFile()
    {
        if (file)
            fclose(file);
    }
    FILE* file = nullptr;
};

// The file name is fixed, so a second InputFile in the same folder overwrites the bytes of the
// first.
struct InputFile {
    InputFile(const TemporaryFolder& folder, const std::string& bytes)
        : path(folder.file("in.bin"))
    {
        writeWholeFile(path, bytes);
        EXPECT_TRUE(in.open(path.c_str()));
    }
    std::string path;
    ModelInputStream in;
};

// Taking ints lets values above 127, such as 0xFE, stand in the list without a narrowing error;
// the cast keeps the low eight bits.
std::string bytes(std::initializer_list<int> list)
{
    std::string out;
    for (int b : list)
        out.push_back(static_cast<char>(b));
    return out;
}

} // namespace

TEST(ModelStream, NumbersAreLittleEndianAndNaNNeverPassesThrough)
{
    TemporaryFolder folder;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const std::string data = writtenBytes(folder, [&](ModelOutputStream& out) {
        writeInt(out, 0x01020304);
        writeInt(out, -2);
        writeFloat(out, nan);
        writeFloat(out, -0.0f);
        writeFloat(out, infinity);
    });
    // Four different bytes make a wrong order visible: 0x01020304 is stored as 4 3 2 1, and -2,
    // which is 0xFFFFFFFE, as FE FF FF FF.
    EXPECT_EQ(data.substr(0, 8), bytes({ 4, 3, 2, 1, 0xFE, 0xFF, 0xFF, 0xFF }));
    // The zeros are already in the file, so NaN is replaced when written and not only when read.
    EXPECT_EQ(data.substr(8, 4), bytes({ 0, 0, 0, 0 }));

    // A NaN read from a file (written by anyone) becomes 0 as well.
    InputFile file(folder, data + bytes({ 0x00, 0x00, 0xC0, 0x7F }));
    EXPECT_EQ(readInt(file.in), 0x01020304);
    EXPECT_EQ(readInt(file.in), -2);
    EXPECT_EQ(readFloat(file.in), 0.0f);
    const float negativeZero = readFloat(file.in);
    EXPECT_EQ(negativeZero, 0.0f);
    // Negative zero compares equal to 0, so only the sign bit shows that it came through
    // unchanged.
    EXPECT_TRUE(std::signbit(negativeZero));
    EXPECT_EQ(readFloat(file.in), infinity);
    EXPECT_EQ(readFloat(file.in), 0.0f);
    // Six reads of four bytes use up exactly the 24 bytes of the file; reaching the end is no
    // failure until a read goes past it.
    EXPECT_FALSE(file.in.failed());
}

TEST(ModelStream, ReadsPastTheEndGiveZeroAndTheFailedPositionForGood)
{
    TemporaryFolder folder;
    InputFile file(folder, bytes({ 7, 0, 0, 0, 1, 2 }));
    EXPECT_EQ(readInt(file.in), 7);
    EXPECT_EQ(file.in.position(), 4u);
    // The limit of 100 lies beyond the file, so the file's own end decides: 6 bytes less the 4
    // already read.
    EXPECT_EQ(file.in.bytesLeftBefore(100), 2u);
    // Two of the four bytes are still there, but a partial value (0x0201) is not given out.
    EXPECT_EQ(readInt(file.in), 0);
    EXPECT_TRUE(file.in.failed());
    EXPECT_EQ(file.in.position(), ModelInputStream::kFailedPosition);
    EXPECT_EQ(readFloat(file.in), 0.0f);
    EXPECT_EQ(readInt(file.in), 0);
    EXPECT_EQ(file.in.bytesLeftBefore(100), 0u);
}

TEST(ModelStream, SkippingStopsAtTheEndOfTheFile)
{
    TemporaryFolder folder;
    std::string data(200000, '\0');
    data[150000] = 9;
    InputFile file(folder, data);
    skipBytes(file.in, -5);
    skipBytes(file.in, 0);
    EXPECT_EQ(file.in.position(), 0u);
    skipBytes(file.in, 150000);
    // The int at 150000 is 9 0 0 0; starting one byte early would give 2304 instead.
    EXPECT_EQ(readInt(file.in), 9);
    // From 150004 this asks for far more than is left. The skip stops at 200000 without failing,
    // and only the next read fails.
    skipBytes(file.in, 1000000);
    EXPECT_EQ(file.in.position(), 200000u);
    EXPECT_FALSE(file.in.failed());
    EXPECT_EQ(readInt(file.in), 0);
    EXPECT_TRUE(file.in.failed());
}

TEST(ModelStream, WideStringsAreSignExtendedUnitsReadBackByTheirLowByte)
{
    TemporaryFolder folder;
    const std::string data = writtenBytes(folder, [](ModelOutputStream& out) {
        writeWideString(out, "abc");
        writeWideString(out, "\xE9");
        writeWideString(out, "");
    });
    // Each char becomes a two-byte unit with its sign carried into the high byte, so 0xE9 is
    // stored as E9 FF. No length and no terminator are written: the empty string adds nothing, and
    // the reader must know the count.
    EXPECT_EQ(data, bytes({ 0x61, 0, 0x62, 0, 0x63, 0, 0xE9, 0xFF }));

    InputFile file(folder, data);
    EXPECT_STREQ(readWideString(file.in, 0).c_str(), "");
    EXPECT_STREQ(readWideString(file.in, 3).c_str(), "abc");
    EXPECT_STREQ(readWideString(file.in, 1).c_str(), "\xE9");
}

TEST(ModelStream, AWideStringCountBeyondTheFileReadsWhatIsThere)
{
    TemporaryFolder folder;
    InputFile file(folder, bytes({ 0x61, 0, 0, 0, 0x62, 0 }));
    // The huge count is cut short by the end of the file. Three units are there, 'a', zero and
    // 'b'; the zero unit is left out rather than ending the text.
    EXPECT_STREQ(readWideString(file.in, 0xFFFFFFFFu).c_str(), "ab");
    EXPECT_TRUE(file.in.failed());
}

TEST(ModelStream, PatchesReachBytesAlreadyHandedToTheFile)
{
    TemporaryFolder folder;
    const std::string data = writtenBytes(folder, [](ModelOutputStream& out) {
        writeInt(out, 0);
        const std::vector<char> block(300000, 'x');
        out.write(block.data(), block.size());
        writeInt(out, 0);
        const int marker = 0x41424344;
        out.patch(0, &marker, 4);
        // The second int lies after the first int and the block, at 4 + 300000. The patch copies
        // the marker's bytes as they lie in memory, which on a little-endian machine spells DCBA.
        out.patch(300004, &marker, 4);
        // Patching leaves the write position at the end, 4 + 300000 + 4.
        EXPECT_EQ(out.position(), 300008u);
    });
    ASSERT_EQ(data.size(), 300008u);
    EXPECT_EQ(data.substr(0, 4), "DCBA");
    EXPECT_EQ(data.substr(300004, 4), "DCBA");
    EXPECT_EQ(data[4], 'x');
}

TEST(ModelStream, ByteSwapReversesInPlace)
{
    unsigned char four[4] = { 1, 2, 3, 4 };
    byteSwap(four, 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(four), 4), bytes({ 4, 3, 2, 1 }));
    unsigned char one[1] = { 7 };
    byteSwap(one, 1);
    byteSwap(one, 0);
    EXPECT_EQ(one[0], 7);
}

TEST(ModelStream, TextLinesDropTabsAndLeadingSpacesAndEndAtEitherLineEnd)
{
    TemporaryFolder folder;
    TextFile text(folder, "  v 1\t2 3\r\nnext  line\nlast");
    FILE* file = text.file;
    ASSERT_NE(file, nullptr);
    // The tab goes without leaving a space, so "1" and "2" join to "12".
    EXPECT_STREQ(readTextLine(file).c_str(), "v 12 3");
    // CR ends a line by itself, so the LF of a CR LF pair gives an empty line of its own. The last
    // empty answer below comes from the end of the file instead.
    EXPECT_STREQ(readTextLine(file).c_str(), "");
    EXPECT_STREQ(readTextLine(file).c_str(), "next  line");
    EXPECT_STREQ(readTextLine(file).c_str(), "last");
    EXPECT_STREQ(readTextLine(file).c_str(), "");
}

TEST(ModelStream, SkipWhitespaceAnswersTheNextCharacterWithoutTakingIt)
{
    TemporaryFolder folder;
    TextFile text(folder, " \t\r\n x \n");
    ASSERT_NE(text.file, nullptr);
    EXPECT_EQ(skipWhitespace(text.file), 'x');
    EXPECT_EQ(fgetc(text.file), 'x');
    // Line ends count as whitespace too, so nothing but the end of the file is left after the x.
    EXPECT_EQ(skipWhitespace(text.file), EOF);
}

TEST(ModelStream, UvLayoutMapsTheUnitSquareOntoTheFlatMeshAndBack)
{
    struct Case {
        Point3D uv;
        Point3D stored;
    };
    // The rows follow x = 10(u - 0.5), y = 10w and z = 10(0.5 - v). For (0.25, 0.75) that gives x
    // = -2.5 and z = -2.5; v runs against z.
    const Case cases[] = {
        { { 0.5f, 0.5f, 0 }, { 0, 0, 0 } },
        { { 1, 1, 0 }, { 5, 0, -5 } },
        { { 0, 0, 0.2f }, { -5, 2, 5 } },
        { { 0.25f, 0.75f, 0 }, { -2.5f, 0, -2.5f } },
    };
    for (const Case& c : cases) {
        const Point3D stored = uvToProxyPosition(c.uv);
        EXPECT_FLOAT_EQ(stored.x, c.stored.x);
        EXPECT_FLOAT_EQ(stored.y, c.stored.y);
        EXPECT_FLOAT_EQ(stored.z, c.stored.z);
        const Point3D back = proxyPositionToUV(stored);
        EXPECT_NEAR(back.x, c.uv.x, 1e-6);
        EXPECT_NEAR(back.y, c.uv.y, 1e-6);
        EXPECT_NEAR(back.z, c.uv.z, 1e-6);
    }
}

TEST(ModelStream, PairListsGrowFromTwoByDoubling)
{
    Array<IntPair> pairs;
    std::vector<int> capacities;
    for (int i = 0; i < 4; ++i) {
        // Growing makes room only and adds no elements, so the count stays 0 throughout.
        pairs.grow();
        capacities.push_back(pairs.capacity);
    }
    EXPECT_EQ(capacities, (std::vector<int> { 2, 4, 8, 16 }));
    EXPECT_EQ(pairs.count, 0);
}
