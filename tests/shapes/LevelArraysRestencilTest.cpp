// The rows a patch writes for an edited region against those of levels
// built afresh: the same terms in the same order, weights to the bit, by
// every rule (smooth, dart, crease, corner, border) and on every level.
#include "shapes/LevelSurface.h"
#include "shapes/Shape.h"
#include "support/LevelRebuildMatch.h"
#include "support/LocalEdits.h"
#include "support/MeshFixtures.h"
#include "support/ShapeLevelsAccess.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>

using namespace mesh_fixtures;
using namespace local_edits;

namespace {

// An open box refined once, taken as a base mesh: valence 3 and 4 inside,
// a border rim. The first face's sides are creased and one edge more at its
// first corner makes that corner fixed; the creased edge ending at the
// face's second corner alone ends in a dart.
std::unique_ptr<Shape> markedBox()
{
    Shape box;
    buildOpenBox(box);
    box.setLevel(1);
    auto shape = std::make_unique<Shape>(LevelSurface(levelsOf(box), 1).mesh());
    Face* first = shape->faces[0];
    for (const FaceCorner& corner : first->corners)
        corner.edge->setFlag(kCrease);
    const Vertex* fixed = first->corners[0].vertex;
    for (Edge* edge : shape->edges) {
        if ((edge->vertex1 == fixed || edge->vertex2 == fixed) && !edge->hasFlag(kCrease)) {
            edge->setFlag(kCrease);
            break;
        }
    }
    return shape;
}

void removeFace(Shape& shape, Face* face)
{
    for (const FaceCorner& corner : face->corners)
        corner.edge->faces.removeFirst(face);
    shape.faces.removeFirst(face);
    face->recycle();
}

void reverseFacesAt(Shape& shape, std::initializer_list<int> positions)
{
    Array<Face*> list;
    for (int i : positions)
        list.append(shape.faces[i]);
    shape.reverseFaces(list);
}

// An edit that names its faces by position: each runs the edit protocol.
void editTopology(Shape& shape, const std::function<void(Shape&)>& edit)
{
    shape.markChanged();
    edit(shape);
    shape.updateLevels();
    shape.renewNormals();
}

} // namespace

TEST(LevelArraysRestencil, PatchedRowsAreARebuildsTermForTerm)
{
    struct Case {
        const char* name;
        std::function<void(Shape&)> edit;
    };
    const Case cases[] = {
        { "reversed creased face", [](Shape& shape) { reverseFacesAt(shape, { 0 }); } },
        { "reversed faces at the rim",
            [](Shape& shape) {
                reverseFacesAt(shape, { 7, 12 });
            } },
        { "turned corners of the creased face",
            [](Shape& shape) { editTopology(shape, [](Shape& s) { turnCorners(s.faces[0]); }); } },
        { "extruded face beside the creases",
            [](Shape& shape) { editTopology(shape, [](Shape& s) { extrudeFace(s, s.faces[1], 0.3f); }); } },
        { "split creased edge",
            [](Shape& shape) { editTopology(shape, [](Shape& s) { splitEdge(s, s.faces[0]->corners[1].edge); }); } },
        { "replaced face",
            [](Shape& shape) { editTopology(shape, [](Shape& s) { replaceFaceObject(s, s.faces[5]); }); } },
        { "deleted face beside the fixed corner",
            [](Shape& shape) { editTopology(shape, [](Shape& s) { removeFace(s, s.faces[1]); }); } },
    };
    for (const Case& c : cases) {
        for (int level = 1; level <= 3; ++level) {
            SCOPED_TRACE(std::string(c.name) + " on level " + std::to_string(level));
            std::unique_ptr<Shape> shape = markedBox();
            shape->setLevel(level);
            c.edit(*shape);
            ASSERT_EQ(shape->topLevel(), level);
            EXPECT_FALSE(levelsOf(*shape).slotsInCreationOrder());
            EXPECT_EQ(level_rebuild_match::rowsUnlikeARebuild(*shape), "");
        }
    }
}
