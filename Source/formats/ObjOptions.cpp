// Reading the OBJ settings group.
#include "formats/ObjOptions.h"

#include "scenecore/SceneApplicationManager.h"

namespace {

float scaleSetting(SceneApplicationManager& application, const char* name)
{
    const float asked = application.prefFloat(SettingsGroup::ObjOptions, name);
    return asked > 0 ? asked : 1;
}

} // namespace

ObjOptions::ObjOptions(SceneApplicationManager& application)
    : importScale(scaleSetting(application, "Import Scale Factor"))
    , exportScale(scaleSetting(application, "Export Scale Factor"))
    , importUvs(application.prefBool(SettingsGroup::ObjOptions, "Import UVs"))
    , exportUvs(application.prefBool(SettingsGroup::ObjOptions, "Export UVs"))
    , groupsAsObjects(application.prefBool(SettingsGroup::ObjOptions, "Import Groups As Objects"))
    , objectsAsGroups(application.prefBool(SettingsGroup::ObjOptions, "Export Objects As Groups"))
    , subdivisionMesh(application.prefBool(SettingsGroup::ObjOptions, "Export Subdivision Mesh"))
{
}
