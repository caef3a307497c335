// Everything an object shows under beside its mesh, as one line of text to
// compare before and after an edit: name, flags, display bits, shading,
// shown level, symmetry, mirror instance and, for a light, its kind, target
// and values, floats bit for bit.
#pragma once

#include "scene/Light.h"
#include "scenecore/SceneObjectManager.h"
#include "shapes/Shape.h"

#include <cstdio>
#include <string>

namespace object_look {

inline void appendBits(std::string& out, float value)
{
    char text[32];
    std::snprintf(text, sizeof text, " %a", double(value));
    out += text;
}

inline std::string of(const Shape& shape)
{
    std::string look = std::string(shape.name.c_str() ? shape.name.c_str() : "") + " flags "
        + std::to_string(shape.flags & (kHidden | kLocked)) + " wire " + std::to_string(shape.hasDisplayFlag(kWireOverlay))
        + " normals " + std::to_string(shape.hasDisplayFlag(kShowNormals)) + " locked "
        + std::to_string(shape.hasDisplayFlag(kShapeLocked)) + " texture " + std::to_string(shape.showsTexture())
        + " shading " + std::to_string(shape.shadingMode()) + "/" + std::to_string(shape.previousShadingMode())
        + " level " + std::to_string(shape.currentLevel()) + " symmetry " + std::to_string(shape.isSymmetryOn())
        + " mirror " + std::to_string(shape.mirrorInstance != nullptr) + "/" + std::to_string(shape.mirrorType)
        + " vertices " + std::to_string(shape.vertices.count);
    if (shape.shapeKind() == kLightKind) {
        const Light& light = static_cast<const Light&>(shape);
        look += " kind " + std::to_string(light.kind) + " target";
        for (float coordinate : { light.target.x, light.target.y, light.target.z })
            appendBits(look, coordinate);
        look += " values";
        const LightValues values = light.values();
        for (const float* colour : { values.diffuse, values.ambient, values.specular })
            for (int i = 0; i < 4; ++i)
                appendBits(look, colour[i]);
        for (float value : { values.constantAttenuation, values.linearAttenuation, values.quadraticAttenuation,
                 values.spotCutoff, values.spotExponent })
            appendBits(look, value);
    }
    return look;
}

} // namespace object_look
