// Helpers of the scene file tests: files assembled byte by byte, the chunk
// layout of a file, a scene holding every kind of content the binary file
// keeps, its groups as text, and emptying a scene together with the
// materials it was given.
#pragma once

#include "core/ObjectPool.h"
#include "scene/Group.h"
#include "scene/Light.h"
#include "scene/Material.h"
#include "scene/TextureProxy.h"
#include "scenecore/SceneObjectManager.h"
#include "shapes/ShapeInstance.h"
#include "support/MeshFixtures.h"
#include "support/ShapeDescription.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace scene_file_fixtures {

// Little-endian fields and chunks appended in order.
class FileBuilder {
public:
    FileBuilder& tag(const char* text)
    {
        bytes.append(text, 4);
        return *this;
    }
    FileBuilder& integer(int32_t value)
    {
        char raw[4];
        memcpy(raw, &value, 4);
        bytes.append(raw, 4);
        return *this;
    }
    FileBuilder& real(float value)
    {
        int32_t bits;
        memcpy(&bits, &value, 4);
        return integer(bits);
    }
    // Tag and a length placeholder; end() fills it in.
    FileBuilder& begin(const char* text)
    {
        tag(text);
        open.push_back(bytes.size());
        return integer(0);
    }
    FileBuilder& end()
    {
        const size_t at = open.back();
        open.pop_back();
        const int32_t length = static_cast<int32_t>(bytes.size() - at - 4);
        memcpy(&bytes[at], &length, 4);
        return *this;
    }
    FileBuilder& ints(std::initializer_list<int32_t> values)
    {
        for (int32_t v : values)
            integer(v);
        return *this;
    }
    FileBuilder& reals(std::initializer_list<float> values)
    {
        for (float v : values)
            real(v);
        return *this;
    }
    // A string field: the byte count, then 16-bit characters.
    FileBuilder& wide(const char* text)
    {
        integer(static_cast<int32_t>(2 * strlen(text)));
        for (const char* c = text; *c; ++c)
            bytes.append({ *c, '\0' });
        return *this;
    }
    // A chunk holding only the given ints.
    FileBuilder& chunk(const char* text, std::initializer_list<int32_t> values)
    {
        return begin(text).ints(values).end();
    }

    std::string bytes;

private:
    std::vector<size_t> open;
};

// A SHAP chunk of one unit quad (vertices 0-3) with the extra sub-chunks
// the caller adds after the faces.
template <class Extra> void appendQuadShape(FileBuilder& file, Extra extra)
{
    file.begin("SHAP");
    file.begin("VRTS").reals({ 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0 }).end();
    file.chunk("FACS", { 4, 0, 1, 2, 3 });
    extra(file);
    file.end();
}

struct Chunk {
    std::string tag;
    int32_t length = 0;
    size_t payload = 0; // offset of the payload in the file
};

// The chunks one after another from offset to end (a level of nesting).
inline std::vector<Chunk> chunksIn(const std::string& bytes, size_t offset, size_t end)
{
    std::vector<Chunk> chunks;
    while (offset + 8 <= end) {
        Chunk chunk;
        chunk.tag = bytes.substr(offset, 4);
        memcpy(&chunk.length, &bytes[offset + 4], 4);
        chunk.payload = offset + 8;
        chunks.push_back(chunk);
        offset = chunk.payload + static_cast<size_t>(chunk.length);
    }
    return chunks;
}

inline std::vector<Chunk> chunksIn(const std::string& bytes, const Chunk& parent)
{
    return chunksIn(bytes, parent.payload, parent.payload + static_cast<size_t>(parent.length));
}

inline std::vector<int32_t> intsOf(const std::string& bytes, const Chunk& chunk)
{
    std::vector<int32_t> values(static_cast<size_t>(chunk.length) / 4);
    memcpy(values.data(), &bytes[chunk.payload], values.size() * 4);
    return values;
}

// Every object of the scene described, in list order.
inline std::vector<std::string> describeShapes(const SceneObjectManager& objects)
{
    std::vector<std::string> shapes;
    for (const Shape* shape : objects.allShapesList())
        shapes.push_back(shape_description::describe(*shape));
    return shapes;
}

