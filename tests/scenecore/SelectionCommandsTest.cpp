// The commands that change the selection as a whole, run by id.
#include "prefs/SettingsGroupIds.h"
#include "scene/Material.h"
#include "scenecore/CommandIds.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "support/MeshFixtures.h"
#include "support/SelectionScene.h"

#include <algorithm>
#include <cmath>

using quad_bands::Band;

namespace {

// Five quads round a pole of valence five: the pole, five spokes (valence
// three) and five rim vertices between them (valence two). A sixth quad on
// the rim gives spoke 1 a fourth edge and rim vertex 2 a third, so one
// vertex sits exactly at four edges.
void buildPole(InnerShape& mesh)
{
    // The pole has to be vertex 0, because the faces below refer to it by index.
    mesh_fixtures::addVertex(mesh, 0, 0, 0);
    for (int i = 0; i < 10; ++i) {
        // Ten steps of 36 degrees. Even steps have radius 1 and become the spokes, vertices 1, 3,
        // 5, 7 and 9; odd steps have radius 1.4 and become the rim vertices 2 to 10.
        const float angle = 3.14159265f * float(i) / 5.0f;
        const float radius = i % 2 == 0 ? 1.0f : 1.4f;
        mesh_fixtures::addVertex(mesh, radius * std::cos(angle), radius * std::sin(angle), 0);
    }
    // Each quad runs from the pole to a spoke, the rim vertex after it and the next spoke. The
    // remainder closes the ring: for i = 4 the corners are 0, 9, 10 and 1.
    for (int i = 0; i < 5; ++i)
        mesh_fixtures::addFace(mesh, { 0, 1 + 2 * i, 2 + 2 * i, 1 + (2 * i + 2) % 10 });
    mesh_fixtures::addVertex(mesh, 2, 0, 0);
    mesh_fixtures::addVertex(mesh, 1.9f, 1.2f, 0);
    // Runs along the shared edge from 2 to 1, against the first quad's 1 to 2, so that both faces
    // are wound the same way.
    mesh_fixtures::addFace(mesh, { 2, 1, 11, 12 });
    // Comes after the last face, since the edges and their face counts are derived from the faces
    // present.
    mesh.buildEdgesFromFaces();
    mesh.renewNormals();
}

// Two quads that share nothing.
void buildTwoPieces(InnerShape& mesh)
{
    // The first pass makes vertices 0 to 3 and the second 4 to 7, five units away. No index is
    // shared, so no edge joins the two quads.
    for (float x : { 0.0f, 5.0f }) {
        mesh_fixtures::addVertex(mesh, x, 0, 0);
        mesh_fixtures::addVertex(mesh, x + 1, 0, 0);
        mesh_fixtures::addVertex(mesh, x + 1, 1, 0);
        mesh_fixtures::addVertex(mesh, x, 1, 0);
    }
    mesh_fixtures::addFace(mesh, { 0, 1, 2, 3 });
    mesh_fixtures::addFace(mesh, { 4, 5, 6, 7 });
    mesh.buildEdgesFromFaces();
}

class SelectionCommands : public SelectionScene {
protected:
    // Filled by addBand in the initialiser of the next member, so it must stay declared before it.
    Band band;
    Shape* grid = addBand(4, 4, band);

    // Writes through the addresses that the preferences hand out, without any command or dialog.
    // The command reads the values when it runs, so this has to be called first.
    void setSpecial(int type, int n)
    {
        SceneApplicationManager& application = controller.applicationManager();
        *application.preferences().prefIntAddress(SettingsGroup::SelectSpecialOptions, "Type") = type;
        *application.preferences().prefIntAddress(SettingsGroup::SelectSpecialOptions, "") = n;
    }
};

} // namespace

