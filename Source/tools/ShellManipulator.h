// The shell tool: each object gets an outer wall of copied vertices that the
// amount pushes out, giving the surface a thickness.
#pragma once

#include "tools/ValueManipulator.h"

class ShellManipulator : public ValueManipulator {
public:
    explicit ShellManipulator(ManipulationContext* shared);

    // The objects a whole-object command acts on; without one, says so and
    // refuses. The tool's start and each shell are recorded as one undo step.
    bool start() override;
    // The objects being thickened may not change under the tool.
    bool allowsSelectionChange() override { return false; }
    // The handle stays lit.
    bool mouseHover(int x, int y, Viewport* viewport) override;
};
