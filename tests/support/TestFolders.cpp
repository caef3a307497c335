// Temporary folders and the scripted documents folder of tests.
#include "support/TestFolders.h"

#include "scenecore/DataFolderSetup.h"
#include "scenecore/DocumentsFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

// Ties each test setting to an object's lifetime: the constructor puts it in place and the
// destructor takes it down. The documents path sits in one static string because the hook function
// takes no argument to carry it. The documents and shipped-data scopes reset to none, not to an
// earlier value, so scopes of one kind must not overlap.
TemporaryFolder::TemporaryFolder()
{
    const std::string pattern = (std::filesystem::temp_directory_path() / "vanto-test-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs a writable, null-terminated copy. If
    // it fails, folder stays empty and the destructor removes nothing.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()))
        folder = std::string(name.data()) + "/";
}

TemporaryFolder::~TemporaryFolder()
{
    if (!folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
}

namespace {

std::string& scriptedDocuments()
{
    static std::string documents;
    return documents;
}

String answerScriptedDocuments()
{
    return String(scriptedDocuments().c_str());
}

} // namespace

ScopedDocumentsFolder::ScopedDocumentsFolder(const std::string& documents)
{
    scriptedDocuments() = documents;
    setDocumentsFolderHook(answerScriptedDocuments);
}

ScopedDocumentsFolder::~ScopedDocumentsFolder()
{
    setDocumentsFolderHook(nullptr);
}

ScopedShippedDataFolder::ScopedShippedDataFolder(const std::string& folder)
{
    setShippedDataFolder(String(folder.c_str()));
}

ScopedShippedDataFolder::~ScopedShippedDataFolder()
{
    setShippedDataFolder(String());
}

ScopedSystemTemporaryFolder::ScopedSystemTemporaryFolder(const std::string& folder)
{
    // Copied before setenv replaces the value; inherited tells an unset variable from one set to
    // an empty string.
    if (const char* value = std::getenv("TMPDIR")) {
        inherited = true;
        previous = value;
    }
    setenv("TMPDIR", folder.c_str(), 1);
}

ScopedSystemTemporaryFolder::~ScopedSystemTemporaryFolder()
{
    if (inherited)
        setenv("TMPDIR", previous.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

std::string readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeWholeFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary);
    out << content;
}

int filesIn(const std::string& folder)
{
    int count = 0;
    // Counts direct entries only: a subfolder is one, whatever it holds. A folder that can't be
    // opened throws.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        (void)entry;
        ++count;
    }
    return count;
}