TEST_F(SelectionCommands, SelectAllTakesEveryVisibleObjectOrEveryElementOfTheMode)
{
    Shape* hidden = addShape([](Shape& s) { mesh_fixtures::buildCube(s); });
    hidden->setFlag(kHidden);
    run(Command::SelectAll);
    EXPECT_EQ(asVector(selection.selectedObjects()), std::vector<Shape*> { grid });

    selection.setSelectionMode(kFaceMode);
    run(Command::SelectAll);
    // The grid of 4 by 4 gives 16 faces; the six of the hidden cube would make it 22.
    EXPECT_EQ(selection.selectedFaces().count, 16);

    // In multi mode the command selects no elements, and the 16 faces from before are no longer
    // selected either.
    selection.setSelectionMode(kMultiMode);
    run(Command::SelectAll);
    EXPECT_TRUE(selection.selectedFaces().isEmpty());
    EXPECT_TRUE(selection.selectedEdges().isEmpty());
    EXPECT_TRUE(selection.selectedVertices().isEmpty());
}

TEST_F(SelectionCommands, InvertFlipsTheElementsOfTheModeAndNeedsASelection)
{
    selection.setSelectionMode(kFaceMode);
    // An empty selection is refused with a message and not inverted into everything.
    run(Command::InvertSelection);
    EXPECT_EQ(lastMessage(), "Nothing is selected");
    EXPECT_TRUE(selection.selectedFaces().isEmpty());

    // Of the 16 faces one is locked and one was selected, which leaves 14 for the inverted
    // selection.
    band.face(*grid, 0, 0)->setFlag(kLocked);
    select({ band.face(*grid, 1, 0) });
    run(Command::InvertSelection);
    // The locked face is left out, the one selected before is dropped.
    EXPECT_EQ(selection.selectedFaces().count, 14);
    EXPECT_FALSE(band.face(*grid, 1, 0)->isSelected());
    EXPECT_FALSE(band.face(*grid, 0, 0)->isSelected());
}

TEST_F(SelectionCommands, DeselectInactiveKeepsOnlyObjectsHoldingSelectedElements)
{
    Shape* idle = addShape([](Shape& s) { mesh_fixtures::buildCube(s); });
    selection.setSelectionMode(kFaceMode);
    // In face mode both shapes count as selected objects, although no element of either has been
    // picked yet.
    EXPECT_EQ(selection.selectedObjects().count, 2);
    select({ band.face(*grid, 2, 2) });
    run(Command::DeselectInactive);
    EXPECT_EQ(asVector(selection.selectedObjects()), std::vector<Shape*> { grid });
    EXPECT_FALSE(idle->isSelected());
    // With nothing active, object mode returns.
    selection.clearSelection();
    run(Command::DeselectInactive);
    EXPECT_EQ(selection.selectionMode(), kObjectMode);
}

TEST_F(SelectionCommands, TheCornersOfAQuadConvertToItsEdgesAndTheseToTheQuad)
{
    selection.setSelectionMode(kVertexMode);
    Face* quad = band.face(*grid, 1, 2);
    // The corners of the face in column 1, row 2. Other edges leave these vertices too, but only
    // the four sides have both ends selected, and only those are taken.
    select({ band.vertex(*grid, 1, 2), band.vertex(*grid, 2, 2), band.vertex(*grid, 2, 3), band.vertex(*grid, 1, 3) });
    run(Command::ConvertToEdges);
    EXPECT_EQ(selection.selectionMode(), kEdgeMode);
    std::vector<Edge*> sides;
    for (const FaceCorner& corner : quad->corners)
        sides.push_back(corner.edge);
    std::vector<Edge*> edges = asVector(selection.selectedEdges());
    // Both lists are sorted by address because only the set of edges matters, not the order in
    // which they were found.
    std::sort(edges.begin(), edges.end());
    std::sort(sides.begin(), sides.end());
    EXPECT_EQ(edges, sides);
    // Converting to edges leaves the vertices in their own list, whereas the later conversions
    // empty the list they started from.
    EXPECT_TRUE(selection.selectedVertices().count == 4);

    run(Command::ConvertToFaces);
    EXPECT_EQ(selection.selectionMode(), kFaceMode);
    EXPECT_EQ(asVector(selection.selectedFaces()), std::vector<Face*> { quad });
    EXPECT_TRUE(selection.selectedEdges().isEmpty());

    // Back to the corners, and Undo Selection brings the face back.
    run(Command::ConvertToVertices);
    EXPECT_EQ(selection.selectionMode(), kVertexMode);
    EXPECT_EQ(selection.selectedVertices().count, 4);
    EXPECT_TRUE(selection.selectedFaces().isEmpty());
    // One step back restores the mode together with the selected elements.
    run(Command::UndoSelection);
    EXPECT_EQ(selection.selectionMode(), kFaceMode);
    EXPECT_EQ(asVector(selection.selectedFaces()), std::vector<Face*> { quad });
}

