// Number formatting of the text writers: std::to_chars gives exactly what
// printf gives, many times faster, which matters for files of millions of lines.
#include "formats/TextOutput.h"

#include <charconv>
#include <cmath>

TextOutput& TextOutput::integer(long long value)
{
    char digits[24];
    const std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, value);
    out.write(digits, static_cast<size_t>(result.ptr - digits));
    return *this;
}

TextOutput& TextOutput::fixed(float value)
{
    return number(value, std::chars_format::fixed, 6);
}

TextOutput& TextOutput::general(float value)
{
    return number(value, std::chars_format::general, 6);
}

TextOutput& TextOutput::number(float value, std::chars_format format, int precision)
{
    char digits[64];
    const double written = std::isfinite(value) ? double(value) : 0.0;
    const std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, written, format, precision);
    out.write(digits, static_cast<size_t>(result.ptr - digits));
    return *this;
}

namespace {

String replacingEach(const String& name, const char* replaced)
{
    String kept;
    for (const char* c = name.c_str(); *c; ++c)
        kept.appendChar(strchr(replaced, *c) ? '_' : *c);
    return kept;
}

} // namespace

String singleLineText(const String& name)
{
    return replacingEach(name, "\n\r");
}

String singleWordName(const String& name)
{
    return replacingEach(name, " \t\n\r");
}
