// The default lights into and out of group 51, the group of "Make Scene
// Lights Default": one run of items per light, keyed "<field> <light>".
#include "core/ObjectPool.h"
#include "display/DefaultLightSet.h"
#include "prefs/PrefGroup.h"
#include "scene/Light.h"

namespace {

// The light fields kept as floats, in writing order.
struct FloatField {
    const char* key;
    float Light::*value;
};
const FloatField kFloatFields[] = {
    { "Constant", &Light::constantAttenuation },
    { "Linear", &Light::linearAttenuation },
    { "Quadratic", &Light::quadraticAttenuation },
    { "SpotCutoff", &Light::spotCutoff },
    { "SpotExponent", &Light::spotExponent },
};

// The colours, whose items hold red, green and blue; alpha reads back as 1.
struct ColourField {
    const char* key;
    float (Light::*value)[4];
};
const ColourField kColourFields[] = {
    { "Ambient", &Light::ambient },
    { "Diffuse", &Light::diffuse },
    { "Specular", &Light::specular },
};

const float kWhite[3] = { 1, 1, 1 };

String itemName(const char* key, int light)
{
    return String(key).concat(' ').concat(light);
}

void writeLight(PrefGroup& group, Light& light, int j)
{
    group.addItem(PrefItem::newInt(itemName("NewLight", j), light.kind));
    for (const ColourField& field : kColourFields) {
        const float* rgb = light.*field.value;
        group.addItem(PrefItem::newColor(itemName(field.key, j), rgb[0], rgb[1], rgb[2]));
    }
    for (const FloatField& field : kFloatFields)
        group.addItem(PrefItem::newFloat(itemName(field.key, j), light.*field.value));
    group.addItem(PrefItem::newPoint(itemName("Position", j), light.position()));
    group.addItem(PrefItem::newPoint(itemName("Target", j), light.target));
}

// Sets the field of the light that the item's key names; an item of
// another type or an unknown key changes nothing.
void readLightField(PrefItem& item, const String& key, Light& light)
{
    for (const ColourField& field : kColourFields) {
        if (key != field.key)
            continue;
        if (const float* rgb = item.colorValuePtr()) {
            float* colour = light.*field.value;
            for (int i = 0; i < 3; ++i)
                colour[i] = rgb[i];
            colour[3] = 1;
        }
        return;
    }
    for (const FloatField& field : kFloatFields) {
        if (key == field.key) {
            light.*field.value = item.floatValue();
            return;
        }
    }
    if (key == "Position") {
        light.setPosition(item.pointValue());
    } else if (key == "Target") {
        const Point3D at = item.pointValue();
        light.target.setCoordinates(at.x, at.y, at.z);
    }
}

} // namespace

void DefaultLightSet::write(PrefGroup& group) const
{
    group.clear();
    if (list.isEmpty() || (list.count == 1 && list[0] == builtIn))
        return;
    for (int j = 0; j < list.count; ++j)
        writeLight(group, *list[j], j);
    group.addItem(PrefItem::newBool("LockDefaultLights", locked));
}

void DefaultLightSet::read(const PrefGroup& group)
{
    locked = true;
    release();
    Light* newest = nullptr;
    for (int i = 0; i < group.itemCount(); ++i) {
        PrefItem& item = *group.itemAt(i);
        const String key = item.name().firstToken();
        if (key == "NewLight") {
            newest = ObjectPool<Light>::create(item.intValue(), Point3D(), kWhite);
            list.append(newest);
        } else if (key == "LockDefaultLights") {
            locked = item.boolValue();
        } else if (newest) {
            readLightField(item, key, *newest);
        }
    }
    if (list.isEmpty()) {
        list.append(builtIn);
        locked = true;
    }
}
