// The local scale tool: each connected group of the selection grows or
// shrinks about its own centre; the amount is a factor less one.
#pragma once

#include "tools/ValueManipulator.h"

class NormalScaleManipulator : public ValueManipulator {
public:
    explicit NormalScaleManipulator(ManipulationContext* shared);

    // Without an effective face, edge or vertex, says so and refuses.
    bool start() override;
};
