// Places points and adds a polygon through them.
#pragma once

#include "scenecore/VantoApplicationWindow.h"
#include "tools/AddPointsTool.h"

// Builds a face into the one selected object, else a "Polygon" object.
class AppendPolygonTool : public AddPointsTool {
public:
    using AddPointsTool::AddPointsTool;

protected:
    int fewestPoints() const override { return 3; }
    int cursor() const override { return kPolygonToolCursor; }
    SettingsGroup optionsGroup() const override { return SettingsGroup::PolygonToolOptions; }
    bool closedOutline() const override { return true; }
    void appendTo(Shape& shape, DroppedElements& dropped) override;
    Shape* createShape(int segmentsPerSide) override;
};
