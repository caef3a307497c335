// Throw-away folders for tests that write files, and a documents folder
// that points the data folder into one of them instead of the home folder.
#pragma once

#include <string>

// A fresh folder under the system's temporary folder, removed with
// everything in it when the object goes.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // The folder, ending in '/'.
    const std::string& path() const { return folder; }
    std::string file(const std::string& name) const { return folder + name; }

private:
    std::string folder;
};

// Installs a documents-folder hook answering the given folder while it lives.
class ScopedDocumentsFolder {
public:
    explicit ScopedDocumentsFolder(const std::string& documents);
    ~ScopedDocumentsFolder();
    ScopedDocumentsFolder(const ScopedDocumentsFolder&) = delete;
    ScopedDocumentsFolder& operator=(const ScopedDocumentsFolder&) = delete;
};

// Makes the given folder the shipped defaults of a first start while it
// lives; before and after, there are none.
class ScopedShippedDataFolder {
public:
    explicit ScopedShippedDataFolder(const std::string& folder);
    ~ScopedShippedDataFolder();
    ScopedShippedDataFolder(const ScopedShippedDataFolder&) = delete;
    ScopedShippedDataFolder& operator=(const ScopedShippedDataFolder&) = delete;
};

// Makes the given folder the system's temporary folder (TMPDIR) while it
// lives; then the variable is as it was.
class ScopedSystemTemporaryFolder {
public:
    explicit ScopedSystemTemporaryFolder(const std::string& folder);
    ~ScopedSystemTemporaryFolder();
    ScopedSystemTemporaryFolder(const ScopedSystemTemporaryFolder&) = delete;
    ScopedSystemTemporaryFolder& operator=(const ScopedSystemTemporaryFolder&) = delete;

private:
    bool inherited = false;
    std::string previous;
};

std::string readWholeFile(const std::string& path);
// How many entries the folder holds.
int filesIn(const std::string& folder);
void writeWholeFile(const std::string& path, const std::string& content);
