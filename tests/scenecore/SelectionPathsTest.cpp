// Select Loop, Select Ring and Select Path, run by id.
#include "scenecore/CommandIds.h"
#include "support/MeshFixtures.h"
#include "support/SelectionScene.h"

using quad_bands::Band;

namespace {

// The band is declared ahead of the row because members are initialized in declaration order and
// addBand is handed the band. The strip is 30 faces long and one wide, so each long side has 31
// vertices and 30 edges, and 31 edges run across it. The counts in the tests come from these
// numbers.
class SelectionPaths : public SelectionScene {
protected:
    Band band;
    Shape* row = addBand(30, 1, band);
};

} // namespace

TEST_F(SelectionPaths, TwoFacesApartInARowSelectTheFacesBetweenWithTheTargetLast)
{
    selection.setSelectionMode(kFaceMode);
    Face* target = band.face(*row, 5, 0);
    // Two separate calls fix the order of selection: column 0 is the start of the path and column
    // 5 its target.
    select({ band.face(*row, 0, 0) });
    select({ target });
    run(Command::SelectPath);
    // Columns 0 to 5 inclusive make six faces. The four between were added after the target was
    // picked, yet the target must still close the list.
    EXPECT_EQ(selection.selectedFaces().count, 6);
    for (int column = 0; column <= 5; ++column)
        EXPECT_TRUE(band.face(*row, column, 0)->isSelected()) << column;
    EXPECT_EQ(selection.selectedFaces().last(), target);
}

TEST_F(SelectionPaths, TouchingOrUnconnectedEndsSelectNothing)
{
    // The band of two faces uses vertices 0 to 5, so the three added ones are 6, 7 and 8 and form
    // a triangle that shares nothing with it. Face 1 touches face 0, and face 2 cannot be reached
    // from it. Edges are built last because they are derived from the faces.
    Shape* pieces = addShape([](Shape& s) {
        quad_bands::buildBand(s, 2, 1, false);
        mesh_fixtures::addVertex(s, 9, 9, 0);
        mesh_fixtures::addVertex(s, 10, 9, 0);
        mesh_fixtures::addVertex(s, 10, 10, 0);
        mesh_fixtures::addFace(s, { 6, 7, 8 });
        s.buildEdgesFromFaces();
    });
    selection.setSelectionMode(kFaceMode);
    const struct {
        Face* start;
        Face* target;
    } cases[] = { { pieces->faces[0], pieces->faces[1] }, { pieces->faces[0], pieces->faces[2] } };
    for (const auto& c : cases) {
        selection.clearSelection();
        select({ c.start });
        select({ c.target });
        run(Command::SelectPath);
        // Just the two ends remain selected in both cases, as there is either nothing between them
        // or no way across.
        EXPECT_EQ(selection.selectedFaces().count, 2);
    }
}

TEST_F(SelectionPaths, LongEdgeAndVertexPathsFollowTheLinksBackToTheStart)
{
    selection.setSelectionMode(kVertexMode);
    select({ band.vertex(*row, 0, 0) });
    select({ band.vertex(*row, 30, 0) });
    run(Command::SelectPath);
    EXPECT_EQ(selection.selectedVertices().count, 31);
    for (int column = 0; column <= 30; ++column)
        EXPECT_TRUE(band.vertex(*row, column, 0)->isSelected()) << column;
    EXPECT_EQ(selection.selectedVertices().last(), band.vertex(*row, 30, 0));

    selection.setSelectionMode(kEdgeMode);
    // The ends are edges 0 and 29 of the same long side, so the path covers all 30 edges of that
    // side.
    select({ band.rowEdge(*row, 0, 1) });
    select({ band.rowEdge(*row, 29, 1) });
    run(Command::SelectPath);
    EXPECT_EQ(selection.selectedEdges().count, 30);
    EXPECT_EQ(selection.selectedEdges().last(), band.rowEdge(*row, 29, 1));
}

TEST_F(SelectionPaths, WithOneFaceSelectedTheHoveredFaceEndsThePath)
{
    selection.setSelectionMode(kFaceMode);
    select({ band.face(*row, 2, 0) });
    run(Command::SelectPath);
    EXPECT_EQ(lastMessage(), "Two or more faces from exactly one object must be selected to select face path");
    // The hovered face becomes the target, and columns 2 to 6 make five faces.
    selection.hover().set(row, band.face(*row, 6, 0));
    run(Command::SelectPath);
    EXPECT_EQ(selection.selectedFaces().count, 5);
    EXPECT_EQ(selection.selectedFaces().last(), band.face(*row, 6, 0));
}

