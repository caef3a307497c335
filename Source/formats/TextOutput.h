// Text written through the buffered model stream, with number formats that
// need no locale and no allocation, for writers of large text files.
#pragma once

#include "formats/ModelStream.h"

#include <charconv>
#include <cstring>

class TextOutput {
public:
    explicit TextOutput(AtomicFile& target)
        : out(target)
    {
    }

    TextOutput& text(const char* words)
    {
        out.write(words, strlen(words));
        return *this;
    }
    TextOutput& text(const String& words) { return text(words.c_str()); }
    TextOutput& character(char c)
    {
        out.write(&c, 1);
        return *this;
    }
    TextOutput& integer(long long value);
    // C's "%f": six digits after the point; NaN and infinity are written as 0.
    TextOutput& fixed(float value);
    // C's "%g": six significant digits; NaN and infinity are written as 0.
    TextOutput& general(float value);
    // Hands everything to the file; false when any write failed.
    bool flush() { return out.flush(); }

private:
    // Up to 39 digits before the point and precision after it fit.
    TextOutput& number(float value, std::chars_format format, int precision);

    ModelOutputStream out;
};

// A name for the rest of a line: line ends become "_", so that no name
// can start a line of its own.
String singleLineText(const String& name);
// A name read back as one word: blanks become "_" as well.
String singleWordName(const String& name);
