/*
 * Reads small material libraries from disk and checks the materials that come out. The first
 * fixture writes a text to a file and passes it to readMtl, which fills the fixture's array. The
 * second builds on the GL fixture and registers pictures with an in-memory loader, so that a
 * texture can really be attached. In both, the fixture owns the materials.
 */
#include "formats/ObjFormat.h"

#include "scene/Material.h"
#include "support/GLTestContext.h"
#include "support/HangWatch.h"
#include "support/MemoryImageLoader.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class MtlRead : public ::testing::Test {
protected:
    // Deleting here also covers a test that a failed ASSERT left early.
    ~MtlRead() override
    {
        for (Material* material : materials)
            delete material;
    }

    bool read(const std::string& text)
    {
        const std::string path = folder.file("library.mtl");
        writeWholeFile(path, text);
        return readMtl(path.c_str(), materials);
    }

    TemporaryFolder folder;
    Array<Material*> materials;
};

} // namespace

TEST_F(MtlRead, ShininessIsHeldToItsRange)
{
    ASSERT_TRUE(read("newmtl a\nNs 500\nnewmtl b\nNs -3\nnewmtl c\nNs 40.5\n"));
    ASSERT_EQ(materials.count, 3);
    EXPECT_EQ(materials[0]->shininess, 128);
    EXPECT_EQ(materials[1]->shininess, 0);
    EXPECT_EQ(materials[2]->shininess, 40.5f);
}

TEST_F(MtlRead, ColoursNamesAndSkippedLines)
{
    // The first Kd has no material to go to, and the broken "Kd 1 x 1" leaves all of 0.4 0.5 0.6
    // in place. Neither "newmtl Default" nor a newmtl without a name makes a material, and the Kd
    // after Default does not reach "my mat".
    ASSERT_TRUE(read("# made elsewhere\nKd 0 0 0\nnewmtl my mat\nKa 0.1 0.2 0.3\nKd 0.4 0.5 0.6\nKs 0.7 0.8 "
                     "0.9\nillum 2\nd 0.5\nKd 1 x 1\nnewmtl Default\nKd 0 0 0\nnewmtl\n"));
    ASSERT_EQ(materials.count, 1);
    const Material& read = *materials[0];
    EXPECT_STREQ(read.name.c_str(), "my mat");
    const float expected[3][3] = { { 0.1f, 0.2f, 0.3f }, { 0.4f, 0.5f, 0.6f }, { 0.7f, 0.8f, 0.9f } };
    const float* colours[3] = { read.ambient, read.diffuse, read.specular };
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(colours[c][i], expected[c][i]);
    // The line "d 0.5" leaves the alpha at 1.
    EXPECT_EQ(read.diffuse[3], 1);
}

TEST_F(MtlRead, TextureOptionsAreDroppedBeforeThePath)
{
    // The options take different numbers of values, three for -s and -o and two for -mm here. What
    // follows them is the path, with its inner space kept.
    ASSERT_TRUE(read("newmtl wood\nmap_Kd -s 1 1 1 -mm 0 1 -o 0 0 0 maps/wood grain.png\n"));
    ASSERT_EQ(materials.count, 1);
    EXPECT_STREQ(materials[0]->textureFile().c_str(), "maps/wood grain.png");
    EXPECT_FALSE(materials[0]->hasTexture());
}

TEST_F(MtlRead, AMissingLibraryMakesNothing)
{
    EXPECT_FALSE(readMtl(folder.file("none.mtl").c_str(), materials));
    EXPECT_EQ(materials.count, 0);
}

class MtlTextures : public GLTest {
protected:
    // This body runs before the members and the GLTest base are destroyed, so the materials go
    // while both the loader and the base still exist.
    ~MtlTextures() override
    {
        for (Material* material : materials)
            delete material;
    }

    MemoryImageLoader loader;
    TemporaryFolder folder;
    Array<Material*> materials;
};

// The loader would answer for any of these paths; only a regular file may
// reach it, and the library's own folder is searched before the working one.
TEST_F(MtlTextures, PicturesAreRegularFilesFoundBesideTheLibraryFirst)
{
    const unsigned char red[4] = { 255, 0, 0, 255 };
    TemporaryFolder working;
    char previous[4096];
    // The working folder belongs to the whole process, so it is saved here and restored before the
    // checks that could leave the test.
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(working.file("").c_str()), 0);
    writeWholeFile(working.file("brick.png"), "picture");
    writeWholeFile(folder.file("brick.png"), "picture");
    // Opening a pipe for reading waits for a writer, and none comes, so a reader that opened it
    // without looking at its type would hang.
    ASSERT_EQ(mkfifo(folder.file("pipe.png").c_str(), 0600), 0);
    for (const std::string& path : { std::string("/dev/zero"), std::string("brick.png"), folder.file("brick.png"),
             folder.file("pipe.png"), std::string("pipe.png") })
        loader.addPicture(path, 2, 2, red);

    const std::string library = folder.file("library.mtl");
    writeWholeFile(library,
        "newmtl device\nmap_Kd /dev/zero\nnewmtl pipe\nmap_Kd pipe.png\nnewmtl brick\nmap_Kd brick.png\n");
    bool read = false;
    {
        HangWatch watch("reading a library whose textures are a device and a pipe");
        read = readMtl(library.c_str(), materials);
    }
    ASSERT_EQ(chdir(previous), 0);
    ASSERT_TRUE(read);
    ASSERT_EQ(materials.count, 3);
    EXPECT_FALSE(materials[0]->hasTexture());
    // The path from the library is kept as written even when no picture is loaded.
    EXPECT_STREQ(materials[0]->textureFile().c_str(), "/dev/zero");
    EXPECT_FALSE(materials[1]->hasTexture());
    EXPECT_TRUE(materials[2]->hasTexture());
    // Both folders hold a brick.png and the loader knows both paths, so the full path shows which
    // one was chosen.
    EXPECT_STREQ(materials[2]->textureFile().c_str(), folder.file("brick.png").c_str());
}
