// String storage, comparison, building and tokenising.
#include "core/String.h"

#include "core/NumericLocale.h"

#include <climits>
#include <cstdarg>
#include <cstring>
#include <strings.h>

// Stores text as bytes whose counted length includes one closing zero, and builds, compares, cuts
// up and formats it. Appended text goes through appendBytes, which stops at the first zero and
// writes the new terminator; a removal closes the gap and calls terminate, so the count and strlen
// keep agreeing. Reads through c_str get the shared empty text when there is no buffer. The concat
// family copies and then appends, leaving its source unchanged, whereas takeToken and
// takeTrailingNumber shorten the String they read.
const char* const kProductName = "Vanto 2.2";
const char* const kProductShortName = "Vanto 2";
const char* const kProductTitle = "Brenhollow Vanto 2.2";

const String& emptyString()
{
    // Built on first use, so a String without a buffer can be read even while globals of other
    // files are being constructed.
    static const String empty;
    return empty;
}

namespace {

bool isTokenSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r';
}

// Index of the first byte after the leading white space of text.
int skipSpace(const char* text)
{
    int i = 0;
    while (text[i] && isTokenSpace(text[i]))
        ++i;
    return i;
}

// The token starting at begin ends at the first white space preceded by an
// even number of double quotes counted from begin.
int tokenEnd(const char* text, int begin)
{
    int quotes = 0;
    int i = begin;
    for (; text[i]; ++i) {
        // In "a b" c the space at index 2 is passed because one quote is open, and the one at
        // index 5 ends the token. An unclosed quote runs to the end of the text.
        if (text[i] == '"')
            ++quotes;
        else if (isTokenSpace(text[i]) && quotes % 2 == 0)
            break;
    }
    return i;
}

} // namespace

String::String()
{
    terminate();
}

String::String(const char* text)
{
    assign(text);
}

String::String(const String& other) : bytes(other.bytes) {}

String::String(String&& other) noexcept : bytes(std::move(other.bytes)) {}

String& String::operator=(const String& other)
{
    bytes = other.bytes;
    return *this;
}

String& String::operator=(String&& other) noexcept
{
    bytes = std::move(other.bytes);
    return *this;
}

String& String::operator=(const char* text)
{
    assign(text);
    return *this;
}

void String::assign(const char* text)
{
    // The constructor relies on this return to leave a String made from null without a buffer.
    if (!text)
        return;
    const int n = static_cast<int>(strlen(text));
    bytes.reserve(n + 2);
    memcpy(bytes.items, text, static_cast<size_t>(n) + 1);
    bytes.count = n + 1;
}

void String::assign(const String& other)
{
    bytes = other.bytes;
}

void String::assignFloat(double value)
{
    *this = format("%f", value);
}

const char* String::c_str() const
{
    if (bytes.count == 0)
        return emptyString().bytes.items;
    return bytes.items;
}

int String::length() const
{
    return bytes.count == 0 ? 0 : static_cast<int>(strlen(bytes.items));
}

char String::charAt(int i) const
{
    return i >= 0 && i < bytes.count ? bytes.items[i] : 0;
}

bool String::equals(const String& other) const
{
    const char* mine = c_str();
    const char* theirs = other.c_str();
    // A missing buffer counts as length 1, the lone terminator, so it equals the empty text.
    // Unequal lengths answer before memcmp could read past the shorter one.
    const int myLength = bytes.count == 0 ? 1 : bytes.count;
    const int theirLength = other.bytes.count == 0 ? 1 : other.bytes.count;
    return myLength == theirLength && memcmp(mine, theirs, static_cast<size_t>(myLength)) == 0;
}

bool String::equalsIgnoreCase(const char* text) const
{
    return text && strcasecmp(c_str(), text) == 0;
}

bool String::startsWith(const char* prefix) const
{
    return prefix && strncmp(c_str(), prefix, strlen(prefix)) == 0;
}

