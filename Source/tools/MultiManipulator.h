// A stack of the local tools' handles beside the pivot: pressing one starts
// that tool on the selection and drags it; the release ends it.
#pragma once

#include "core/Array.h"
#include "tools/Manipulator.h"

// Handle i is member i, drawn and picked at the i-th place up the stack,
// which leans up and to the right on screen from the pivot whatever the
// view. Command::MultiManipulatorTool chooses it as the transform
// manipulators are chosen, so it stays when a temporary tool ends.
class MultiManipulator : public Manipulator {
public:
    explicit MultiManipulator(ManipulationContext* shared);

    // Appends a member; the tool manager gives local move, local scale,
    // local rotate, inset, slide and orient, in this order.
    void addMember(Manipulator& member);
    const Array<Manipulator*>& members() const { return stack; }

    // The member of the current handle starts and takes the press.
    bool mousePress(int x, int y, int button, int modifiers, int boundCommand, Viewport* viewport) override;
    bool mouseDrag(int x, int y, Viewport* viewport) override;
    // The member's release, then its end; the frame recentres on the result.
    bool mouseRelease(int x, int y, Viewport* viewport) override;
    void drawHandles() override;
    void drawHandlesForPicking() override;
    bool isTransformManipulator() override { return true; }

private:
    // The member of the current handle, or null.
    Manipulator* currentMember() const;
    // stackDirection and each member's place along it, in manipulator units
    // of this frame, from the current matrices.
    void layoutMembers();
    // Each member drawn (or picked) at its place, as its own manipulator.
    template <typename Draw> void drawMembersAtTheirPlaces(Draw draw);

    Array<Manipulator*> stack;
    Point3D stackDirection;
    Array<Point3D> offsets;
};
