// A vertex delete as the Delete command runs one where the vertices go in
// place: the faces round them, found through the shape's lookup, named
// before the edit as all it touches.
#pragma once

#include "core/TopologyEdit.h"
#include "shapes/Shape.h"
#include "shapes/ShapeFaceLookup.h"

#include <gtest/gtest.h>

inline void deleteVerticesNamed(Shape& shape, const Array<Vertex*>& vertices)
{
    ShapeFaceLookup around(shape);
    Array<Face*> fans;
    ASSERT_TRUE(shape.canDeleteVerticesInPlace(vertices, around, fans));
    TopologyEdit edit(shape);
    edit.touches(fans);
    shape.deleteVertices(vertices, nullptr, &around);
}
