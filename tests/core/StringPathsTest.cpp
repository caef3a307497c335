/*
 * Pins how String takes paths apart and shortens them, and in which order findExistingFile tries
 * its candidates. The splitting tests need only text, while the look-up test needs real files,
 * which ScratchFolder creates under /tmp and deletes when it goes out of scope.
 */
#include "core/String.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

TEST(StringPaths, Table)
{
    struct Case {
        const char* path;
        const char* extension;
        const char* withoutExtension;
        const char* fileName;
        // In these rows directory() cuts after the last slash only if the last part holds a dot;
        // "C:/dir/sub" is taken as a folder and returned whole. A path without a slash also comes
        // back whole.
        const char* directory;
    } cases[] = {
        {"C:\\dir\\file.obj", "obj", "C:\\dir\\file", "file.obj", "C:/dir/"},
        {"C:/dir/sub", "", "C:/dir/sub", "sub", "C:/dir/sub"},
        {"archive.tar.gz", "gz", "archive.tar", "archive.tar.gz", "archive.tar.gz"},
        // A dot in a folder name is not an extension.
        {"C:/my.dir/file", "", "C:/my.dir/file", "file", "C:/my.dir/file"},
        {"/home/u/v1.2/model.obj", "obj", "/home/u/v1.2/model", "model.obj", "/home/u/v1.2/"},
        {"dir/", "", "dir/", "", "dir/"},
        {"../scene.vnb", "vnb", "../scene", "scene.vnb", "../"},
        {"a/..", "", "a/.", "..", "a/"},
        {".hidden", "hidden", "", ".hidden", ".hidden"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        const String path(c.path);
        EXPECT_STREQ(path.extension().c_str(), c.extension) << c.path;
        EXPECT_STREQ(path.withoutExtension().c_str(), c.withoutExtension) << c.path;
        EXPECT_STREQ(path.fileName().c_str(), c.fileName) << c.path;
        EXPECT_STREQ(path.directory().c_str(), c.directory) << c.path;
    }
}

TEST(StringPaths, PrefixesAndFirstDirectory)
{
    // The separator after the prefix goes too, so the result is relative; a path without the
    // prefix is returned unchanged.
    EXPECT_STREQ(String("/data/Icons/a.png").withoutPrefix("/data").c_str(), "Icons/a.png");
    EXPECT_STREQ(String("/other/a.png").withoutPrefix("/data").c_str(), "/other/a.png");
    EXPECT_STREQ(String("old\\place/tex.tga").withoutFirstDirectory().c_str(), "place/tex.tga");
    // With no separator there is no first directory to drop, and the result is empty rather than
    // the file name.
    EXPECT_STREQ(String("tex.tga").withoutFirstDirectory().c_str(), "");
}

TEST(StringPaths, ShortenPath)
{
    const String path("/home/user/projects/cars/wheel.vnb");
    EXPECT_STREQ(path.shortenPath(100).c_str(), path.c_str());
    // The limits here bound the kept tail with its leading slash, not the whole result:
    // "/wheel.vnb" has 10 characters, "/cars/wheel.vnb" 15 and "/projects/cars/wheel.vnb" 24.
    EXPECT_STREQ(path.shortenPath(10).c_str(), "/.../wheel.vnb");
    EXPECT_STREQ(path.shortenPath(15).c_str(), "/.../cars/wheel.vnb");
    EXPECT_STREQ(path.shortenPath(25).c_str(), "/.../projects/cars/wheel.vnb");
    // The file name survives even when its tail of 9 characters exceeds the limit, and the
    // backslashes of the input are kept.
    EXPECT_STREQ(String("C:\\a\\b\\c\\file.obj").shortenPath(8).c_str(), "C:\\...\\file.obj");
    EXPECT_STREQ(String("one/two").shortenPath(2).c_str(), "one/two");
}

namespace {

// A scratch folder for file look-ups, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder()
    {
        // mkdtemp writes the generated name over the X's, so this must be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/vanto-paths-XXXXXX";
        root = mkdtemp(pattern);
        root += "/";
    }
    ~ScratchFolder()
    {
        // Reverse order of creation removes files before the folders that hold them, since a
        // folder must be empty to be removed.
        for (auto it = created.rbegin(); it != created.rend(); ++it)
            ::remove(it->c_str());
        rmdir(root.c_str());
    }
    // Creates each folder on the way before the file: "place/tex.tga" makes "place" first. Every
    // path is recorded for the destructor.
    void makeFile(const std::string& relative)
    {
        std::string path = root;
        size_t start = 0;
        while (true) {
            const size_t slash = relative.find('/', start);
            if (slash == std::string::npos)
                break;
            path = root + relative.substr(0, slash);
            mkdir(path.c_str(), 0700);
            created.push_back(path);
            start = slash + 1;
        }
        path = root + relative;
        FILE* file = fopen(path.c_str(), "w");
        fclose(file);
        created.push_back(path);
    }
    std::string root;
    std::vector<std::string> created;
};

} // namespace

TEST(StringPaths, FindExistingFileTriesCandidatesInOrder)
{
    ScratchFolder folder;
    const String base(folder.root.c_str());
    EXPECT_STREQ(findExistingFile(String("old/place/tex.tga"), base).c_str(), "");
    // An empty name finds nothing, although the base folder itself exists.
    EXPECT_STREQ(findExistingFile(String(""), base).c_str(), "");

    folder.makeFile("place/tex.tga");
    // Only the candidate without its first directory, "place/tex.tga", exists below the base at
    // this point.
    EXPECT_STREQ(findExistingFile(String("old/place/tex.tga"), base).c_str(), (folder.root + "place/tex.tga").c_str());

    folder.makeFile("tex.tga");
    // Folder + file name comes before dropping the first directory.
    EXPECT_STREQ(findExistingFile(String("old/place/tex.tga"), base).c_str(), (folder.root + "tex.tga").c_str());
    EXPECT_TRUE(fileExists(String((folder.root + "tex.tga").c_str())));
}