TEST_F(SelectionPaths, PathsNeedComponentsOfOneObject)
{
    run(Command::SelectPath);
    EXPECT_EQ(lastMessage(), "You must select vertices, edges, or faces to select a path");
    Shape* cube = addShape([](Shape& s) { mesh_fixtures::buildCube(s); });
    selection.setSelectionMode(kVertexMode);
    // Two vertices are enough in number but lie on two objects, so the path is refused and both
    // stay selected.
    select({ band.vertex(*row, 0, 0), cube->vertices[0] });
    run(Command::SelectPath);
    EXPECT_EQ(lastMessage(), "Two or more vertices from exactly one object must be selected to select vertex path");
    EXPECT_EQ(selection.selectedVertices().count, 2);

    // A hovered face on another object cannot end the path.
    selection.setSelectionMode(kFaceMode);
    select({ band.face(*row, 0, 0) });
    selection.hover().set(cube, cube->faces[0]);
    run(Command::SelectPath);
    EXPECT_EQ(lastMessage(), "Two or more faces from exactly one object must be selected to select face path");
    // The test picked one face, yet two are selected after the refusal: the hovered face has
    // joined the selection even though no path was made.
    EXPECT_EQ(selection.selectedFaces().count, 2);
}

// Three triangles on one edge, listed so that the first other face of the
// edge is not the one the search came from.
TEST_F(SelectionPaths, AFacePathAcrossAnEdgeOfThreeFacesStepsBackTheWayItCame)
{
    Shape* fin = addShape([](Shape& s) {
        // Vertices are numbered in the order listed, and the faces below refer to them by that
        // number.
        for (const auto& p : { Point3D(0, 0, 0), Point3D(1, 0, 0), Point3D(0.5f, 1, 0), Point3D(0.5f, -1, 0),
                 Point3D(0.5f, 0, 1), Point3D(1.5f, 1, 0) })
            mesh_fixtures::addVertex(s, p.x, p.y, p.z);
        mesh_fixtures::addFace(s, { 0, 1, 2 }); // reached across the shared edge
        mesh_fixtures::addFace(s, { 1, 0, 3 });
        mesh_fixtures::addFace(s, { 0, 1, 4 }); // the start
        mesh_fixtures::addFace(s, { 2, 1, 5 }); // the target
        s.buildEdgesFromFaces();
    });
    selection.setSelectionMode(kFaceMode);
    select({ fin->faces[2] });
    select({ fin->faces[3] });
    run(Command::SelectPath);
    // The target is reached from face 0 over edge 1-2, and face 0 from the start over edge 0-1.
    // Face 1 also lies on edge 0-1 and comes before face 2, so stepping back to the first other
    // face would lead to face 1 and miss the start.
    EXPECT_EQ(
        asVector(selection.selectedFaces()), (std::vector<Face*> { fin->faces[2], fin->faces[0], fin->faces[3] }));
}

TEST_F(SelectionPaths, OneFaceLoopsOverItsPieceAndEdgesLoopAlongTheMesh)
{
    Shape* cube = addShape([](Shape& s) { mesh_fixtures::buildCube(s); });
    selection.setSelectionMode(kFaceMode);
    select({ cube->faces[0] });
    run(Command::SelectLoop);
    // One face spreads to all six faces of its cube, while the band is a separate piece and stays
    // unselected.
    EXPECT_EQ(selection.selectedFaces().count, 6);
    EXPECT_FALSE(band.face(*row, 0, 0)->isSelected());

    // Nothing selected: the hovered edge stands in.
    selection.setSelectionMode(kEdgeMode);
    run(Command::SelectLoop);
    EXPECT_EQ(lastMessage(), "You must select at least one edge or two faces to select a loop");
    // The hover is set after the mode switch, because a switch forgets the hovered element. The
    // loop then runs along one long side, which has 30 edges.
    selection.hover().set(row, band.rowEdge(*row, 4, 0));
    run(Command::SelectLoop);
    EXPECT_EQ(selection.selectedEdges().count, 30);

    selection.clearSelection();
    // The hover has to go as well as the selection, or the hovered edge would stand in and the
    // ring would not be refused.
    selection.hover().clear();
    run(Command::SelectRing);
    EXPECT_EQ(lastMessage(), "You must select at least one edge or two faces to select a ring");
    // A ring steps from one crossing edge to the next over each face, so 30 faces give 31 edges.
    select({ band.columnEdge(*row, 3, 0) });
    run(Command::SelectRing);
    EXPECT_EQ(selection.selectedEdges().count, 31);
}

TEST_F(SelectionPaths, RingWithFacesSelectsTheFaceLoop)
{
    selection.setSelectionMode(kFaceMode);
    select({ band.face(*row, 3, 0) });
    select({ band.face(*row, 8, 0) });
    run(Command::SelectRing);
    // Columns 3 to 8 inclusive make six faces, so two faces bound the loop and the rest of the
    // strip stays out.
    EXPECT_EQ(selection.selectedFaces().count, 6);
}
