// Lines of a text file handed out in place from a block buffer, for the
// readers of large text formats: no allocation per line or per word.
#pragma once

#include "core/Array.h"
#include "core/String.h"

#include <cstddef>
#include <cstdio>

// A line between begin and end (end excluded), without its line end.
struct TextSpan {
    const char* begin = nullptr;
    const char* end = nullptr;

    bool isEmpty() const { return begin == end; }
    size_t size() const { return static_cast<size_t>(end - begin); }
    // The first word (up to a space or tab) after leading blanks; the span
    // moves past it.
    TextSpan takeWord();
    // Without leading and trailing spaces and tabs.
    TextSpan trimmed() const;
    bool equals(const char* word) const;
    // The whole span as a decimal number ("+" allowed); NaN and infinity
    // read as 0. False, value untouched, for anything else.
    bool toFloat(float& value) const;
    // The span as a String, cut to its first kMaxText characters.
    static constexpr int kMaxText = 2047;
    String toString() const;
};

// Reads a file through a fixed block buffer. Lines end at LF, CR or CR LF.
// A line longer than kMaxLine is cut there and the rest of it skipped, so
// a file without line ends never grows the buffer past that size.
class TextLineScanner {
public:
    static constexpr size_t kMaxLine = size_t(1) << 24;

    TextLineScanner() = default;
    ~TextLineScanner();
    TextLineScanner(const TextLineScanner&) = delete;
    TextLineScanner& operator=(const TextLineScanner&) = delete;

    // False when the path names no regular file that can be read.
    bool open(const char* path);
    // The next line, good until the next call; false at the end of the file.
    bool nextLine(TextSpan& line);
    // Whether some line was cut to kMaxLine.
    bool cutLines() const { return cut; }
    // Bytes of the file, for sizing what a reader builds.
    long long fileSize() const { return size; }

private:
    // Moves the unread bytes to the front and fills the rest of the buffer;
    // false when nothing new could be read.
    bool refill();

    FILE* file = nullptr;
    Array<char> buffer;
    size_t start = 0; // first unread byte
    size_t fill = 0;
    bool atEnd = false;
    bool afterCr = false; // the last line ended at CR
    bool skipping = false; // within the dropped rest of an overlong line
    bool cut = false;
    long long size = 0;
};
