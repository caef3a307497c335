// Text written in blocks into an AtomicFile, numbers formatted in place
// without locale or allocation, for writers of files of millions of lines.
#pragma once

#include "core/Array.h"
#include "core/String.h"

#include <charconv>
#include <cstddef>
#include <cstring>

class AtomicFile;

// Remembers the first failed write; everything after it is dropped.
class TextOutput {
public:
    explicit TextOutput(AtomicFile& target);
    TextOutput(const TextOutput&) = delete;
    TextOutput& operator=(const TextOutput&) = delete;

    TextOutput& text(const char* words)
    {
        append(words, strlen(words));
        return *this;
    }
    TextOutput& text(const String& words) { return text(words.c_str()); }
    TextOutput& character(char c)
    {
        *room(1) = c;
        ++used;
        return *this;
    }
    TextOutput& integer(long long value);
    // C's "%f": six digits after the point; NaN and infinity are written as 0.
    TextOutput& fixed(float value);
    // The shortest text that reads back as the same float, plain or with an
    // exponent, whichever is shorter; NaN and infinity are written as 0.
    TextOutput& general(float value);
    // Hands everything to the file; false when any write failed.
    bool flush();

private:
    static constexpr size_t kBlockBytes = size_t(1) << 16;
    // Room for a float with up to 39 digits before the point and six after
    // it, or in its shortest form.
    static constexpr size_t kNumberBytes = 64;

    void append(const char* bytes, size_t count);
    // Where at least count more bytes (at most a block) fit.
    char* room(size_t count)
    {
        if (kBlockBytes - used < count)
            writeBlock();
        return block.items + used;
    }
    void writeBlock();

    AtomicFile& file;
    Array<char> block;
    size_t used = 0;
    bool failed = false;
};

// A name for the rest of a line: line ends become "_", so that no name
// can start a line of its own.
String singleLineText(const String& name);
// A name read back as one word: blanks become "_" as well.
String singleWordName(const String& name);
