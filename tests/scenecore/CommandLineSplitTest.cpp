// Typed command lines read into arguments by the quoting rules a user of
// Qt's process splitting expects.
#include "scenecore/CommandLineSplit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(CommandLineSplitTest, BlanksSeparateAndQuotesGroup)
{
    // Quotes may open inside a word, so x"a b"y stays one argument, xa by. An empty pair yields no
    // argument, three quotes in a row yield one literal quote, and an unclosed quote runs to the
    // end of the text. Single quotes are ordinary characters.
    const struct {
        const char* text;
        std::vector<std::string> arguments;
    } cases[] = {
        { "", {} },
        { "   \t ", {} },
        { "a b", { "a", "b" } },
        { "  +W640\t+H480 \n", { "+W640", "+H480" } },
        { "\"C:/Program Files/r.exe\" -v", { "C:/Program Files/r.exe", "-v" } },
        { "x\"a b\"y z", { "xa by", "z" } },
        { "a \"\" b", { "a", "b" } },
        { "\"\"\"", { "\"" } },
        { "\"\"\"quoted\"\"\" plain", { "\"quoted\"", "plain" } },
        { "\"open to the end", { "open to the end" } },
        { "it's 'single' quotes", { "it's", "'single'", "quotes" } },
    };
    for (const auto& c : cases) {
        const StringArray split = splitCommandLine(String(c.text));
        // Copied into standard strings so that one comparison covers the number, order and text of
        // the arguments.
        std::vector<std::string> got;
        for (const String& argument : split)
            got.emplace_back(argument.c_str());
        EXPECT_EQ(got, c.arguments) << "splitting [" << c.text << "]";
    }
}
