/*
 * Makes each listed shape forget its levels on redo.
 */
#include "scenecore/URdropLevels.h"

#include "shapes/Shape.h"

bool URdropLevels::redo()
{
    for (Shape* shape : shapes)
        shape->forgetLevels();
    return true;
}
