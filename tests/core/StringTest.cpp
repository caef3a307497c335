/*
 * Pins the behaviour of String, from its buffer sizes to parsing, cutting, token reading and
 * formatting. A String may hold no buffer at all and still reads as empty text. Calls such as
 * concat, substring, before and after leave the string alone and return a new one, whereas append,
 * remove, takeToken and takeTrailingNumber change it in place.
 */
#include "core/String.h"

#include <gtest/gtest.h>

TEST(String, StoredLengthCountsTheTerminator)
{
    const String empty;
    EXPECT_EQ(empty.storedLength(), 1);
    EXPECT_EQ(empty.capacity(), 2);
    EXPECT_EQ(empty.length(), 0);
    const String abc("abc");
    EXPECT_EQ(abc.storedLength(), 4);
    // A string built from text has room for one character beyond the terminator: 3 + 1 + 1 = 5.
    EXPECT_EQ(abc.capacity(), 5);
    EXPECT_EQ(abc.length(), 3);
    // The cast makes the argument a typed null pointer, so the constructor taking text is chosen.
    const String none(static_cast<const char*>(nullptr));
    EXPECT_FALSE(none.hasBuffer());
    EXPECT_STREQ(none.c_str(), "");
    // A copy reserves just the stored length, so it is one smaller than its source.
    EXPECT_EQ(String(abc).capacity(), 4);
}

TEST(String, Equality)
{
    EXPECT_FALSE(String("abc").equals(String("abd")));
    EXPECT_TRUE(String().equals(String("")));
    EXPECT_TRUE(String().equals(String(static_cast<const char*>(nullptr))));
    EXPECT_TRUE(String("Cube").equalsIgnoreCase("cUBE"));
    EXPECT_TRUE(String("abc").differs(String("ab")));
}

TEST(String, ParseDouble)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"1.5", true, 1.5}, {" 1.5", true, 1.5}, {"-2e3", true, -2000}, {"1.5 ", false, 0},
        {"", false, 0},     {"abc", false, 0},   {"\n1.5", false, 0},   {"1,5", false, 0},
    };
    for (const Case& c : cases) {
        // The 42 shows that a failed parse leaves the caller's value untouched.
        double value = 42;
        EXPECT_EQ(String(c.text).parseDouble(&value), c.ok) << "'" << c.text << "'";
        EXPECT_EQ(value, c.ok ? c.value : 42) << "'" << c.text << "'";
    }
    EXPECT_FALSE(String("1").parseDouble(nullptr));
    EXPECT_EQ(String("2.5xyz").toDouble(), 2.5);
    EXPECT_EQ(String("xyz").toDouble(), 0.0);
}

TEST(String, Substrings)
{
    const String text("abcdef");
    // The length comes first and the start second: three characters from index 1. A negative
    // length or a start past the end gives an empty string.
    EXPECT_STREQ(text.substring(3, 1).c_str(), "bcd");
    EXPECT_STREQ(text.substring(-1, 2).c_str(), "");
    EXPECT_STREQ(text.substring(2, 10).c_str(), "");
    EXPECT_STREQ(text.before('d').c_str(), "abc");
    // When the character is missing, before returns everything and after returns nothing.
    EXPECT_STREQ(text.before('z').c_str(), "abcdef");
    EXPECT_STREQ(text.after('d').c_str(), "ef");
    EXPECT_STREQ(text.after('z').c_str(), "");
    EXPECT_STREQ(text.right(2).c_str(), "ef");
    EXPECT_STREQ(text.right(20).c_str(), "abcdef");
}

TEST(String, BuildingAndChanging)
{
    String s("Cube");
    EXPECT_STREQ(s.concat(12).c_str(), "Cube12");
    EXPECT_STREQ(s.concat('x').c_str(), "Cubex");
    EXPECT_STREQ(s.concat(String("!")).c_str(), "Cube!");
    // Source and target are the same string, so growing the buffer must not lose the text still to
    // be copied.
    s.append(s);
    EXPECT_STREQ(s.c_str(), "CubeCube");
    s.appendChar(0);
    EXPECT_EQ(s.length(), 8);
    // Start, then count: dropping four characters from index 2 of "CubeCube" joins "Cu" and "be".
    // A count past the end, as below, stops at the end.
    s.remove(2, 4);
    EXPECT_STREQ(s.c_str(), "Cube");
    s.remove(2, 100);
    EXPECT_STREQ(s.c_str(), "Cu");
    String number;
    number.assignFloat(2.5);
    EXPECT_STREQ(number.c_str(), "2.500000");
}

TEST(String, ReplaceAll)
{
    EXPECT_STREQ(String("abab").replaceAll("ab", "x").c_str(), "xx");
    EXPECT_STREQ(String("\\\\server\\share").replaceAll("\\", "/").c_str(), "//server/share");
    // Replacements are not searched again; otherwise each inserted "a" would match without end.
    EXPECT_STREQ(String("aaa").replaceAll("a", "aa").c_str(), "aaaaaa");
    EXPECT_STREQ(String("abc").replaceAll("", "x").c_str(), "abc");
}

TEST(String, Tokens)
{
    String line("  move \"a b\" c");
    EXPECT_STREQ(line.firstToken().c_str(), "move");
    EXPECT_STREQ(line.takeToken().c_str(), "move");
    // takeToken skips leading spaces and cuts the token off, but leaves the space that follows it.
    EXPECT_STREQ(line.c_str(), " \"a b\" c");
    // Quotes hold a token together across spaces and remain part of it.
    EXPECT_STREQ(line.takeToken().c_str(), "\"a b\"");
    EXPECT_STREQ(line.takeToken().c_str(), "c");
    EXPECT_STREQ(line.takeToken().c_str(), "");
    EXPECT_STREQ(line.c_str(), "");

    String unbalanced("\"open quote never closes");
    // An unclosed quote runs to the end of the text.
    EXPECT_STREQ(unbalanced.takeToken().c_str(), "\"open quote never closes");
}

TEST(String, TrailingNumber)
{
    String cube("Cube12");
    EXPECT_EQ(cube.takeTrailingNumber(), 12);
    EXPECT_STREQ(cube.c_str(), "Cube");
    EXPECT_EQ(cube.takeTrailingNumber(), 0);
    EXPECT_STREQ(cube.c_str(), "Cube");
    String negative("x-7");
    // The minus sign is not part of the number and stays in the text.
    EXPECT_EQ(negative.takeTrailingNumber(), 7);
    EXPECT_STREQ(negative.c_str(), "x-");
    String huge("n99999999999999999999");
    // A number too large for an int is held at the largest one instead of wrapping.
    EXPECT_EQ(huge.takeTrailingNumber(), 2147483647);
}

TEST(String, FormatGrowsPastItsSmallBuffer)
{
    const String longText(std::string(1000, 'p').c_str());
    const String formatted = String::format("%s/%d", longText.c_str(), 7);
    // 1000 letters, the slash and one digit make 1002, which puts the digit at index 1001.
    EXPECT_EQ(formatted.length(), 1002);
    EXPECT_EQ(formatted.charAt(1001), '7');
}