// Recycles every object and deletes the materials the scene was given.
inline void emptyScene(SceneObjectManager& objects)
{
    objects.clearScene();
}

// Two materials and two shapes that use every feature of the shape chunk:
// a cube with creases, seams, UVs, vertex and face mirror pairs, material
// runs and displacement on levels 1 and 2; a hidden, locked, ghosted quad
// with a hole, symmetry on, a moved frame and its mirror instance; and a
// scaled instance of the cube under its own frame.
inline void buildRichScene(SceneObjectManager& objects)
{
    Material* brick = new Material(0.8f, 0.2f, 0.1f, 1);
    brick->name = "Brick";
    brick->setSpecular(0.1f, 0.2f, 0.3f, 0.4f);
    brick->setShininess(33.7f);
    Material* glass = new Material(0.1f, 0.3f, 0.9f, 0.5f);
    glass->name = "Glass";
    objects.addMaterial(brick, false);
    objects.addMaterial(glass, false);

    Shape* cube = ObjectPool<Shape>::create();
    mesh_fixtures::buildCube(*cube);
    cube->name = "Creased cube";
    for (int i : { 0, 3, 7 })
        cube->edges[i]->setFlag(kCrease);
    for (int i : { 2, 5 })
        cube->edges[i]->setFlag(kSeam);
    cube->setFlag(kSeam);
    for (int i = 0; i < cube->faces.count; ++i) {
        Face* face = cube->faces[i];
        for (int c = 0; c < face->corners.count; ++c) {
            face->corners[c].u = 0.1f * float(i) + 0.01f * float(c);
            face->corners[c].v = 1.0f - 0.05f * float(c);
        }
        face->material = i < 3 ? brick : (i < 5 ? defaultMaterial() : glass);
    }
    cube->noteMirrorPartners();
    cube->vertices[0]->mirrorPartner = cube->vertices[1];
    cube->vertices[1]->mirrorPartner = cube->vertices[0];
    cube->vertices[4]->mirrorPartner = cube->vertices[4];
    cube->vertices[4]->setFlag(kOnMirrorPlane);
    cube->faces[4]->mirrorPartner = cube->faces[5];
    cube->faces[5]->mirrorPartner = cube->faces[4];
    cube->setShadingMode(kShadeSmooth);
    cube->setAxisOrigin(Point3D(1, 2, 3));
    cube->setLevel(1);
    for (int i : { 0, 5, 9 })
        cube->setLevelDisplacement(1, i, Point3D(0.1f * float(i), 0.2f, -0.3f));
    cube->setLevel(2);
    for (int i : { 1, 40 })
        cube->setLevelDisplacement(2, i, Point3D(0.5f, -0.25f, float(i)));
    objects.addShape(cube);

    Shape* framed = ObjectPool<Shape>::create();
    for (const auto& p : { Point3D(0, 0, 0), Point3D(4, 0, 0), Point3D(4, 4, 0), Point3D(0, 4, 0), Point3D(1, 1, 0),
             Point3D(3, 1, 0), Point3D(2, 3, 0), Point3D(2, -2, 0) })
        mesh_fixtures::addVertex(*framed, p.x, p.y, p.z);
    Face* outer = mesh_fixtures::addFace(*framed, { 0, 1, 2, 3 });
    Array<Vertex*> hole;
    for (int i : { 4, 6, 5 })
        hole.append(framed->vertices[i]);
    outer->holes.append(Face(hole));
    outer->holes[0].corners[1].u = 0.75f;
    mesh_fixtures::addFace(*framed, { 1, 0, 7 });
    framed->buildEdgesFromFaces();
    framed->name = "Framed quad";
    framed->setShadingMode(kShadeGhosted);
    framed->setDisplayFlag(kWireOverlay, false);
    framed->setDisplayFlag(kShowNormals, true);
    framed->setDisplayFlag(kShapeLocked, true);
    framed->setShowsTexture(false);
    framed->setFlag(kHidden);
    MirrorPlane plane;
    plane.set(Point3D(2, 0, 0), Point3D(1, 0, 0));
    framed->setMirrorPlane(plane);
    framed->setSymmetry(true);
    framed->setAxisOrigin(Point3D(-1, 0.5f, 2));
    framed->renewPositionsAndNormals();
    framed->setInstanceMirroring(true, 2);
    objects.addShape(framed);

    ShapeInstance* copy = ObjectPool<ShapeInstance>::create(cube, false);
    copy->name = "Cube copy";
    const float scale[16] = { 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0.5f, 0, 0, 1 };
    copy->setScaleMatrix(scale);
    copy->setAxisOrigin(Point3D(5, 0, 0));
    copy->setShadingMode(kShadeFlat);
    objects.addShape(copy);

    // One group of each kind; the edge group spans two shapes.
    auto group = [&](int type, std::initializer_list<Geometry*> members, std::initializer_list<Shape*> holders) {
        Array<Geometry*> memberList;
        for (Geometry* member : members)
            memberList.append(member);
        Array<Shape*> holderList;
        for (Shape* holder : holders)
            holderList.append(holder);
        objects.addGroup(new Group(type, memberList, holderList));
    };
    group(kVertexGroup, { cube->vertices[6], cube->vertices[1] }, { cube });
    group(kEdgeGroup, { cube->edges[4], framed->edges[2] }, { cube, framed });
    group(kFaceGroup, { cube->faces[5], cube->faces[0], cube->faces[3] }, { cube });
    group(kObjectGroup, { copy, framed }, { copy, framed });
    objects.groups().last()->name = "Framed and copy";
}

