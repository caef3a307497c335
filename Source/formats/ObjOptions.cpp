// Reading the OBJ settings group.
#include "formats/ObjOptions.h"

#include "formats/FormatOptions.h"

ObjOptions::ObjOptions(const PrefGroup& group)
    : importScale(optionScale(group, "Import Scale Factor"))
    , exportScale(optionScale(group, "Export Scale Factor"))
    , importUvs(optionBool(group, "Import UVs"))
    , exportUvs(optionBool(group, "Export UVs"))
    , groupsAsObjects(optionBool(group, "Import Groups As Objects"))
    , objectsAsGroups(optionBool(group, "Export Objects As Groups"))
    , subdivisionMesh(optionBool(group, "Export Subdivision Mesh"))
{
}