TEST_F(SelectionCommands, ConvertingFromObjectModeTakesEveryElementOfTheObjects)
{
    run(Command::ConvertToVertices);
    // No object selected: object mode stays in force.
    EXPECT_EQ(selection.selectionMode(), kObjectMode);
    select({ grid });
    run(Command::ConvertToEdges);
    EXPECT_EQ(selection.selectionMode(), kEdgeMode);
    // Compared with the shape's own edge count, so leaving out even a single border edge fails.
    EXPECT_EQ(selection.selectedEdges().count, grid->edges.count);
}

TEST_F(SelectionCommands, EdgesAroundTheOuterLoopOfAFaceWithAHoleConvertToIt)
{
    Shape* framed = addShape([](Shape& s) {
        for (const auto& p : { Point3D(0, 0, 0), Point3D(4, 0, 0), Point3D(4, 4, 0), Point3D(0, 4, 0), Point3D(1, 1, 0),
                 Point3D(3, 1, 0), Point3D(2, 3, 0) })
            mesh_fixtures::addVertex(s, p.x, p.y, p.z);
        Face* outer = mesh_fixtures::addFace(s, { 0, 1, 2, 3 });
        Array<Vertex*> hole;
        // The hole is listed in the opposite direction to the outer loop. It has to be attached
        // before the edges are built, or its sides would have none.
        for (int i : { 4, 6, 5 })
            hole.append(s.vertices[i]);
        outer->holes.append(Face(hole));
        s.buildEdgesFromFaces();
    });
    selection.setSelectionMode(kEdgeMode);
    // Only the four outer sides are selected. The three sides of the hole are not, and the face
    // still counts as enclosed.
    Array<Geometry*> outline;
    for (const FaceCorner& corner : framed->faces[0]->corners)
        outline.append(corner.edge);
    selection.selectElements(outline);
    run(Command::ConvertToFaces);
    EXPECT_EQ(asVector(selection.selectedFaces()), std::vector<Face*> { framed->faces[0] });
    // Back to edges: the hole's sides come too.
    run(Command::ConvertToEdges);
    // Four outer sides and three of the hole.
    EXPECT_EQ(selection.selectedEdges().count, 7);
}

TEST_F(SelectionCommands, GrowAddsOneRingOfNeighboursInEachMode)
{
    selection.setSelectionMode(kFaceMode);
    select({ band.face(*grid, 1, 1) });
    run(Command::GrowSelection);
    // The face and the four that share a side with it; taking in those that touch only at a corner
    // would give 9.
    EXPECT_EQ(selection.selectedFaces().count, 5);

    selection.setSelectionMode(kEdgeMode);
    select({ band.rowEdge(*grid, 0, 0) });
    run(Command::GrowSelection);
    // The edge, the next one along the border and the two sides up from its ends.
    EXPECT_EQ(selection.selectedEdges().count, 4);

    selection.setSelectionMode(kVertexMode);
    select({ band.vertex(*grid, 2, 2) });
    run(Command::GrowSelection);
    // The vertex and the four at the other ends of its edges.
    EXPECT_EQ(selection.selectedVertices().count, 5);
}

