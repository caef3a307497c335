// Path helpers of String: file name, folder, extension, display shortening
// and finding a file that moved.
#include "core/String.h"

#include "core/RegularFile.h"

#include <cstring>
#include <sys/stat.h>

namespace {

// Takes paths apart as plain text and looks for files on disk. The helpers that split off folders
// first turn backslashes into slashes, so their results hold only '/', while the extension helpers
// accept both separators and keep the text as it is. findExistingFile combines these helpers with
// isRegularFile.
String withForwardSlashes(const String& path)
{
    return path.replaceAll("\\", "/");
}

// Index of the last '.' of the final path component, -1 when it has none.
// A dot in a folder name never counts, so "my.dir/file" has no extension.
int lastDotOfFileName(const char* text)
{
    int dot = -1;
    for (int i = 0; text[i]; ++i) {
        if (text[i] == '/' || text[i] == '\\')
            dot = -1;
        else if (text[i] == '.')
            dot = i;
    }
    return dot;
}

} // namespace

String String::extension() const
{
    const int dot = lastDotOfFileName(c_str());
    return dot < 0 ? String() : String(c_str() + dot + 1);
}

String String::withoutExtension() const
{
    const int dot = lastDotOfFileName(c_str());
    if (dot < 0)
        return *this;
    // A name such as ".cfg" is all extension, so nothing is left.
    if (dot == 0)
        return String();
    return substring(0, dot - 1);
}

String String::fileName() const
{
    const String path = withForwardSlashes(*this);
    const char* slash = strrchr(path.c_str(), '/');
    return slash ? String(slash + 1) : path;
}

String String::directory() const
{
    const String path = withForwardSlashes(*this);
    const char* text = path.c_str();
    const char* slash = strrchr(text, '/');
    // Only a dot after the last slash marks the final part as a file: "a/b.obj" gives "a/", but
    // "a/b" is taken as a folder and returned whole.
    if (slash && lastDotOfFileName(text) > slash - text)
        return path.substring(0, static_cast<int>(slash - text));
    return path;
}

String String::withoutPrefix(const char* prefix) const
{
    if (!startsWith(prefix))
        return *this;
    const char* rest = c_str() + strlen(prefix);
    // Dropping one slash lets "/data" and "/data/" both turn "/data/a.obj" into "a.obj".
    if (*rest == '/')
        ++rest;
    return String(rest);
}

String String::withoutFirstDirectory() const
{
    const String path = withForwardSlashes(*this);
    return path.after('/');
}

String String::shortenPath(int n) const
{
    if (n >= storedLength())
        return *this;
    const char separator = strchr(c_str(), '/') ? '/' : '\\';
    const char* firstSeparator = strchr(c_str(), separator);
    // With fewer than two separators there is no middle folder to leave out.
    if (!firstSeparator || !strchr(firstSeparator + 1, separator))
        return *this;
    const String first = before(separator);
    String rest = after(separator);
    // Folders are dropped from the front until both parts fit; the dots and their separators are
    // not counted. With n = 12, "work/scenes/old/cat.obj" becomes "work/.../cat.obj".
    while (first.length() + rest.length() > n && strchr(rest.c_str(), separator))
        rest = rest.after(separator);
    String result(first);
    result.appendChar(separator);
    result.append("...");
    result.appendChar(separator);
    result.append(rest);
    return result;
}

bool fileExists(const String& path)
{
    struct stat status;
    // Folders, devices and pipes count here too, unlike in isRegularFile.
    return stat(path.c_str(), &status) == 0;
}

String findExistingFile(const String& path, const String& folder)
{
    String remaining(path);
    while (!remaining.isEmpty()) {
        const String name = remaining.fileName();
        const String candidates[] = {folder.concat(remaining), folder.concat(name), remaining, name};
        for (const String& candidate : candidates)
            if (!candidate.isEmpty() && isRegularFile(candidate.c_str()))
                return candidate;
        // "a/b/c.obj" is retried as "b/c.obj" and then "c.obj"; with no slash left the result is
        // empty, which ends the loop.
        remaining = remaining.withoutFirstDirectory();
    }
    return String();
}
