// The undo step of the state a shape shows under beside its mesh: its name,
// hidden and lock flags, shading mode, wire, normals and texture display,
// mirror instance, the hidden, locked and pinned bits of its elements, and
// for a light its kind, target and values. The scene tree, the hiding
// commands, the light options, the object properties window and the UV pins
// change nothing else.
#pragma once

#include "core/Array.h"
#include "core/Point3D.h"
#include "core/String.h"
#include "scene/Light.h"
#include "scenecore/UndoCommand.h"

#include <cstdint>

class Shape;

// Build it before the change and record it after; undo and redo trade the
// stored state with the live one. The shapes' meshes must keep their
// elements in between, as every step recorded after this one guarantees.
class URchangeObjectState : public UndoCommand {
public:
    explicit URchangeObjectState(const Array<Shape*>& shapes);

    // Keeps only the shapes the change touched, and their element bits only
    // when one of them changed. false: nothing changed. Running it again
    // keeps the same.
    bool execute() override;
    bool undo() override;
    bool redo() override { return undo(); }

private:
    // Read only from lights.
    struct LightState {
        int32_t kind = kPointLight;
        Point3D target;
        LightValues values;
    };

    struct ObjectState {
        Shape* shape = nullptr;
        String name;
        uint16_t flags = 0;
        // kShowNormals, kWireOverlay and kShapeLocked.
        uint8_t displayFlags = 0;
        bool showsTexture = false;
        int shadingMode = 0;
        int previousShadingMode = 0;
        bool mirrored = false;
        int mirrorType = 0;
        LightState light;
        // Vertices, then edges, then faces; empty when the change left them.
        Array<uint16_t> elementFlags;
    };

    static ObjectState read(Shape* shape);
    static void apply(const ObjectState& state);
    static void applyLight(Shape& shape, const LightState& state);
    static bool sameObject(const ObjectState& a, const ObjectState& b);

    Array<ObjectState> states;
};
