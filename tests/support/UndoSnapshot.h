// What an undo step must put back, as one comparable record: every object
// with its levels, the materials, the groups, and the selection; and what
// the user sets on an object without an undo step, which undo must leave.
#pragma once

#include "core/Edge.h"
#include "core/Face.h"
#include "core/Vertex.h"
#include "scene/Group.h"
#include "scene/Light.h"
#include "scene/Material.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/UndoHistory.h"
#include "shapes/LevelView.h"
#include "shapes/Shape.h"

#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// The scene part: every object (texture proxies aside, as they show the
// faces' coordinates) with its axis, base mesh by index, edge and element
// flags, texture coordinates, face materials, shown level and every level's
// corners with their positions and displacement; then the groups by the
// indices of their objects and live members, then the material list and
// default with their values. The selection part: the mode, the selected
// objects, vertices, edges and faces in their order, and the depths of the
// selection history. The recorded scope leaves out each object's view
// (ObjectViews): its shown level, its levels and its axis.
struct SceneState {
    enum class Scope { Whole, Recorded };

    std::vector<float> numbers;
    std::vector<int> indices;
    std::vector<int> selected;

    // Bit for bit, so that a coordinate that is not a number equals itself.
    bool sameScene(const SceneState& other) const
    {
        return indices == other.indices && numbers.size() == other.numbers.size()
            && (numbers.empty()
                || std::memcmp(numbers.data(), other.numbers.data(), numbers.size() * sizeof(float)) == 0);
    }
    bool operator==(const SceneState& other) const { return sameScene(other) && selected == other.selected; }

    static SceneState of(const SceneObjectManager& objects, const SceneSelectionManager& selection,
        const UndoHistory& selectionHistory, Scope scope = Scope::Whole)
    {
        SceneState state;
        state.withViews = scope == Scope::Whole;
        std::map<const void*, int> place;
        int shapeIndex = 0;
        for (const Shape* shape : objects.allShapesList()) {
            if (shape->shapeKind() == kUvProxyKind)
                continue;
            place[shape] = shapeIndex++;
            state.describe(*shape, place);
        }
        Array<Material*> materials = objects.materials();
        materials.append(defaultMaterial());
        for (const Material* material : materials) {
            state.indices.push_back(state.materialNumber(material));
            state.describe(*material);
        }
        for (const Group* group : objects.groups()) {
            state.indices.push_back(-1000 - group->type());
            for (const Shape* shape : group->objects)
                state.indices.push_back(place.count(shape) ? place[shape] : -1);
            Array<Geometry*> live;
            group->liveMembers(live);
            state.indices.push_back(-2000 - live.count);
            for (const Geometry* member : live)
                state.indices.push_back(place.count(member) ? place[member] : -1);
        }
        state.describeSelection(selection, selectionHistory, place);
        return state;
    }

    // The first difference, for a failure message.
    std::string differenceFrom(const SceneState& expected) const
    {
        std::ostringstream out;
        if (expected.indices != indices) {
            const size_t at = firstDifference(expected.indices, indices);
            out << "indices and flags differ at " << at << " of " << expected.indices.size() << " / "
                << indices.size();
            if (at < expected.indices.size() && at < indices.size())
                out << ": " << expected.indices[at] << " against " << indices[at];
        } else if (!sameScene(expected)) {
            size_t i = 0;
            while (i < expected.numbers.size() && std::memcmp(&expected.numbers[i], &numbers[i], sizeof(float)) == 0)
                ++i;
            out << "coordinates differ at " << i << ": " << expected.numbers[i] << " against " << numbers[i];
        } else {
            out << "the selection differs at " << firstDifference(expected.selected, selected) << " of "
                << expected.selected.size() << " / " << selected.size();
        }
        return out.str();
    }

private:
    bool withViews = true;

    static constexpr uint16_t kComparedFlags = kSeam | kCrease | kHidden;

    static size_t firstDifference(const std::vector<int>& a, const std::vector<int>& b)
    {
        size_t i = 0;
        while (i < a.size() && i < b.size() && a[i] == b[i])
            ++i;
        return i;
    }

    // Materials are numbered by the order they are first met in one run, so
    // that a record bringing back the very material it took out matches.
    int materialNumber(const Material* material)
    {
        static std::map<const Material*, int> numberOf;
        return numberOf.emplace(material, int(numberOf.size())).first->second;
    }
    void describe(const Material& material)
    {
        for (const float* colour : { material.diffuse, material.ambient, material.specular, material.emission })
            numbers.insert(numbers.end(), colour, colour + 4);
        numbers.push_back(material.shininess);
    }

    void add(const Point3D& point) { numbers.insert(numbers.end(), { point.x, point.y, point.z }); }

