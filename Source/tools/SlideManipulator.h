// The slide tool: the ends of the selected edges slide along their
// neighbouring edges, toward one side for positive amounts and the other
// for negative ones.
#pragma once

#include "tools/ValueManipulator.h"

class SlideManipulator : public ValueManipulator {
public:
    explicit SlideManipulator(ManipulationContext* shared);

    // Without an effective edge, says so and refuses.
    bool start() override;
    // The selection mode stays while sliding.
    bool allowsSelectionModeChange() override { return false; }
    // Clears the selection when clearSelectionOnEnd is set.
    void end() override;

    // Set for the loop just split, whose edges are of no further use.
    bool clearSelectionOnEnd = false;
};
