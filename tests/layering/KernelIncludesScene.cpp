// Compiled against the kernel's include paths only: the build must refuse
// the scene header, because the kernel lies below the scene.
#include "core/Face.h"
#include "scene/Material.h"