TEST_F(SelectionCommands, GrowWithoutFacesTakesTheHoveredFaceElseEveryFace)
{
    selection.setSelectionMode(kFaceMode);
    // The hovered face alone is taken; it is not grown by a ring in the same run.
    selection.hover().set(grid, band.face(*grid, 3, 3));
    run(Command::GrowSelection);
    EXPECT_EQ(asVector(selection.selectedFaces()), std::vector<Face*> { band.face(*grid, 3, 3) });
    selection.clearSelection();
    // With the hovered face still set, the next run would pick it again and not fall back to all
    // 16.
    selection.hover().clear();
    run(Command::GrowSelection);
    EXPECT_EQ(selection.selectedFaces().count, 16);
}

TEST_F(SelectionCommands, ShrinkDropsTheBorderOfTheSelection)
{
    selection.setSelectionMode(kFaceMode);
    run(Command::ShrinkSelection);
    EXPECT_EQ(lastMessage(), "Nothing is selected");

    // A single face is all border, yet it stays: shrinking does not reduce this selection to
    // nothing.
    select({ band.face(*grid, 1, 1) });
    run(Command::ShrinkSelection);
    EXPECT_EQ(selection.selectedFaces().count, 1);

    // Growing gives five faces. The four outer ones lie on the border of the selection and are
    // dropped again, so the pair of commands returns to the start.
    run(Command::GrowSelection);
    run(Command::ShrinkSelection);
    EXPECT_EQ(asVector(selection.selectedFaces()), std::vector<Face*> { band.face(*grid, 1, 1) });

    selection.setSelectionMode(kVertexMode);
    select({ band.vertex(*grid, 2, 2) });
    run(Command::GrowSelection);
    run(Command::ShrinkSelection);
    EXPECT_EQ(asVector(selection.selectedVertices()), std::vector<Vertex*> { band.vertex(*grid, 2, 2) });
}

TEST_F(SelectionCommands, ShrinkOfWholeMeshesKeepsClosedOnesAndTrimsTheBorderOfOpenOnes)
{
    Shape* cube = addShape([](Shape& s) { mesh_fixtures::buildCube(s); });
    Shape* box = addShape([](Shape& s) { mesh_fixtures::buildOpenBox(s); });
    // A closed cube has no border, so all 6 faces stay. The open box loses the four walls that
    // meet the opening and keeps 1.
    const struct {
        Shape* shape;
        int kept;
    } cases[] = { { cube, 6 }, { box, 1 } };
    for (const auto& c : cases) {
        // Object mode has to be set again in each pass, because only from there does the
        // conversion take every face of the selected shape.
        selection.setSelectionMode(kObjectMode);
        selection.replaceSelection(listOfGeometry({ c.shape }));
        run(Command::ConvertToFaces);
        run(Command::ShrinkSelection);
        EXPECT_EQ(selection.selectedFaces().count, c.kept);
    }
}

TEST_F(SelectionCommands, ExpandTakesTheWholePieceOfTheSelection)
{
    Shape* pieces = addShape(buildTwoPieces);
    // Runs with nothing selected in object mode; all that is asked is that it returns normally.
    run(Command::ExpandSelection);
    selection.setSelectionMode(kVertexMode);
    // Both quads belong to one shape, so this shows that expanding follows connected elements and
    // stops short of the rest of the shape.
    select({ pieces->vertices[0] });
    run(Command::ExpandSelection);
    EXPECT_EQ(selection.selectedVertices().count, 4);
    EXPECT_FALSE(pieces->vertices[4]->isSelected());

    selection.setSelectionMode(kFaceMode);
    select({ band.face(*grid, 0, 0) });
    run(Command::ExpandSelection);
    EXPECT_EQ(selection.selectedFaces().count, 16);
}

