// Copy, Paste and Duplicate through the dispatcher: what each copied kind
// pastes as, the entries that no longer exist, and the undo step.
#include "core/Face.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneController.h"
#include "scenecore/SceneObjectManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "scenecore/UndoHistory.h"
#include "shapes/Shape.h"
#include "support/CommandSceneTest.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kNothingToPaste = "There is nothing copied to the clipboard to paste";

using ClipboardCommands = CommandSceneTest;

} // namespace

TEST_F(ClipboardCommands, PastedFacesMakeOneUnselectedObjectThatKeepsItsUvsAndUndoesInOneStep)
{
    Shape* source = cube();
    Face* top = source->faces[0];
    Edge* shared = top->corners[0].edge;
    // The edge lists its two faces in no order the test may rely on, so it takes whichever one
    // isn't top.
    Face* side = shared->faces[0] == top ? shared->faces[1] : shared->faces[0];
    // Each corner gets its own value, 0.1, 0.2 and so on, so corners pasted in another order would
    // be noticed.
    for (int i = 0; i < top->corners.count; ++i)
        top->corners[i].u = 0.1f * static_cast<float>(i + 1);
    selectIn(kFaceMode, { top, side });
    run(Command::Copy);
    // Counted after Copy, so the single step checked below belongs to Paste alone.
    const int stepsBefore = edits.undoCount();
    run(Command::Paste);
    ASSERT_EQ(shapes().count, 2);
    Shape* pasted = shapes()[1];
    EXPECT_EQ(pasted->faces.count, 2);
    EXPECT_EQ(pasted->vertices.count, 6) << "the shared side's vertices are copied once";
    // Two four-sided faces have eight sides, and the shared one is counted once, which leaves
    // seven. In the same way eight corners share two vertices and leave six.
    EXPECT_EQ(pasted->edges.count, 7);
    for (int i = 0; i < top->corners.count; ++i)
        EXPECT_FLOAT_EQ(pasted->faces[0]->corners[i].u, 0.1f * static_cast<float>(i + 1));
    EXPECT_EQ(selection.selectionMode(), kObjectMode);
    EXPECT_TRUE(selection.selectedObjects().isEmpty());
    EXPECT_EQ(edits.undoCount(), stepsBefore + 1);
    run(Command::Undo);
    EXPECT_EQ(shapes().count, 1);
}

TEST_F(ClipboardCommands, EdgesAndVerticesPasteAsLooseElements)
{
    Shape* source = cube();
    selectIn(kEdgeMode, { source->edges[0], source->edges[1] });
    run(Command::Copy);
    run(Command::Paste);
    Shape* edges = shapes()[1];
    EXPECT_EQ(edges->edges.count, 2);
    EXPECT_EQ(edges->faces.count, 0);
    // Two edges have three vertices if they meet and four if they don't. The bound accepts both,
    // so the test doesn't depend on how the cube numbers its edges.
    EXPECT_GE(edges->vertices.count, 3);

    selectIn(kVertexMode, { source->vertices[0], source->vertices[5], source->vertices[6] });
    run(Command::Copy);
    run(Command::Paste);
    Shape* points = shapes()[2];
    EXPECT_EQ(points->vertices.count, 3);
    EXPECT_EQ(points->edges.count, 0);
    EXPECT_EQ(points->faces.count, 0);
}

TEST_F(ClipboardCommands, PastedObjectsAreSelectedInsteadOfTheirSources)
{
    Shape* first = cube();
    run(Command::Sphere);
    Shape* sphere = shapes()[1];
    // Creating objects may leave something selected, so the selection is cleared to make sure that
    // the two sources are all that is copied.
    selection.clearSelection();
    selectIn(kObjectMode, { first, sphere });
    run(Command::Copy);
    run(Command::Paste);
    ASSERT_EQ(shapes().count, 4);
    EXPECT_FALSE(first->isSelected());
    EXPECT_FALSE(sphere->isSelected());
    ASSERT_EQ(selection.selectedObjects().count, 2);
    // Pasted objects go to the end of the list in the order of their sources: the cube's copy is
    // at 2 and the sphere's at 3.
    EXPECT_EQ(selection.selectedObjects()[0], shapes()[2]);
    EXPECT_EQ(shapes()[3]->vertices.count, sphere->vertices.count);
}

TEST_F(ClipboardCommands, NothingLiveToPasteIsRefused)
{
    struct Case {
        const char* name;
        bool multiMode;
        bool deleteFaces;
        bool removeObject;
    };
    // The rows share one scene and one clipboard. The multi mode row comes first, while nothing
    // has been copied yet, so its Copy can't leave an older entry to paste.
    const Case cases[] = {
        { "copy in multi mode", true, false, false },
        { "faces deleted after the copy", false, true, false },
        { "object deleted after the copy", false, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shape* source = cube();
        if (c.multiMode)
            selection.setSelectionMode(kMultiMode);
        else
            selectIn(kFaceMode, { source->faces[0], source->faces[1] });
        run(Command::Copy);
        if (c.deleteFaces) {
            Array<Face*> both;
            both.append(source->faces[0]);
            both.append(source->faces[1]);
            source->deleteFaces(both);
            // A new face may reuse a recycled one's storage.
            run(Command::Cube);
        }
        if (c.removeObject) {
            Array<Shape*> one;
            one.append(source);
            // As with the faces, the Cube command that follows may take over the removed object's
            // storage. An entry recognised by its address alone would then paste the new cube.
            objects.removeShapes(one, true);
            run(Command::Cube);
        }
        // Objects pile up from row to row, so both counts are taken afresh just before each Paste.
        const int count = shapes().count;
        const int stepsBefore = edits.undoCount();
        run(Command::Paste);
        EXPECT_EQ(lastMessage(), kNothingToPaste);
        EXPECT_EQ(shapes().count, count);
        EXPECT_EQ(edits.undoCount(), stepsBefore);
        // The rows leave the scene in multi or face mode, so the next one is given object mode to
        // start from.
        selection.setSelectionMode(kObjectMode);
    }
}

TEST_F(ClipboardCommands, DuplicateCopiesAndPastesAndRefusesAnEmptySelection)
{
    Shape* source = cube();
    selectIn(kFaceMode, { source->faces[2] });
    run(Command::Duplicate);
    ASSERT_EQ(shapes().count, 2);
    EXPECT_EQ(shapes()[1]->faces.count, 1);

    selection.clearSelection();
    run(Command::Duplicate);
    EXPECT_EQ(lastMessage(), "You must select vertices, edges, faces, or objects to duplicate");
    EXPECT_EQ(shapes().count, 2);
    // The clipboard still holds the face from the first Duplicate. Had the refused one emptied it,
    // this Paste would add nothing and the count would stay at 2.
    run(Command::Paste);
    EXPECT_EQ(shapes().count, 3) << "the refusal leaves the clipboard as it was";
}