bool String::endsWithIgnoreCase(const char* suffix) const
{
    if (!suffix)
        return false;
    const int n = static_cast<int>(strlen(suffix));
    const int own = length();
    // The length test comes first so that the pointer cannot fall before the text: for "a.OBJ" and
    // ".obj", 5 - 4 starts the comparison at index 1.
    return n <= own && strcasecmp(c_str() + own - n, suffix) == 0;
}

bool String::parseDouble(double* value) const
{
    if (!value || !hasBuffer())
        return false;
    const char* text = c_str();
    // The newline needs its own test, since other leading white space is accepted.
    if (text[0] == 0 || text[0] == '\n')
        return false;
    char* end = nullptr;
    const double parsed = parseDoubleC(text, &end);
    if (end == text || *end != 0)
        return false;
    *value = parsed;
    return true;
}

double String::toDouble() const
{
    return parseDoubleC(c_str(), nullptr);
}

void String::terminate()
{
    // With nothing counted there is no byte to scan, so the terminator becomes the first byte and
    // the count 1.
    if (!bytes.items || bytes.count == 0) {
        bytes.count = 0;
        bytes.append(0);
        return;
    }
    const void* zero = memchr(bytes.items, 0, static_cast<size_t>(bytes.count));
    if (zero) {
        bytes.count = static_cast<int>(static_cast<const char*>(zero) - bytes.items) + 1;
        return;
    }
    bytes.append(0);
}

void String::appendBytes(const char* text, int n)
{
    // The text so far holds no zero before its terminator, so only the new
    // bytes need scanning: appending stays linear in what is appended.
    const void* zero = n > 0 ? memchr(text, 0, static_cast<size_t>(n)) : nullptr;
    if (zero)
        n = static_cast<int>(static_cast<const char*>(zero) - text);
    // Writing starts on the old terminator: "abc" with count 4 plus "de" starts at 3 and ends with
    // count 6.
    const int start = bytes.count > 0 ? bytes.count - 1 : 0;
    bytes.ensureCapacity(start + n + 1);
    memcpy(bytes.items + start, text, static_cast<size_t>(n));
    bytes.items[start + n] = 0;
    bytes.count = start + n + 1;
}

String String::concat(const char* text) const
{
    String result(*this);
    result.append(text);
    return result;
}

String String::concat(const String& other) const
{
    String result(*this);
    result.append(other);
    return result;
}

String String::concat(char ch) const
{
    String result(*this);
    result.appendChar(ch);
    return result;
}

String String::concat(int value) const
{
    String result(*this);
    result.append(value);
    return result;
}

void String::append(const char* text)
{
    if (text)
        appendBytes(text, static_cast<int>(strlen(text)));
}

void String::append(const String& other)
{
    // Copy first: other may be this String.
    const String copy(other);
    append(copy.c_str());
}

void String::append(int value)
{
    // The longest value, -2147483648, needs 11 characters and a zero.
    char digits[16];
    formatC(digits, sizeof digits, "%i", value);
    append(digits);
}

void String::appendChar(char ch)
{
    if (ch != 0)
        appendBytes(&ch, 1);
}

void String::remove(int position, int n)
{
    const int textLength = length();
    if (position < 0 || position >= textLength || n <= 0)
        return;
    // Comparing n with what remains, instead of adding it to position, cannot overflow for a huge
    // n.
    if (n > textLength - position)
        n = textLength - position;
    // The moved tail includes the terminator: remove(1, 2) on "abcdef" moves "def" and its zero, 4
    // bytes, to index 1, and the count drops from 7 to 5.
    memmove(bytes.items + position, bytes.items + position + n, static_cast<size_t>(bytes.count - position - n));
    bytes.count -= n;
    terminate();
}