TEST_F(SelectionCommands, SpecialGeometryChoosesByCountAndSwitchesMode)
{
    Shape* pole = addShape(buildPole);
    // Limits the search to this shape. The grid would otherwise add its 16 quads to the faces with
    // four sides.
    selection.replaceSelection(listOfGeometry({ pole }));
    // The 12 edges with fewer than two faces: the five quads have ten outer edges, the sixth
    // covers one of them and brings three new ones, so 10 - 1 + 3.
    const struct {
        int type;
        int n;
        int mode;
        int found;
    } cases[] = {
        { 7, 4, kVertexMode, 1 }, // "Vertices with edges >" 4: the pole, not the four-edge spoke
        { 7, 3, kVertexMode, 2 }, // the pole and the four-edge spoke
        { 4, 4, kVertexMode, 1 }, // "Vertices with edges =" 4: that spoke
        { 4, 3, kVertexMode, 5 }, // the other four spokes and rim vertex 2
        { 0, 4, kFaceMode, 6 }, // "Faces with sides =" 4
        { 10, 2, kEdgeMode, 12 }, // "Edges with faces <" 2: the rim
    };
    // Each pass starts in the mode that the last one left behind, so the command must switch by
    // itself and keep to the same shape.
    for (const auto& c : cases) {
        setSpecial(c.type, c.n);
        run(Command::SelectSpecialGeometry);
        EXPECT_EQ(selection.selectionMode(), c.mode) << c.type;
        const int found = c.mode == kVertexMode ? selection.selectedVertices().count
            : c.mode == kEdgeMode               ? selection.selectedEdges().count
                                                : selection.selectedFaces().count;
        EXPECT_EQ(found, c.found) << c.type;
    }
    EXPECT_EQ(asVector(selection.activeShapes()), std::vector<Shape*> { pole });
}

TEST_F(SelectionCommands, CreasedEdgesAndSeamsSwitchToEdgeMode)
{
    band.rowEdge(*grid, 0, 1)->setFlag(kCrease);
    band.rowEdge(*grid, 1, 1)->setFlag(kCrease);
    band.columnEdge(*grid, 2, 0)->setFlag(kSeam);
    // Starts in another mode with a face selected, so the exact list expected below shows that the
    // creased edges are all that remains.
    selection.setSelectionMode(kFaceMode);
    select({ band.face(*grid, 3, 3) });
    run(Command::SelectAllCreasedEdges);
    EXPECT_EQ(selection.selectionMode(), kEdgeMode);
    EXPECT_EQ(asVector(selection.selectedEdges()),
        (std::vector<Edge*> { band.rowEdge(*grid, 0, 1), band.rowEdge(*grid, 1, 1) }));
    // In edge mode the seams join the selection.
    run(Command::SelectAllUVSeams);
    // The two creased edges stay selected and the one seam is added to them.
    EXPECT_EQ(selection.selectedEdges().count, 3);
}

TEST_F(SelectionCommands, SameMaterialSelectsEveryFaceWearingTheMaterialsOfTheSelection)
{
    // The faces hold a pointer to this local, and the grid belongs to the fixture, which outlives
    // the test body. The loop at the end puts the default material back before the pointers would
    // dangle.
    Material paint(1, 0, 0, 1);
    for (int column : { 0, 2, 3 })
        band.face(*grid, column, 1)->material = &paint;
    selection.setSelectionMode(kFaceMode);
    run(Command::SelectAllWithSameMaterial);
    EXPECT_EQ(lastMessage(), "You must select at least one face to select all with same material");
    select({ band.face(*grid, 2, 1) });
    run(Command::SelectAllWithSameMaterial);
    EXPECT_EQ(selection.selectedFaces().count, 3);
    // The result is 13 unpainted faces and the 3 painted ones, so the earlier selection still
    // counts when this face is picked.
    select({ band.face(*grid, 0, 0) });
    run(Command::SelectAllWithSameMaterial);
    EXPECT_EQ(selection.selectedFaces().count, 16);
    for (Face* face : grid->faces)
        face->material = defaultMaterial();
}
