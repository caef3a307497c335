// Generate Normal Map and Generate Displacement Map as commands: which
// object bakes from which, the channel order of the saved normal map, the
// image size, and the refusals.
#include "core/Vertex.h"
#include "shapes/Shape.h"
#include "support/CommandSceneTest.h"
#include "support/MemoryImageLoader.h"

#include <string>
#include <vector>

namespace {

// Runs the two map bakes as commands, with the save dialog scripted and the saved images kept in
// memory. A test maps cubes, sets options in the preference groups, queues a save name and runs
// the command, then reads the pixels or the refusal message. The options and the name must be in
// place before the command runs, since the bake and its dialog take them from there.
class MapBakeCommands : public CommandSceneTest {
protected:
    // A cube whose faces each cover the whole texture square.
    Shape* mappedCube()
    {
        // The UV command works on the selection, so the cube has to be selected before it runs.
        Shape* shape = cube();
        selectInOrder({ shape });
        run(Command::RecreateUVsPerFace);
        return shape;
    }
    // The value is written straight through the option's pointer, so item must be the exact name
    // of an integer option in that group. It holds for the later bakes of the same test too.
    void setMapOption(SettingsGroup group, const char* item, int value)
    {
        *application.preferences().preferenceGroup(group)->findItem(item)->intValuePtr() = value;
    }
    // Bakes into a file of that name through the command's dialog and
    // answers the saved pixels.
    const MemoryImageLoader::File& baked(Command command, const std::string& name)
    {
        // The name is queued first because the dialog takes it while the command runs. The answer
        // refers into images, so a test that compares it after a further bake copies the bytes.
        window.savePaths.push_back(name);
        run(command);
        return images.files[name];
    }

    MemoryImageLoader images;
};

// One byte other than zero is enough. A file without bytes answers false, so a bake that saved
// nothing fails the check as well.
bool hasColour(const MemoryImageLoader::File& file)
{
    for (unsigned char byte : file.bytes)
        if (byte != 0)
            return true;
    return false;
}

} // namespace

TEST_F(MapBakeCommands, TheRgbOrderPermutesTheSavedChannels)
{
    mappedCube();
    setMapOption(SettingsGroup::NormalMapOptions, "Width", 32);
    setMapOption(SettingsGroup::NormalMapOptions, "Height", 32);
    // Baked before RGB Order is touched, this is the reference for the other orders.
    const std::vector<unsigned char> plain = baked(Command::GenerateNormalMap, "rgb.png").bytes;
    ASSERT_EQ(plain.size(), 32u * 32u * 3u);
    // If each texel were a pure grey, any permutation would compare equal and the loop below would
    // prove nothing.
    bool distinct = false;
    for (size_t i = 0; i < plain.size(); i += 3)
        distinct = distinct || plain[i] != plain[i + 1] || plain[i + 1] != plain[i + 2];
    ASSERT_TRUE(distinct) << "some texel tells its channels apart";

    // A reference texel of (10, 20, 30) must be saved as (20, 30, 10) in GBR order and as (30, 10,
    // 20) in BRG order.
    const struct {
        int order;
        const char* name;
        int from[3]; // the computed channel each saved one holds
    } orders[] = { { 3, "GBR", { 1, 2, 0 } }, { 4, "BRG", { 2, 0, 1 } } };
    for (const auto& o : orders) {
        setMapOption(SettingsGroup::NormalMapOptions, "RGB Order", o.order);
        const std::vector<unsigned char>& saved = baked(Command::GenerateNormalMap, o.name + std::string(".png")).bytes;
        ASSERT_EQ(saved.size(), plain.size());
        for (size_t i = 0; i < plain.size(); i += 3)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(saved[i + c], plain[i + o.from[c]]) << o.name << " texel " << i / 3 << " channel " << c;
    }
}

TEST_F(MapBakeCommands, DefaultImagesAre512Square)
{
    mappedCube();
    for (Command command : { Command::GenerateNormalMap, Command::GenerateDisplacementMap }) {
        // The command's number in the name keeps the two saved files apart.
        const MemoryImageLoader::File& file = baked(command, "map" + std::to_string(int(command)) + ".png");
        EXPECT_EQ(file.width, 512u);
        EXPECT_EQ(file.height, 512u);
        EXPECT_EQ(file.format, kImageRGB);
    }
    // The displacement map is baked second, so its dialog title is the last one.
    EXPECT_EQ(window.dialogTitles.back(), "Save Displacement Map As");
}

