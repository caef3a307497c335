// Places points one by one in a viewport, through picked vertices and new
// points in space; its subclasses build a polygon or a chain of edges
// through them on Return.
#pragma once

#include "core/Array.h"
#include "core/InnerShape.h"
#include "prefs/SettingsGroupIds.h"
#include "tools/Tool.h"

class Shape;

// A press on a hovered vertex of a selected object takes it; a press near
// the first placed point takes it again (and commits); a press anywhere
// else takes a new point from the vertex pool, which follows the pointer
// while the button is held. From the fourth point on a new point stays in
// the plane of the three before it. Undo and Delete take the last point
// back. The tool owns the new points until a commit hands them to a mesh;
// everything else it took goes back to the pool.
class AddPointsTool : public Tool {
public:
    explicit AddPointsTool(ManipulationContext* sharedContext) { context = sharedContext; }

    bool mousePress(int x, int y, int button, int modifiers, int boundCommand, Viewport* viewport) override;
    bool mouseDrag(int x, int y, Viewport* viewport) override;
    bool mouseRelease(int x, int y, Viewport* viewport) override;
    bool onDeleteKey() override;
    // With points placed, Undo takes the last one back; with none, the
    // history steps as usual (so a commit can be undone under the tool).
    bool handleUndo() override;
    bool onEnterKey() override;
    bool suppressesSceneUpdate() override { return true; }
    // The points are placed by clicks, which must not select first.
    bool takesPressFirst() override { return true; }
    bool allowsSelectionModeChange() override { return ownModeChange; }
    bool snapsHandle() override { return snapHandle; }
    bool snapsVertices() override { return true; }
    bool collectVertices(Array<Vertex*>& out) override;
    // The points picked on them go, and the pick buffer no longer shows them.
    void shapesLeavingScene(const Array<Shape*>& leaving) override;
    void drawOverlay() override;
    bool start() override;
    void end() override;

    const Array<Vertex*>& placedPoints() const { return points; }
    // Which placed points a press near them takes again (any; the first)
    // and whether taking the first again commits. A start sets (false,
    // true, true); the options start afresh.
    bool setOptions(bool anyPoint, bool firstPoint, bool closeOnFirst);

protected:
    // What the subclass builds: the fewest points it builds from, the
    // viewport cursor it shows, the options group whose "Subsegments"
    // divide a new object's sides, whether its outline closes.
    virtual int fewestPoints() const = 0;
    virtual int cursor() const = 0;
    virtual SettingsGroup optionsGroup() const = 0;
    virtual bool closedOutline() const = 0;
    // The points built into a selected object, what it drops handed over.
    virtual void appendTo(Shape& shape, DroppedElements& dropped) = 0;
    // A new object through the points' positions.
    virtual Shape* createShape(int segmentsPerSide) = 0;

private:
    void reset();
    // Builds through the points as one undo step, into the one selected
    // object or else as a new object, then starts afresh.
    void commit();
    void commitIntoObject(Shape& shape);
    void commitAsNewObject();
    // The last point to the manipulated vertices (none without points).
    void handLastPointToContext();
    void placeLastPoint(int x, int y, Viewport* viewport);
    // The placed point whose window position lies within 8 pixels; null
    // when none does.
    Vertex* placedPointNear(int x, int y, Viewport* viewport) const;
    void removeLastPoint();
    // The vertices of the objects selected at the last reset into the
    // display's pick buffer, so that the hover finds them while the scene
    // update is suppressed; not while a point is dragged.
    void refreshPickBuffer();
    // A placed point taken again by a press: the first may close the
    // outline and commit.
    bool takePlacedPointAgain(Vertex* point);
    void returnCreatedVertex(Vertex* vertex);

    Array<Vertex*> points;
    Array<Vertex*> createdVertices;
    Array<Shape*> pickShapes;
    bool allowAnyPoint = false;
    bool allowFirstPoint = true;
    bool closeOnFirstPoint = true;
    bool dragging = false;
    bool snapHandle = true;
    bool ownModeChange = false;
};
