// A creased cube shown at a subdivision level, saved and read back: the
// level it opens at, and its levels against a rebuild of the read base.
#pragma once

#include "support/LevelRebuildMatch.h"
#include "support/MeshFixtures.h"

namespace level_rebuild_match {

// A pooled cube with three creased edges, its levels built up to top and
// shown at shown; with displaced, every level vertex holds its own vector.
inline Shape* creasedCubeShowing(int shown, int top, bool displaced)
{
    Shape* cube = ObjectPool<Shape>::create();
    mesh_fixtures::buildCube(*cube);
    for (int i : { 0, 3, 7 })
        cube->edges[i]->setFlag(kCrease);
    cube->setLevel(top);
    if (displaced) {
        displaceEveryLevelVertex(*cube);
        // Positions as the vectors place them, before a step down reads them.
        cube->renewPositionsAndNormals();
    }
    cube->setLevel(shown);
    cube->renewPositionsAndNormals();
    return cube;
}

// A creased cube shown at one level of those built, displaced or not,
// and the level a file gives it back at.
struct ShownLevelCase {
    int shown, top;
    bool displaced;
    int opensAt;
};

// That the cube of c, given to add, comes back from reopen (which saves,
// empties the scene and answers the only shape read, or null) at c.opensAt,
// its levels a rebuild of the read base, showing at the saved level what
// they showed.
template <class Add, class Reopen> void expectShownLevelComesBack(const ShownLevelCase& c, Add add, Reopen reopen)
{
    SCOPED_TRACE(testing::Message() << "shown " << c.shown << " of " << c.top << (c.displaced ? " displaced" : ""));
    Shape* saved = creasedCubeShowing(c.shown, c.top, c.displaced);
    add(saved);
    const std::vector<Point3D> shown = childCorners(*saved, c.shown);
    Shape* read = reopen();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->currentLevel(), c.opensAt);
    read->setLevel(c.shown);
    const std::vector<Point3D> reshown = childCorners(*read, c.shown);
    EXPECT_EQ(reshown.size(), shown.size());
    EXPECT_EQ(distanceOf(reshown, shown).ulps, 0);
    Distance apart;
    EXPECT_EQ(unlikeARebuild(*read, apart), "");
}

} // namespace level_rebuild_match
