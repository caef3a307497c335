// The colour settings, interface scheme and default material, carried
// between the program and group 114.
#include "scenecore/ColorSettings.h"

#include "prefs/SettingsGroupIds.h"
#include "scene/Material.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/VantoApplicationWindow.h"

namespace {

// The interface colours in the order the main window's scheme takes them.
const char* const kInterfaceColorNames[7] = { "Window", "Window Light", "Window Dark", "Window Text",
    "Window Highlight", "Window Title Bar", "Window Title Text" };

// The default material's colours and the items group 114 keeps them in.
const char* const kDefaultColorNames[4] = { "Default Diffuse", "Default Ambient", "Default Specular",
    "Default Emissive" };

float* defaultColor(Material& material, int index)
{
    float* const colors[4] = { material.diffuse, material.ambient, material.specular, material.emission };
    return colors[index];
}

// False, and no scheme, when group 114 lacks one of the seven colours.
bool readInterfaceScheme(SceneApplicationManager& application, float scheme[7][3])
{
    for (int i = 0; i < 7; ++i) {
        PrefItem* item = application.preferences().findPrefItem(SettingsGroup::ColorSettings, kInterfaceColorNames[i]);
        const float* rgb = item ? item->colorValuePtr() : nullptr;
        if (!rgb)
            return false;
        scheme[i][0] = rgb[0];
        scheme[i][1] = rgb[1];
        scheme[i][2] = rgb[2];
    }
    return true;
}

} // namespace

void storeMaterialDefaults(SceneApplicationManager& application)
{
    Material& material = *defaultMaterial();
    for (int i = 0; i < 4; ++i)
        if (PrefItem* item
            = application.preferences().findPrefItem(SettingsGroup::ColorSettings, kDefaultColorNames[i]))
            item->setColorValue(defaultColor(material, i));
    if (PrefItem* item = application.preferences().findPrefItem(SettingsGroup::ColorSettings, "Default Shininess"))
        item->setFloatValue(material.shininess);
    if (PrefItem* item = application.preferences().findPrefItem(SettingsGroup::ColorSettings, "Default Texture Map"))
        item->setStringValue(material.textureFile());
}

void applyMaterialDefaults(SceneApplicationManager& application)
{
    Material& material = *defaultMaterial();
    for (int i = 0; i < 4; ++i) {
        PrefItem* item = application.preferences().findPrefItem(SettingsGroup::ColorSettings, kDefaultColorNames[i]);
        const float* rgb = item ? item->colorValuePtr() : nullptr;
        if (!rgb)
            continue;
        float* color = defaultColor(material, i);
        color[0] = rgb[0];
        color[1] = rgb[1];
        color[2] = rgb[2];
        // The stored colours have no alpha: the material keeps its own.
    }
    if (const PrefItem* item
        = application.preferences().findPrefItem(SettingsGroup::ColorSettings, "Default Shininess"))
        material.setShininess(item->floatValue());
    // Every colour edit comes back through here: the texture is loaded
    // again only when its file changed.
    const PrefItem* texture
        = application.preferences().findPrefItem(SettingsGroup::ColorSettings, "Default Texture Map");
    if (texture && !texture->stringValue().equals(material.textureFile()))
        material.setTexture(texture->stringValue());
    material.name = "Default";
}

void applyColorSettings(SceneApplicationManager& application, bool storeFirst)
{
    float scheme[7][3];
    if (storeFirst)
        storeMaterialDefaults(application);
    else if (readInterfaceScheme(application, scheme))
        application.window().applyColorScheme(scheme);
    applyMaterialDefaults(application);
    application.requestRedraw();
    if (!storeFirst)
        application.toolWindows().refreshOpen();
}
