// Places points and adds a chain of edges through them.
#pragma once

#include "scenecore/VantoApplicationWindow.h"
#include "tools/AddPointsTool.h"

// Builds edges into the one selected object, else a "Line Segment" object.
class AppendEdgesTool : public AddPointsTool {
public:
    using AddPointsTool::AddPointsTool;

protected:
    int fewestPoints() const override { return 2; }
    int cursor() const override { return kEdgeToolCursor; }
    SettingsGroup optionsGroup() const override { return SettingsGroup::EdgeToolOptions; }
    bool closedOutline() const override { return false; }
    void appendTo(Shape& shape, DroppedElements& dropped) override;
    Shape* createShape(int segmentsPerSide) override;
};
