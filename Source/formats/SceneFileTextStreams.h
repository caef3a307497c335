// The words of the text scene file: a line writer that spells keywords,
// numbers and quoted texts as the format does, and a word reader that
// turns them back into values.
#pragma once

#include "core/Point3D.h"
#include "core/String.h"
#include "formats/ModelStream.h"

#include <cstdio>
#include <cstring>

class AtomicFile;

// Writes keyword lines through the file's buffer; the first failed write is
// remembered and every later one does nothing.
class TextSceneOutput {
public:
    explicit TextSceneOutput(AtomicFile& file);

    // A keyword starts a line; the values follow it, each after one space.
    void keyword(const char* word);
    void integer(int value);
    // Nine significant digits keep every float; NaN and infinity, which the
    // format has no word for, are written as 0.
    void real(float value);
    void point(const Point3D& point);
    void colour(const float* rgba);
    // A space and the text between double quotes; a text the reader could
    // not take back whole is changed first (see cleanText).
    void quoted(const String& text);
    void endLine();
    // A line holding only the keyword.
    void line(const char* word);
    // True when some text had to be changed to fit the format.
    bool changedText() const { return textChanged; }
    bool flush() { return out.flush(); }

private:
    void append(const char* text, int length);

    ModelOutputStream out;
    bool textChanged = false;
};

// A text as the format can hold it: ' for ", cut to kTextSceneMaxText.
// Answers whether anything changed.
bool cleanText(String& text);

// Whether the word is exactly the keyword (case counts).
inline bool isKeyword(const String& word, const char* keyword)
{
    return strcmp(word.c_str(), keyword) == 0;
}

// Reads words and values through a buffered file. A value that is not
// there, or not a number of its kind, fails the input: every later read
// fails too, so a block in progress ends at the first bad word.
class TextSceneInput {
public:
    TextSceneInput() = default;
    ~TextSceneInput();
    TextSceneInput(const TextSceneInput&) = delete;
    TextSceneInput& operator=(const TextSceneInput&) = delete;

    // Regular files only: a device would never end, a pipe might never begin.
    bool open(const char* path);
    // The next byte, or EOF (then failed from now on).
    int get();
    // The next run of characters without white space; false at the end of
    // the input. A word longer than the format's texts is cut to
    // kTextSceneMaxText characters and the rest of it skipped.
    bool word(String& out);
    bool integer(int& value);
    // NaN and infinity read as 0, so they never reach the scene.
    bool real(float& value);
    bool point(Point3D& value);
    bool colour(float* rgba);
    // 0 or 1.
    bool flag(bool& value);
    // A word as a decimal number: text that is no number gives 0. False only
    // at the end of the input.
    bool lenientReal(float& value, bool& isNaN);
    bool failed() const { return hasFailed; }
    void fail() { hasFailed = true; }

private:
    FILE* file = nullptr;
    bool hasFailed = false;
};
