// The inset tool: the rim of the selected faces moves in or out so that its
// lines stay parallel; a positive amount narrows the region, a negative one
// widens it.
#pragma once

#include "tools/ValueManipulator.h"

class InsetManipulator : public ValueManipulator {
public:
    explicit InsetManipulator(ManipulationContext* shared);

    // Without an effective face, says so and refuses.
    bool start() override;
};
