// The local rotate tool: it starts on any selection, or on the element under
// the pointer, and its motion registers no vertex, so only its amount moves.
#pragma once

#include "tools/ValueManipulator.h"

class LocalRotateManipulator : public ValueManipulator {
public:
    explicit LocalRotateManipulator(ManipulationContext* shared);

    // Always starts.
    bool start() override;
};
