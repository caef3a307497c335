// A shape written out as text, element by element and in list order, so
// that two shapes compare equal exactly when a file could not tell them
// apart: positions, corner loops with UVs, holes, edge ends and flags,
// mirror partners, materials by name, display state and the displacement
// of every level.
#pragma once

#include "scene/Material.h"
#include "shapes/ShapeInstance.h"

#include <cstdio>
#include <sstream>
#include <string>

namespace shape_description {

// The text is built from values and list positions, not addresses, so two separately allocated
// shapes can give equal strings. describe writes the shape's own state first, then vertices,
// edges, faces and levels, and sends coordinates, UVs and matrix entries through here. Six
// significant digits are kept: 0.1234567 becomes 0.123457, and differences beyond that vanish from
// the comparison.
inline std::string number(float value)
{
    char text[32];
    snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// Turns a pointer into its place in the list; null gives -1 without a search. The const_cast only
// fits the pointer to the list's element type.
template <class Element> int positionOf(const Array<Element*>& list, const Element* element)
{
    return element ? list.indexOf(const_cast<Element*>(element)) : -1;
}

// Serves outlines and holes alike, with hole corners also numbered in the whole mesh's vertex
// list. The starting corner counts: the same loop begun one corner later gives different text.
inline void describeLoop(std::ostringstream& out, const InnerShape& mesh, const Face& loop)
{
    for (const FaceCorner& corner : loop.corners)
        out << ' ' << positionOf(mesh.vertices, corner.vertex) << '(' << number(corner.u) << ',' << number(corner.v)
            << ')';
}

inline std::string describe(const Shape& shape)
{
    std::ostringstream out;
    out << "name " << shape.name.c_str() << " shading " << shape.shadingMode() << " display " << int(shape.displayFlags)
        << " texture " << shape.showsTexture() << " hidden " << shape.isHidden() << " seams " << shape.hasFlag(kSeam)
        << '\n';
    out << "mirror instance " << (shape.mirrorInstance != nullptr) << " type " << shape.mirrorType << '\n';
    // This kind check is all that guards the static_cast below, so kind 2 must stay reserved for
    // ShapeInstance.
    if (shape.shapeKind() == 2) {
        const ShapeInstance& instance = static_cast<const ShapeInstance&>(shape);
        out << "instance of " << (instance.sourceShape() ? instance.sourceShape()->name.c_str() : "nothing")
            << " matrix";
        for (int i = 0; i < 16; ++i)
            out << ' ' << number(instance.scaleMatrix()[i]);
        out << '\n';
    }
    out << "axis";
    for (const Vertex* p : { &shape.axisOrigin(), &shape.axisX(), &shape.axisY(), &shape.axisZ() })
        out << ' ' << number(p->x) << ' ' << number(p->y) << ' ' << number(p->z);
    const MirrorPlane& plane = shape.symmetryPlane;
    out << "\nplane " << number(plane.point.x) << ' ' << number(plane.point.y) << ' ' << number(plane.point.z) << ' '
        << number(plane.planeNormal.x) << ' ' << number(plane.planeNormal.y) << ' ' << number(plane.planeNormal.z)
        << '\n';
    for (const Vertex* v : shape.vertices)
        out << "v " << number(v->x) << ' ' << number(v->y) << ' ' << number(v->z) << " partner "
            << positionOf(shape.vertices, v->mirrorPartner) << " onplane " << v->hasFlag(kOnMirrorPlane) << '\n';
    // Ends are written in stored order, so an edge with vertex1 and vertex2 swapped reads
    // differently. Of its faces only the number is written.
    for (const Edge* e : shape.edges)
        out << "e " << positionOf(shape.vertices, e->vertex1) << ' ' << positionOf(shape.vertices, e->vertex2)
            << " crease " << e->hasFlag(kCrease) << " seam " << e->hasFlag(kSeam) << " faces " << e->faces.count
            << '\n';
    for (const Face* f : shape.faces) {
        out << "f";
        describeLoop(out, shape, *f);
        for (const Face& hole : f->holes) {
            out << " hole";
            describeLoop(out, shape, hole);
        }
        // The material goes by name, so distinct material objects with the same name compare
        // equal.
        out << " partner " << positionOf(shape.faces, f->mirrorPartner) << " material "
            << (f->material ? f->material->name.c_str() : "none") << '\n';
    }
    out << "level " << shape.currentLevel() << '\n';
    // Starts at 1 because the base mesh is already written above; with a top level of 0 nothing
    // follows.
    for (int level = 1; level <= shape.topLevel(); ++level) {
        const LevelView view = shape.levelView(level);
        out << "level " << level << " faces " << view.faceCount() << '\n';
        for (int i = 0; i < view.vertexCount(); ++i) {
            // Vertices without a displacement get no line, so each "d" line carries its own slot
            // number i.
            if (!view.holdsDisplacement(i))
                continue;
            const Point3D d = view.displacement(i);
            out << "d " << i << ' ' << number(d.x) << ' ' << number(d.y) << ' ' << number(d.z) << '\n';
        }
    }
    return out.str();
}

} // namespace shape_description
