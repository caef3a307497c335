// A level's surface as one mesh, for a command that reads it whole once (a
// boolean, an extrusion or lathe source, a curve to reduce, a normal map
// drawn in its texture layout). Level 0, or a level not built, is the
// owner's mesh itself. Good while the stack and the base stay as they are;
// readers write number fields only.
#pragma once

class InnerShape;
class Shape;
class SubdivisionLevels;

class LevelSurface {
public:
    LevelSurface(const SubdivisionLevels& levels, int level);
    LevelSurface(const Shape& shape, int level);
    // The level the shape shows.
    explicit LevelSurface(const Shape& shape);
    ~LevelSurface();
    LevelSurface(const LevelSurface&) = delete;
    LevelSurface& operator=(const LevelSurface&) = delete;
    const InnerShape& mesh() const { return *surface; }

private:
    // A level above 0 copied into pooled elements for the reader.
    InnerShape* copy = nullptr;
    const InnerShape* surface;
};
