// Block-buffered line splitting for the text format readers.
#include "formats/TextLineScanner.h"

#include "formats/ModelStream.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr size_t kScanBlockBytes = size_t(1) << 20;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

TextSpan TextSpan::takeWord()
{
    while (begin < end && isBlank(*begin))
        ++begin;
    TextSpan word { begin, begin };
    while (word.end < end && !isBlank(*word.end))
        ++word.end;
    begin = word.end;
    return word;
}

TextSpan TextSpan::trimmed() const
{
    TextSpan span = *this;
    while (span.begin < span.end && isBlank(*span.begin))
        ++span.begin;
    while (span.end > span.begin && isBlank(span.end[-1]))
        --span.end;
    return span;
}

bool TextSpan::equals(const char* word) const
{
    const size_t length = strlen(word);
    return size() == length && memcmp(begin, word, length) == 0;
}

bool TextSpan::toFloat(float& value) const
{
    const char* from = begin < end && *begin == '+' ? begin + 1 : begin;
    double read = 0;
    const std::from_chars_result result = std::from_chars(from, end, read);
    if (from == end || result.ec == std::errc::invalid_argument || result.ptr != end)
        return false;
    // Out of range: from_chars leaves read alone and says so.
    if (result.ec == std::errc::result_out_of_range)
        read = 0;
    value = std::isfinite(read) ? static_cast<float>(read) : 0.0f;
    if (!std::isfinite(value))
        value = 0.0f;
    return true;
}

String TextSpan::toString() const
{
    char text[kMaxText + 1];
    const size_t length = size() < size_t(kMaxText) ? size() : size_t(kMaxText);
    memcpy(text, begin, length);
    text[length] = 0;
    return String(text);
}

TextLineScanner::~TextLineScanner()
{
    if (file)
        fclose(file);
}

bool TextLineScanner::open(const char* path)
{
    if (file)
        return false;
    uint64_t bytes = 0;
    file = openRegularFile(path, bytes);
    if (!file)
        return false;
    size = static_cast<long long>(bytes);
    // A small file takes a buffer of its own size (a file that grows while
    // it is read grows the buffer as a long line does).
    const long long first = size < static_cast<long long>(kScanBlockBytes) ? size + 1 : static_cast<long long>(kScanBlockBytes);
    buffer.reserveUninitialized(static_cast<int>(first));
    return true;
}

bool TextLineScanner::refill()
{
    if (atEnd || !file)
        return false;
    const size_t unread = fill - start;
    if (start > 0)
        memmove(buffer.items, buffer.items + start, unread);
    start = 0;
    fill = unread;
    // A line longer than the block grows the buffer, by doubling, until the
    // line is found to pass the limit.
    if (fill == static_cast<size_t>(buffer.capacity)) {
        Array<char> larger;
        larger.reserveUninitialized(buffer.capacity * 2);
        memcpy(larger.items, buffer.items, fill);
        buffer = std::move(larger);
    }
    const size_t got = fread(buffer.items + fill, 1, static_cast<size_t>(buffer.capacity) - fill, file);
    fill += got;
    atEnd = got == 0;
    return got > 0;
}

bool TextLineScanner::nextLine(TextSpan& line)
{
    for (;;) {
        const char* from = buffer.items + start;
        const size_t unread = fill - start;
        if (unread == 0) {
            if (!refill())
                return false;
            continue;
        }
        // The LF of a CR LF that the last line ended at.
        if (afterCr) {
            afterCr = false;
            if (*from == '\n') {
                ++start;
                continue;
            }
        }
        const char* lf = static_cast<const char*>(memchr(from, '\n', unread));
        const char* cr = static_cast<const char*>(memchr(from, '\r', lf ? size_t(lf - from) : unread));
        const char* stop = cr ? cr : lf;
        if (stop) {
            start = static_cast<size_t>(stop - buffer.items) + 1;
            afterCr = stop == cr;
            if (skipping) {
                skipping = false;
                continue;
            }
            line = { from, stop };
            return true;
        }
        if (skipping) {
            start = fill;
            continue;
        }
        if (unread >= kMaxLine) {
            // The line's first kMaxLine bytes stand for it; the rest is dropped.
            line = { from, from + kMaxLine };
            start = fill;
            skipping = true;
            cut = true;
            return true;
        }
        if (!refill()) {
            line = { buffer.items + start, buffer.items + fill };
            start = fill;
            return true;
        }
    }
}
