// A scene core for the tests of the text exchange formats (DXF, RIB): options of any
// format group by name, import through the dispatch, a scene of every
// kind of DXF entity, and the words of a file.
#pragma once

#include "support/ObjFixtures.h"

#include <cmath>
#include <string>
#include <vector>

namespace text_exchange_fixtures {

class TextExchangeScene : public obj_fixtures::ObjScene {
protected:
    SceneApplicationManager& application() { return scene.controller->applicationManager(); }
    bool& flag(SettingsGroup group, const char* name)
    {
        return *application().preferences().prefBoolAddress(group, name);
    }
    float& number(SettingsGroup group, const char* name)
    {
        return *application().preferences().prefFloatAddress(group, name);
    }
    int& whole(SettingsGroup group, const char* name)
    {
        return *application().preferences().prefIntAddress(group, name);
    }

    // Imports the text through the dispatch as a file of that name.
    bool importedText(const std::string& text, const std::string& name, String* problem = nullptr)
    {
        const std::string path = scene.documents.file(name);
        writeWholeFile(path, text);
        return importFile(path.c_str(), managers(), problem);
    }

    // A regular polygon of n corners in the plane z = 0.
    Shape* addPolygon(int n)
    {
        Shape* shape = ObjectPool<Shape>::create();
        Array<Vertex*> corners;
        for (int i = 0; i < n; ++i) {
            const float angle = 6.2831853f * float(i) / float(n);
            corners.append(ObjectPool<Vertex>::create(std::cos(angle), std::sin(angle), 0.0f));
            shape->addVertex(corners.last());
        }
        shape->addFace(ObjectPool<Face>::create(corners));
        shape->buildEdgesFromFaces();
        objects().addShape(shape);
        return shape;
    }

    // The rich scene with a pentagon beside it that holds a loose edge:
    // every kind of entity the DXF writer makes.
    void buildDxfScene()
    {
        scene_file_fixtures::buildRichScene(objects());
        Shape* pentagon = addPolygon(5);
        pentagon->name = "Pentagon";
        Vertex* end = ObjectPool<Vertex>::create(0.0f, 0.0f, 2.0f);
        pentagon->addVertex(end);
        pentagon->addEdge(ObjectPool<Edge>::create(pentagon->vertices[0], end));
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

} // namespace text_exchange_fixtures
