// A tool with the base behaviour only: it consumes no input, and Return
// ends it so that the default tool comes back.
#pragma once

#include "tools/Tool.h"

class TestTool : public Tool {
public:
    TestTool() = default;
};
