// A scene core for the tests of the exchange formats: options of any
// format group by name, import through the dispatch, a level-2 cube whose
// levels a local edit left with dead slots, and the words of a file.
#pragma once

#include "support/ObjFixtures.h"

#include <string>
#include <vector>

namespace exchange_fixtures {

class ExchangeScene : public obj_fixtures::ObjScene {
protected:
    SceneApplicationManager& application() { return scene.controller->applicationManager(); }
    bool& flag(SettingsGroup group, const char* name) { return *application().prefBoolAddress(group, name); }
    float& number(SettingsGroup group, const char* name) { return *application().prefFloatAddress(group, name); }
    int& whole(SettingsGroup group, const char* name) { return *application().prefIntAddress(group, name); }

    // Imports the text through the dispatch as a file of that name.
    bool importedText(const std::string& text, const std::string& name, String* problem = nullptr)
    {
        const std::string path = scene.documents.file(name);
        writeWholeFile(path, text);
        return importFile(path.c_str(), managers(), problem);
    }

    // A cube shown at level 2 after a face was taken out, which patches the
    // levels and leaves the face's slots dead.
    LevelView cubeWithDeadLevelSlots()
    {
        Shape* cube = scene.addCube();
        cube->setLevel(2);
        Face* top = cube->faces[1];
        cube->markChanged();
        for (const FaceCorner& corner : top->corners)
            corner.edge->faces.removeFirst(top);
        cube->faces.removeFirst(top);
        top->recycle();
        cube->updateLevels();
        cube->updateNormals(true, false, -1);
        const LevelView view = cube->levelView(2);
        EXPECT_LT(view.liveVertexCount(), view.vertexCount());
        EXPECT_LT(view.liveFaceCount(), view.faceCount());
        return view;
    }
};

// The blank-separated words of a text, in order.
inline std::vector<std::string> wordsOf(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

inline size_t occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

} // namespace exchange_fixtures
