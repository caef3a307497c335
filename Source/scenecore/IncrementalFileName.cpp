// Finding the next free numbered name for an incremental save.
#include "scenecore/IncrementalFileName.h"

namespace {
constexpr int kMaxPadding = 32;
// Without a maximum the search for a free name is linear in the names
// already taken; past this many the folder is not one a person numbers by hand.
constexpr int kMaxIncrementalTries = 100000;
} // namespace

String nextIncrementalName(const String& base, int maximum, int padding)
{
    String name = base;
    long long number = static_cast<long long>(name.takeTrailingNumber()) + 1;
    if (maximum > 0 && number > maximum)
        number = 1;
    String digits = String::format("%lld", number);
    while (digits.length() < padding)
        digits = String("0").concat(digits);
    return name.concat(digits);
}

String freeIncrementalPath(const String& path, int maximum, int padding)
{
    const String name = path.fileName();
    // Empty for a name without a folder.
    const String folder = path.substring(0, path.length() - name.length() - 1);
    const String extension = path.extension();
    padding = padding < 1 ? 1 : (padding > kMaxPadding ? kMaxPadding : padding);
    // Every index from 1 to a maximum may be taken; the search then gives up
    // rather than overwrite one of them.
    const int tries = maximum > 0 ? maximum : kMaxIncrementalTries;
    String base = name.withoutExtension();
    for (int i = 0; i < tries; ++i) {
        base = nextIncrementalName(base, maximum, padding);
        const String candidate = folder.concat(base).concat(".").concat(extension);
        if (!fileExists(candidate))
            return candidate;
    }
    return String();
}
