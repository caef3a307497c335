// A flat 8 by 4 grid facing the front view at 50 pixels to the unit, and
// the displacement tool that paints it.
#pragma once

#include "shapes/Shape.h"
#include "support/FrontViewScene.h"
#include "support/GridShapes.h"
#include "tools/DisplacementTool.h"

class PaintingGridTest : public FrontViewSceneTest {
protected:
    PaintingGridTest() { unitsPerPixel = 0.02f; }
    void SetUp() override
    {
        FrontViewSceneTest::SetUp();
        grid = addGridShape(objects(), 8, 4, 0);
    }

    DisplacementTool& tool() { return tools().displacementTool(); }

    Shape* grid = nullptr;
};