TEST_F(MapBakeCommands, WithNothingSelectedTheLastShapeTakesTheBake)
{
    Shape* inner = mappedCube();
    Shape* outer = mappedCube();
    for (Vertex* vertex : outer->vertices)
        vertex->setCoordinates(vertex->x * 1.2f, vertex->y * 1.2f, vertex->z * 1.2f);
    outer->renewNormals();
    setMapOption(SettingsGroup::DisplacementMapOptions, "Width", 32);
    setMapOption(SettingsGroup::DisplacementMapOptions, "Height", 32);

    // The object selected last takes the bake, so swapping the two swaps source and target.
    selectInOrder({ inner, outer });
    const std::vector<unsigned char> outerTakes = baked(Command::GenerateDisplacementMap, "outer.png").bytes;
    selectInOrder({ outer, inner });
    const std::vector<unsigned char> innerTakes = baked(Command::GenerateDisplacementMap, "inner.png").bytes;
    deselectAll();
    // The outer cube was added last, so this bake must match the one it took while selected.
    const std::vector<unsigned char> unselected = baked(Command::GenerateDisplacementMap, "none.png").bytes;

    // Without this, two black images would pass the equality below.
    ASSERT_TRUE(hasColour(images.files["outer.png"]));
    EXPECT_NE(outerTakes, innerTakes) << "inward and outward hits differ";
    EXPECT_EQ(unselected, outerTakes);
}

TEST_F(MapBakeCommands, EmptyScenesShapesWithoutUvsAndCancelledDialogsWriteNothing)
{
    run(Command::GenerateNormalMap);
    EXPECT_EQ(lastMessage(), "At least one object must be selected to generate a normal map");
    // A light makes the scene non-empty but brings no UVs, which leads to the other refusal.
    run(Command::AddLight);
    run(Command::GenerateDisplacementMap);
    EXPECT_EQ(lastMessage(),
        "None of the selected shapes have UV mapping to generate the displacement map.  First use Create UV Proxy "
        "from the Materials menu.");

    mappedCube();
    run(Command::GenerateNormalMap); // no path scripted: the dialog is cancelled
    EXPECT_EQ(window.dialogTitles.back(), "Save Normal Map As");
    EXPECT_TRUE(images.files.empty());
}

// A map that cannot be saved under its name is not, and the status line
// says why.
TEST_F(MapBakeCommands, AMapThatCannotBeSavedSaysWhy)
{
    mappedCube();
    setMapOption(SettingsGroup::NormalMapOptions, "Width", 8);
    setMapOption(SettingsGroup::NormalMapOptions, "Height", 8);
    // The dialog accepts this name, so the refusal comes from the save.
    window.savePaths.push_back("nmap");
    run(Command::GenerateNormalMap);
    EXPECT_EQ(lastMessage(), "Could not save the normal map to nmap. The name has no extension to tell the image type.");
    EXPECT_TRUE(images.files.empty());
}

TEST_F(MapBakeCommands, OneObjectBakesItsShownLevelOntoItsBase)
{
    Shape* shape = mappedCube();
    run(Command::Subdivide);
    ASSERT_GT(shape->currentLevel(), 0);
    for (SettingsGroup group : { SettingsGroup::NormalMapOptions, SettingsGroup::DisplacementMapOptions }) {
        setMapOption(group, "Width", 32);
        setMapOption(group, "Height", 32);
    }
    // The level lies inside the cube, so its heights are below the middle grey.
    const MemoryImageLoader::File& heights = baked(Command::GenerateDisplacementMap, "heights.png");
    // Zero bytes are skipped so that a black image cannot pass: 90 counts, 0 and 128 do not.
    bool below = false;
    for (unsigned char byte : heights.bytes)
        below = below || (byte != 0 && byte < 128);
    EXPECT_TRUE(below);

    const std::vector<unsigned char> fromLevel = baked(Command::GenerateNormalMap, "self.png").bytes;
    *application.preferences().prefBoolAddress(SettingsGroup::NormalMapOptions, "Raycast Self") = false;
    // Object, level and size are those of the bake before, so the option alone accounts for a
    // difference.
    const std::vector<unsigned char> withoutSources = baked(Command::GenerateNormalMap, "plain.png").bytes;
    EXPECT_NE(fromLevel, withoutSources);
}
