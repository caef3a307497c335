// The undo step of a texture-coordinate edit: the corners' (u, v, w) and
// seam flags of the faces the edit changed, the seam flags of changed edges
// that bound no face (a line's), and the shape's own has-seams bit and
// texture display.
#pragma once

#include "core/Array.h"
#include "scenecore/UndoCommand.h"

class Edge;
class Face;
class Shape;

// Build it before the edit and record it after; undo and redo trade the
// stored coordinates, seams and shape bits with the live ones. A face whose
// corner count changed since is left alone.
class URchangeTextures : public UndoCommand {
public:
    explicit URchangeTextures(Shape& shape);

    bool execute() override;
    bool undo() override;
    bool redo() override { return undo(); }

    int recordCount() const { return records.count; }

private:
    struct CornerUv {
        float u = 0, v = 0, w = 0;
        unsigned char seam = 0; // the corner's edge is a texture seam
    };
    struct FaceUvRecord {
        Array<CornerUv> corners;
        Face* face = nullptr;
    };
    // No corner holds the seam of an edge without faces.
    struct LooseEdgeSeam {
        Edge* edge = nullptr;
        bool seam = false;
    };

    // The shape-wide state the edit may change with the corners.
    struct ShapeBits {
        bool hasSeams = false;
        bool showsTexture = false;
    };

    static FaceUvRecord recordOf(Face* face);
    static ShapeBits bitsOf(const Shape& shape);
    static void writeInto(const ShapeBits& bits, Shape& shape);
    static bool sameAs(const FaceUvRecord& record, const Face& face);
    static void writeInto(const FaceUvRecord& record, Face& face);

    Array<FaceUvRecord> records;
    Array<LooseEdgeSeam> looseEdgeSeams;
    ShapeBits storedBits;
    Shape* shape;
};