// The rich scene with what the scene files keep besides: a spot light with
// every value set, and a UV proxy of the creased cube.
inline void buildFullScene(SceneObjectManager& objects)
{
    buildRichScene(objects);
    Light* spot = ObjectPool<Light>::create(kSpotLight, Point3D(1, 2, 3), nullptr);
    spot->name = "Spot";
    spot->target.setCoordinates(4, 5, 6);
    spot->setDiffuse(0.1f, 0.2f, 0.3f, 0.4f);
    spot->setAmbient(0.5f, 0.6f, 0.7f, 0.8f);
    spot->setSpecular(0.9f, 0.25f, 0.35f, 0.45f);
    spot->spotExponent = 3;
    spot->spotCutoff = 30;
    spot->constantAttenuation = 1.5f;
    spot->linearAttenuation = 0.25f;
    spot->quadraticAttenuation = 0.125f;
    objects.addShape(spot);
    Shape* cube = objects.allShapesList()[0];
    TextureProxy* proxy = ObjectPool<TextureProxy>::create(cube, kUvKeep, Array<Face*>());
    proxy->name = "Cube UVs";
    objects.addShape(proxy);
}

// Each group as its type, name and members (object position in the scene,
// element position in the object's base mesh), then its objects.
inline std::vector<std::string> describeGroups(const SceneObjectManager& objects)
{
    const Array<Shape*>& shapes = objects.allShapesList();
    std::vector<std::string> out;
    for (const Group* group : objects.groups()) {
        std::string text = std::to_string(group->type()) + " " + group->name.c_str() + ":";
        for (Geometry* member : group->members) {
            for (int i = 0; i < shapes.count; ++i) {
                const Shape* shape = shapes[i];
                const int at = group->type() == kVertexGroup ? shape->vertices.indexOf(static_cast<Vertex*>(member))
                    : group->type() == kEdgeGroup            ? shape->edges.indexOf(static_cast<Edge*>(member))
                    : group->type() == kFaceGroup            ? shape->faces.indexOf(static_cast<Face*>(member))
                                                             : (member == shape ? 0 : -1);
                if (at >= 0)
                    text += " " + std::to_string(i) + "." + std::to_string(at);
            }
        }
        text += " /";
        for (Shape* object : group->objects)
            text += " " + std::to_string(shapes.indexOf(object));
        out.push_back(text);
    }
    return out;
}

} // namespace scene_file_fixtures
