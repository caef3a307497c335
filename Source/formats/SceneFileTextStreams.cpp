// Spelling the text scene file's words: keyword lines out, words and
// values in.
#include "formats/SceneFileTextStreams.h"

#include "core/NumericLocale.h"
#include "core/RegularFile.h"
#include "formats/SceneFileText.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The six characters are spelled out so that the answer does not change with the C locale, as that
// of isspace can.
bool isSpace(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The float nearest a read number; NaN and values past the float range,
// which the format has no word for, give 0.
float floatOf(double number)
{
    // 1e39 becomes infinity here and so ends as 0; 1e-60 is merely rounded to 0.
    const float value = static_cast<float>(number);
    return std::isfinite(value) ? value : 0.0f;
}

} // namespace

TextSceneOutput::TextSceneOutput(AtomicFile& file)
    : out(file)
{
}

void TextSceneOutput::append(const char* text, int length)
{
    out.write(text, static_cast<size_t>(length));
}

void TextSceneOutput::keyword(const char* word)
{
    append(word, static_cast<int>(strlen(word)));
}

void TextSceneOutput::integer(int value)
{
    char text[16];
    // The longest number, -2147483648, takes 11 characters; with the space before it and the
    // closing null that is 13 of the 16.
    append(text, formatC(text, sizeof text, " %d", value));
}

void TextSceneOutput::real(float value)
{
    char text[32];
    append(text, formatC(text, sizeof text, " %.9g", std::isfinite(value) ? double(value) : 0.0));
}

void TextSceneOutput::point(const Point3D& point)
{
    real(point.x);
    real(point.y);
    real(point.z);
}

void TextSceneOutput::colour(const float* rgba)
{
    for (int i = 0; i < 4; ++i)
        real(rgba[i]);
}

void TextSceneOutput::quoted(const String& text)
{
    // cleanText changes its argument in place, so it works on a copy and the caller's text stays
    // as it was. textChanged is only ever set, so one changed text marks the whole output.
    String written = text;
    if (cleanText(written))
        textChanged = true;
    append(" \"", 2);
    append(written.c_str(), written.length());
    append("\"", 1);
}

void TextSceneOutput::endLine()
{
    append("\n", 1);
}

void TextSceneOutput::line(const char* word)
{
    keyword(word);
    endLine();
}

bool cleanText(String& text)
{
    bool changed = false;
    if (strchr(text.c_str(), '"')) {
        text = text.replaceAll("\"", "'");
        changed = true;
    }
    if (text.length() > kTextSceneMaxText) {
        text = text.substring(0, kTextSceneMaxText - 1);
        changed = true;
    }
    return changed;
}

TextSceneInput::~TextSceneInput()
{
    if (file)
        fclose(file);
}

bool TextSceneInput::open(const char* path)
{
    uint64_t size = 0;
    file = openRegularFile(path, size);
    return file != nullptr;
}

int TextSceneInput::get()
{
    // Needs an opened file. Once the input has failed the file is not touched again, which makes a
    // failure last through every later read.
    const int c = hasFailed ? EOF : getc(file);
    if (c == EOF)
        hasFailed = true;
    return c;
}

bool TextSceneInput::word(String& out)
{
    int c = get();
    while (c != EOF && isSpace(c))
        c = get();
    if (c == EOF) {
        out = String();
        return false;
    }
    char text[kTextSceneMaxText + 1];
    int length = 0;
    // Reads with getc rather than get, so a last word that ends at the end of the file still
    // counts as read; the next read is the one that fails. The white space that ends the word is
    // consumed with it.
    for (; c != EOF && !isSpace(c); c = getc(file))
        if (length < kTextSceneMaxText)
            text[length++] = static_cast<char>(c);
    text[length] = 0;
    out = String(text);
    return true;
}

bool TextSceneInput::integer(int& value)
{
    String text;
    if (!word(text))
        return false;
    errno = 0;
    char* end = nullptr;
    const long number = strtol(text.c_str(), &end, 10);
    // "12a" and "3.5" stop before the end of the word and are refused. The int limits matter where
    // long is wider than int; ERANGE covers numbers too big even for long. A refused word leaves
    // value as it was.
    if (*end != 0 || end == text.c_str() || errno == ERANGE || number < INT_MIN || number > INT_MAX) {
        fail();
        return false;
    }
    value = static_cast<int>(number);
    return true;
}

bool TextSceneInput::real(float& value)
{
    String text;
    if (!word(text))
        return false;
    char* end = nullptr;
    // A number too large for a float is still a number: it gives 0 and the reading goes on, while
    // "1.5x" fails the input.
    const float number = floatOf(parseDoubleC(text.c_str(), &end));
    if (*end != 0 || end == text.c_str()) {
        fail();
        return false;
    }
    value = number;
    return true;
}

bool TextSceneInput::point(Point3D& value)
{
    // Stops at the first bad coordinate; those before it are already stored.
    return real(value.x) && real(value.y) && real(value.z);
}

bool TextSceneInput::colour(float* rgba)
{
    for (int i = 0; i < 4; ++i)
        if (!real(rgba[i]))
            return false;
    return true;
}

bool TextSceneInput::flag(bool& value)
{
    int number = 0;
    if (!integer(number))
        return false;
    if (number != 0 && number != 1) {
        fail();
        return false;
    }
    value = number == 1;
    return true;
}

bool TextSceneInput::lenientReal(float& value, bool& isNaN)
{
    String text;
    if (!word(text))
        return false;
    // With no end pointer, text after the number goes unnoticed. NaN has to be tested before
    // floatOf, which turns it into 0.
    const double number = parseDoubleC(text.c_str(), nullptr);
    isNaN = std::isnan(number);
    value = floatOf(number);
    return true;
}

String readQuotedString(TextSceneInput& in)
{
    int c = in.get();
    // The opening quote must be among the first kTextSceneMaxText + 1 bytes. Giving up returns an
    // empty text without failing the input, unless the file ended.
    for (int read = 1; c != '"'; ++read) {
        if (c == EOF || read >= kTextSceneMaxText + 1)
            return String();
        c = in.get();
    }
    char text[kTextSceneMaxText + 1];
    int length = 0;
    bool tooLong = false;
    // A text that is too long is still read to its closing quote, so the next read starts after
    // it. It is then dropped whole, not cut.
    for (c = in.get(); c != '"'; c = in.get()) {
        if (c == EOF)
            return String();
        if (length < kTextSceneMaxText)
            text[length++] = static_cast<char>(c);
        else
            tooLong = true;
    }
    if (tooLong)
        return String();
    text[length] = 0;
    return String(text);
}