String String::substring(int a, int b) const
{
    const int stored = bytes.count;
    // The terminator's own index is accepted too; appendBytes then stops at that zero, so it is
    // not counted twice.
    if (a < 0 || a >= stored || b < 0 || b >= stored)
        return String();
    const int from = a < b ? a : b;
    const int to = a < b ? b : a;
    String result;
    result.appendBytes(bytes.items + from, to - from + 1);
    return result;
}

String String::before(char ch) const
{
    const char* text = c_str();
    const char* found = strchr(text, ch);
    // When ch is absent the whole text counts as before it, while after answers the empty text.
    if (!found || ch == 0)
        return *this;
    String result;
    result.appendBytes(text, static_cast<int>(found - text));
    return result;
}

String String::after(char ch) const
{
    // For a zero ch strchr would find the terminator, and found + 1 would point past the text.
    const char* found = ch == 0 ? nullptr : strchr(c_str(), ch);
    return found ? String(found + 1) : String();
}

String String::right(int n) const
{
    const int textLength = length();
    if (n <= 0)
        return String();
    if (n >= textLength)
        return *this;
    return String(c_str() + textLength - n);
}

String String::replaceAll(const char* from, const char* to) const
{
    // An empty from would match at the same place for ever.
    if (!from || !*from || !to)
        return *this;
    const int fromLength = static_cast<int>(strlen(from));
    String result;
    const char* text = c_str();
    while (*text) {
        const char* found = strstr(text, from);
        if (!found) {
            result.append(text);
            break;
        }
        result.appendBytes(text, static_cast<int>(found - text));
        result.append(to);
        // The search resumes behind the match and does not look into what was inserted: replacing
        // "aa" by "a" in "aaa" gives "aa".
        text = found + fromLength;
    }
    return result;
}

String String::firstToken() const
{
    const char* text = c_str();
    const int begin = skipSpace(text);
    String token;
    token.appendBytes(text + begin, tokenEnd(text, begin) - begin);
    return token;
}

String String::takeToken()
{
    const char* text = c_str();
    const int begin = skipSpace(text);
    // Only white space was left, so the text is emptied as well and a caller's loop can end.
    if (text[begin] == 0) {
        *this = String();
        return String();
    }
    const int end = tokenEnd(text, begin);
    // text points into this String, so the token is copied out before the rest replaces it. "  add
    // 5" yields "add" and keeps " 5", whose space the next call skips.
    String token;
    token.appendBytes(text + begin, end - begin);
    *this = String(text + end);
    return token;
}

int String::takeTrailingNumber()
{
    const int textLength = length();
    int first = textLength;
    while (first > 0 && bytes.items[first - 1] >= '0' && bytes.items[first - 1] <= '9')
        --first;
    if (first == textLength)
        return 0;
    long long value = 0;
    for (int i = first; i < textLength; ++i) {
        // Clamping after each digit keeps the next multiplication within long long, however many
        // digits follow. "Cube012" gives 12 and leaves "Cube", so leading zeros are not reported.
        value = value * 10 + (bytes.items[i] - '0');
        if (value > INT_MAX)
            value = INT_MAX;
    }
    remove(first, textLength - first);
    return static_cast<int>(value);
}

String String::format(const char* pattern, ...)
{
    char small[256];
    va_list args;
    va_start(args, pattern);
    va_list again;
    // The first formatting pass uses up args, so a second one needs its own copy, which must be
    // ended on both ways out.
    va_copy(again, args);
    const int needed = formatCv(small, sizeof small, pattern, args);
    va_end(args);
    String result;
    if (needed < 0) {
        va_end(again);
        return result;
    }
    // needed leaves out the terminator: 255 characters still fit in small, while 256 take the
    // second pass with 257 bytes.
    if (static_cast<size_t>(needed) < sizeof small) {
        result.append(small);
    } else {
        Array<char> large(needed + 1);
        formatCv(large.items, static_cast<size_t>(needed) + 1, pattern, again);
        result.append(large.items);
    }
    va_end(again);
    return result;
}
