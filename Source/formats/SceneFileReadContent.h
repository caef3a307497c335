// What a scene reader holds back until the whole file is read.
#pragma once

#include "core/Array.h"

class Group;
class Material;
class Shape;

// Recycles the objects (null entries are skipped), deletes the groups and
// materials, and empties the three lists: content the scene never saw.
void discardReadContent(Array<Shape*>& objects, Array<Group*>& groups, Array<Material*>& materials);
