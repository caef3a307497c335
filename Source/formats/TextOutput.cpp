// Number formatting of the text writers: std::to_chars gives exactly what
// printf gives, or the shortest text that reads back exactly, many times
// faster and in no locale, which matters for files of millions of lines.
#include "formats/TextOutput.h"

#include "core/AtomicFile.h"

#include <charconv>
#include <cmath>

TextOutput::TextOutput(AtomicFile& target)
    : file(target)
{
    block.reserveUninitialized(static_cast<int>(kBlockBytes));
}

void TextOutput::writeBlock()
{
    if (!failed && used > 0 && !file.write(block.items, used))
        failed = true;
    used = 0;
}

bool TextOutput::flush()
{
    writeBlock();
    return !failed;
}

void TextOutput::append(const char* bytes, size_t count)
{
    while (count > 0) {
        const size_t taken = count < kBlockBytes ? count : kBlockBytes;
        memcpy(room(taken), bytes, taken);
        used += taken;
        bytes += taken;
        count -= taken;
    }
}

TextOutput& TextOutput::integer(long long value)
{
    char* at = room(24);
    used = static_cast<size_t>(std::to_chars(at, at + 24, value).ptr - block.items);
    return *this;
}

TextOutput& TextOutput::fixed(float value)
{
    const double written = std::isfinite(value) ? double(value) : 0.0;
    // A float times 10^6 is exact in a double (24 + 14 significant bits), so
    // rounding it to an integer in the current mode, ties to even as printf
    // rounds, gives printf's six digits; far from zero to_chars does it.
    constexpr double kPlainLimit = 1e12;
    if (!(std::fabs(written) < kPlainLimit)) {
        char* at = room(kNumberBytes);
        used = static_cast<size_t>(
            std::to_chars(at, at + kNumberBytes, written, std::chars_format::fixed, 6).ptr - block.items);
        return *this;
    }
    const long long millionths = std::llrint(std::fabs(written) * 1e6);
    char* at = room(kNumberBytes);
    if (std::signbit(written))
        *at++ = '-';
    at = std::to_chars(at, at + 20, millionths / 1000000).ptr;
    *at = '.';
    long long fraction = millionths % 1000000;
    for (int digit = 6; digit > 0; --digit, fraction /= 10)
        at[digit] = char('0' + fraction % 10);
    used = static_cast<size_t>(at + 7 - block.items);
    return *this;
}

TextOutput& TextOutput::general(float value)
{
    char* at = room(kNumberBytes);
    used = static_cast<size_t>(
        std::to_chars(at, at + kNumberBytes, std::isfinite(value) ? value : 0.0f).ptr - block.items);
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
