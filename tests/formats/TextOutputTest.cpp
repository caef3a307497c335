// The numbers of the text writers read back as the very floats written,
// far from the origin and near zero alike.
#include "formats/TextOutput.h"

#include "core/AtomicFile.h"
#include "support/ExportFixtures.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

using namespace export_fixtures;

namespace {

// The runs of number characters in a text that read whole as floats: the
// numbers of any of the formats, whatever punctuation stands around them.
std::vector<float> numbersIn(const std::string& text)
{
    std::vector<float> numbers;
    std::string run;
    for (const char c : text + "\n") {
        if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e') {
            run += c;
            continue;
        }
        float value = 0;
        const std::from_chars_result read = std::from_chars(run.data(), run.data() + run.size(), value);
        if (!run.empty() && read.ec == std::errc() && read.ptr == run.data() + run.size())
            numbers.push_back(value);
        run.clear();
    }
    return numbers;
}

bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

TEST(TextOutputNumbers, EveryFloatReadsBackBitForBitAndWhatIsNoNumberAsZero)
{
    const struct {
        float written;
        float read;
    } cases[] = {
        { 123456.789f, 123456.789f },
        { -123456.789f, -123456.789f },
        { 1.0f / 3.0f, 1.0f / 3.0f },
        { 0.1f, 0.1f },
        { 16777215.0f, 16777215.0f },
        { 1e-7f, 1e-7f },
        { std::numeric_limits<float>::max(), std::numeric_limits<float>::max() },
        { std::numeric_limits<float>::min(), std::numeric_limits<float>::min() },
        { std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::denorm_min() },
        { -0.0f, -0.0f },
        { std::numeric_limits<float>::quiet_NaN(), 0.0f },
        { -std::numeric_limits<float>::infinity(), 0.0f },
    };
    TemporaryFolder folder;
    const std::string path = folder.file("numbers.txt");
    {
        AtomicFile file{ String(path.c_str()) };
        ASSERT_TRUE(file.open());
        TextOutput out(file);
        for (const auto& c : cases)
            out.general(c.written).character('\n');
        ASSERT_TRUE(out.flush());
        ASSERT_TRUE(file.commit());
    }
    const std::vector<std::string> lines = obj_fixtures::linesOf(readWholeFile(path));
    ASSERT_EQ(lines.size(), std::size(cases));
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::vector<float> read = numbersIn(lines[i]);
        ASSERT_EQ(read.size(), 1u) << lines[i];
        EXPECT_TRUE(sameBits(read[0], cases[i].read)) << lines[i] << " for " << cases[i].written;
    }
}

// The OBJ writer's normals: what printf's "%f" writes, ties to even and
// negative zero included, for hand-picked floats and a sweep over bit patterns.
TEST(TextOutputNumbers, FixedWritesWhatPrintfWrites)
{
    std::vector<float> values = { 0.0f, -0.0f, 0.0078125f, -0.0078125f, 1.0f / 3.0f, 0.5e-6f, -0.4e-6f, 999999.9999f,
        123456.789f, 1e12f, -1e12f, 9.99e11f, 1e13f, 3e38f, std::numeric_limits<float>::denorm_min() };
    uint32_t bits = 12345;
    for (int i = 0; i < 200000; ++i) {
        bits = bits * 1664525u + 1013904223u;
        float value;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value))
            values.push_back(value);
    }
    TemporaryFolder folder;
    const std::string path = folder.file("fixed.txt");
    {
        AtomicFile file{ String(path.c_str()) };
        ASSERT_TRUE(file.open());
        TextOutput out(file);
        for (const float value : values)
            out.fixed(value).character('\n');
        out.fixed(std::numeric_limits<float>::quiet_NaN()).character('\n');
        ASSERT_TRUE(out.flush());
        ASSERT_TRUE(file.commit());
    }
    const std::vector<std::string> lines = obj_fixtures::linesOf(readWholeFile(path));
    ASSERT_EQ(lines.size(), values.size() + 1);
    char expected[128];
    for (size_t i = 0; i < values.size(); ++i) {
        snprintf(expected, sizeof expected, "%f", double(values[i]));
        ASSERT_EQ(lines[i], expected) << "for bits of " << values[i];
    }
    EXPECT_EQ(lines.back(), "0.000000");
}

using TextWriterNumbers = ExportScene;

// A box reaching from the origin to x = 123456.789 and y = 0.000123456789
// (the STL writer moves the lowest corner to the origin, so the far and
// the near sides keep their places).
TEST_F(TextWriterNumbers, AFarCornerAndANearOneComeBackFromEveryTextWriterExactly)
{
    const float far = 123456.789f;
    const float near = 0.000123456789f;
    Shape* box = scene.addCube();
    for (Vertex* vertex : box->vertices) {
        vertex->x = vertex->x > 0 ? far : 0.0f;
        vertex->y = vertex->y > 0 ? near : 0.0f;
    }
    for (const char* name : { "far.dxf", "far.pov", "far.rib", "far.stl", "far.obj", "far.vna" }) {
        SCOPED_TRACE(name);
        const std::vector<float> numbers = numbersIn(exported(name));
        EXPECT_NE(std::find(numbers.begin(), numbers.end(), far), numbers.end());
        EXPECT_NE(std::find(numbers.begin(), numbers.end(), near), numbers.end());
    }
}
