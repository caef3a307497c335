// The POV-Ray texture list and the identifiers its materials are declared by.
#include "formats/PovrayFormat.h"
#include "formats/PovrayMesh.h"

#include "scene/Material.h"

#include <algorithm>
#include <string>
#include <unordered_set>

namespace {

// POV-Ray before 3.7 took identifiers of at most 40 characters.
constexpr int kIdentifierLength = 40;

bool isAsciiLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The identifier, or the first of identifier_2, identifier_3, ... that no
// earlier material took, cut so that the suffix fits.
String unusedIdentifier(const String& identifier, std::unordered_set<std::string>& taken)
{
    String candidate = identifier;
    for (int n = 2; !taken.insert(candidate.c_str()).second; ++n) {
        const String suffix = String("_").concat(n);
        const int kept = std::min(identifier.length(), kIdentifierLength - suffix.length());
        candidate = identifier.substring(0, kept - 1).concat(suffix);
    }
    return candidate;
}

} // namespace

String povrayIdentifier(const String& name)
{
    String identifier;
    const char first = name.isEmpty() ? '\0' : name.charAt(0);
    if (!(first >= 'A' && first <= 'Z'))
        identifier = "M_";
    for (int i = 0; i < name.length() && identifier.length() < kIdentifierLength; ++i) {
        const char c = name.charAt(i);
        identifier.appendChar(isAsciiLetterOrDigit(c) ? c : '_');
    }
    return identifier;
}

PovrayTextures::PovrayTextures(const Array<Material*>& sceneMaterials)
{
    materials.appendAll(sceneMaterials);
    materials.append(defaultMaterial());
    std::unordered_set<std::string> taken;
    for (int i = 0; i < materials.count; ++i) {
        materials[i]->index = i;
        identifiers.append(unusedIdentifier(povrayIdentifier(materials[i]->name), taken));
    }
}

int PovrayTextures::indexOf(const Material* material) const
{
    const int i = material ? material->index : -1;
    return i >= 0 && i < materials.count && materials[i] == material ? i : materials.count - 1;
}
