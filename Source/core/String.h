// The program's own byte string: object, material and group names, file
// paths, settings values and tokens of the text formats.
#pragma once

#include "core/Array.h"

// A growable byte buffer that always keeps one terminating zero inside its
// counted length: the empty text has stored length 1, "abc" has 4. Bytes are
// not interpreted (paths are UTF-8 on this platform). A String with no buffer
// reads as the empty text.
class String {
public:
    String();
    String(const char* text); // null gives a String with no buffer
    String(const String& other);
    String(String&& other) noexcept;
    String& operator=(const String& other);
    String& operator=(String&& other) noexcept;
    String& operator=(const char* text);
    ~String() = default;

    // Replaces the text by a copy; a null pointer leaves the String unchanged.
    void assign(const char* text);
    void assign(const String& other);
    // Replaces the text by the float formatted with "%f" (always with a '.').
    void assignFloat(double value);

    const char* c_str() const;
    // Number of bytes before the first zero byte.
    int length() const;
    // Bytes in use, counting the terminating zero; 0 for a String with no buffer.
    int storedLength() const { return bytes.count; }
    int capacity() const { return bytes.capacity; }
    bool hasBuffer() const { return bytes.items != nullptr; }
    bool isEmpty() const { return length() == 0; }
    // Byte i; 0 outside the stored length.
    char charAt(int i) const;

    bool equals(const String& other) const;
    bool differs(const String& other) const { return !equals(other); }
    bool operator==(const String& other) const { return equals(other); }
    bool operator!=(const String& other) const { return !equals(other); }
    bool equalsIgnoreCase(const char* text) const;
    bool startsWith(const char* prefix) const;
    bool endsWithIgnoreCase(const char* suffix) const;

    // Converts the whole text (leading white space allowed) in the C locale;
    // fails, leaving value untouched, on empty text, a leading newline or
    // anything left after the number.
    bool parseDouble(double* value) const;
    // The C-locale value of the leading number, 0 when there is none.
    double toDouble() const;

    String concat(const char* text) const;
    String concat(const String& other) const;
    String concat(char ch) const;
    String concat(int value) const;
    // Bytes from min(a, b) to max(a, b), both included; empty when a < 0 or
    // either lies outside the stored length.
    String substring(int a, int b) const;
    String before(char ch) const;
    String after(char ch) const;
    // The last n characters (the whole text when n exceeds its length).
    String right(int n) const;
    String replaceAll(const char* from, const char* to) const;
    String firstToken() const;

    void append(const char* text);
    void append(const String& other);
    void append(int value);
    void appendChar(char ch);
    void remove(int position, int n);
    // Removes the first token (white-space separated; double-quoted parts may
    // hold white space and keep their quotes) and returns it. The rest keeps
    // the white-space byte that ended the token.
    String takeToken();
    // Removes the decimal digits at the end and returns their value (0 and no
    // change when the text does not end in a digit).
    int takeTrailingNumber();

    // Path helpers. Separators are '/' (backslashes are read as '/' where the
    // helper says so); dots count only in the part after the last '/'.
    String extension() const;
    String withoutExtension() const;
    String fileName() const;
    String directory() const;
    String withoutPrefix(const char* prefix) const;
    String withoutFirstDirectory() const;
    String shortenPath(int n) const;

    // A printf-style String; numbers are formatted in the C locale.
    static String format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

private:
    // Re-establishes the invariant: the last counted byte is the first zero.
    void terminate();
    void appendBytes(const char* text, int n);

    Array<char> bytes;
};

// The shared empty text handed out by Strings without a buffer.
const String& emptyString();

bool fileExists(const String& path);

// The first of folder + path, folder + file name, path and its file name
// (from the working folder) that is a regular file, retried without the
// path's first directory; empty when none is. A path from another file
// thus finds the file beside that file before one in the working folder,
// and never a device or a pipe. The folder is expected to end with '/'.
String findExistingFile(const String& path, const String& folder);

// Product name texts shown in titles and written into files.
extern const char* const kProductName;      // "Vanto 2.2"
extern const char* const kProductShortName; // "Vanto 2"
extern const char* const kProductTitle;     // the long title with the maker's name
