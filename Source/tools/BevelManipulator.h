// The bevel tool: the selected edges (the faces' sides, or every edge of the
// selected objects) become strips, and selected vertices alone corner caps,
// that the amount widens.
#pragma once

#include "core/Array.h"
#include "tools/ValueManipulator.h"

class Shape;
class Vertex;

class BevelManipulator : public ValueManipulator {
public:
    explicit BevelManipulator(ManipulationContext* shared);

    // The tool's start and each shape's bevel are recorded as one undo step.
    // Selected vertices alone are bevelled as vertices.
    // Without edges, faces, vertices or objects, says so and refuses; edges
    // without two faces are reported and skipped, and the tool starts on
    // what could be bevelled.
    bool start() override;
    // What was bevelled may not change under the tool.
    bool allowsSelectionChange() override { return false; }
    // The handle stays lit.
    bool mouseHover(int x, int y, Viewport* viewport) override;
    // The texture coordinates around the bevel are repaired only while it
    // lasts.
    void end() override;

private:
    // The vertices' bevel on each shape as one undo step with the tool's
    // start; the copies slide along their edges in the context.
    void bevelVertices(const Array<Shape*>& shapes, const Array<Vertex*>& vertices);
};