    // The target is a vertex, listed with the others unless a point light's.
    void describeLight(const Light& light)
    {
        const LightValues values = light.values();
        indices.push_back(light.kind);
        for (const float* colour : { values.diffuse, values.ambient, values.specular })
            numbers.insert(numbers.end(), colour, colour + 4);
        numbers.insert(numbers.end(),
            { values.constantAttenuation, values.linearAttenuation, values.quadraticAttenuation, values.spotCutoff,
                values.spotExponent });
    }

    void describe(const Shape& shape, std::map<const void*, int>& place)
    {
        indices.insert(indices.end(),
            { -3, shape.shapeKind(), shape.flags & kHidden, shape.vertices.count, shape.edges.count, shape.faces.count,
                shape.mirrorInstance != nullptr });
        if (withViews) {
            indices.push_back(shape.currentLevel());
            add(shape.axisOrigin());
        }
        if (shape.shapeKind() == kLightKind)
            describeLight(static_cast<const Light&>(shape));
        // Elements are numbered across the scene, so a group member names
        // its object and place at once; above every object's number, and one
        // after another, so that a scene of millions of elements still fits.
        constexpr int kFirstElementNumber = 1 << 24;
        int next = kFirstElementNumber + int(place.size());
        for (const Vertex* vertex : shape.vertices) {
            place[vertex] = next++;
            add(*vertex);
            indices.push_back(vertex->flags & kHidden);
        }
        for (const Edge* edge : shape.edges) {
            place[edge] = next++;
            indices.insert(indices.end(), { place[edge->vertex1], place[edge->vertex2], edge->flags & kComparedFlags });
        }
        for (const Face* face : shape.faces) {
            place[face] = next++;
            indices.insert(
                indices.end(), { -face->corners.count, face->flags & kHidden, materialNumber(face->material) });
            for (const FaceCorner& corner : face->corners) {
                indices.push_back(place.count(corner.vertex) ? place[corner.vertex] : -1);
                numbers.insert(numbers.end(), { corner.u, corner.v, corner.w });
            }
            // A hole's corners, in their order: which way it runs counts.
            for (const Face& hole : face->holes) {
                indices.insert(indices.end(), { -5, hole.corners.count });
                for (const FaceCorner& corner : hole.corners)
                    indices.push_back(place.count(corner.vertex) ? place[corner.vertex] : -1);
            }
        }
        if (withViews)
            describeLevels(shape);
    }

    // A level by the corners of each base face's children in base face
    // order, which any two stacks over the same base share whatever slots a
    // patch left them in.
    void describeLevels(const Shape& shape)
    {
        indices.insert(indices.end(), { -4, shape.topLevel() });
        for (int level = 1; level <= shape.topLevel(); ++level) {
            const LevelView view = shape.levelView(level);
            for (int i = 0; i < shape.faces.count; ++i) {
                const LevelRun children = view.faceRunOf(i);
                indices.push_back(children.count);
                for (int f = children.first; f < children.first + children.count; ++f)
                    for (int k = 0; k < view.faceCornerCount(f); ++k) {
                        const int v = view.faceVertex(f, k);
                        add(view.position(v));
                        add(view.displacement(v));
                        indices.push_back(view.holdsDisplacement(v));
                    }
            }
        }
    }

    void describeSelection(
        const SceneSelectionManager& selection, const UndoHistory& history, const std::map<const void*, int>& place)
    {
        auto list = [&](int kind, const auto& items) {
            selected.insert(selected.end(), { kind, items.count });
            for (const auto* item : items) {
                const auto found = place.find(item);
                selected.push_back(found == place.end() ? -1 : found->second);
            }
        };
        selected.insert(selected.end(),
            { selection.selectionMode(), selection.multiModeChosen(), history.undoCount(), history.redoCount() });
        list(-1, selection.selectedObjects());
        list(-2, selection.selectedVertices());
        list(-3, selection.selectedEdges());
        list(-4, selection.selectedFaces());
    }
};

// What the user sets on each object (texture proxies aside) without an undo
// step: the level it shows and its axis. Undo and redo leave them as the user left them on
// every object they keep, unless the step undone or redone changed them.
struct ObjectViews {
    struct View {
        int shownLevel;
        float axis[3];
        bool operator==(const View& other) const
        {
            return shownLevel == other.shownLevel && std::memcmp(axis, other.axis, sizeof axis) == 0;
        }
    };
    std::map<const Shape*, View> views;

    static ObjectViews of(const SceneObjectManager& objects)
    {
        ObjectViews state;
        for (const Shape* shape : objects.allShapesList()) {
            if (shape->shapeKind() == kUvProxyKind)
                continue;
            const Point3D& axis = shape->axisOrigin();
            state.views[shape] = { shape->currentLevel(), { axis.x, axis.y, axis.z } };
        }
        return state;
    }

    // The objects in both whose view differs.
    std::set<const Shape*> changedFrom(const ObjectViews& other) const
    {
        std::set<const Shape*> changed;
        for (const auto& [shape, view] : views) {
            const auto found = other.views.find(shape);
            if (found != other.views.end() && !(found->second == view))
                changed.insert(shape);
        }
        return changed;
    }
};
