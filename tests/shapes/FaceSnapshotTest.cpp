// Packed copies of base faces: a snapshot that follows an edit holds what
// one taken afresh holds, and its comparisons see every change the patch
// of the levels must follow.
#include "shapes/FaceSnapshot.h"

#include "core/Face.h"
#include "core/InnerShape.h"
#include "scene/Material.h"
#include "support/MeshFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace mesh_fixtures;

namespace {

// Entry by entry: the face, its loops and its texture as the faces stand.
void expectHolds(const FaceSnapshot& snapshot, const Array<Face*>& faces)
{
    // The check must stop the helper here, since the loop indexes the snapshot by the list's
    // positions. It leaves only this helper; the calling test goes on.
    ASSERT_EQ(snapshot.count(), faces.count);
    for (int f = 0; f < faces.count; ++f) {
        EXPECT_EQ(snapshot.face(f), faces[f]) << f;
        EXPECT_TRUE(snapshot.sameLoops(f, *faces[f])) << f;
        EXPECT_TRUE(snapshot.sameTexture(f, *faces[f])) << f;
        EXPECT_EQ(snapshot.hadHoles(f), !faces[f]->holes.isEmpty()) << f;
    }
}

// Sets each face's index to its place in the list. droppedEntries looks up entries by that index,
// so this must run after an edit and before the dropped entries are worked out.
void renumber(const Array<Face*>& faces)
{
    for (int f = 0; f < faces.count; ++f)
        faces[f]->index = f;
}

// One edit of the list, with what the snapshot needs to follow it. The answered entries run
// parallel to the edited list, so each face added, left out or moved needs the same done to its
// entry. A new face is marked by its -1 and need not be among the faces to copy again, though it
// may be.
struct FollowCase {
    const char* name;
    // Edits the list of faces; answers per face its former entry (-1 for
    // a new face) and fills the faces to copy again.
    std::function<Array<int>(InnerShape&, Array<Face*>&, Array<Face*>&)> edit;
};

Array<int> keptEntries(int count)
{
    Array<int> entries;
    for (int f = 0; f < count; ++f)
        entries.append(f);
    return entries;
}

// The entries no face keeps as they stand, as the patch lists them: those
// no face names and those of recopied faces.
Array<int> droppedEntries(const Array<int>& entries, const Array<Face*>& recopied, int entryCount)
{
    // One flag per former entry: set while a face keeps the entry, cleared again if that face is
    // to be recopied.
    Array<char> named;
    named.resize(entryCount);
    std::fill_n(named.items, named.count, char(0));
    for (int k : entries)
        if (k >= 0)
            named[k] = 1;
    // A recopied face still names its entry, but the content is out of date, so the entry counts
    // as dropped. New faces have no entry, and -1 must not be used as an index. With faces 3, 4
    // and 7 removed and face 1 reshaped, the result is 1, 3, 4, 7.
    for (const Face* face : recopied)
        if (entries[face->index] >= 0)
            named[entries[face->index]] = 0;
    Array<int> dropped;
    for (int k = 0; k < entryCount; ++k)
        if (!named[k])
            dropped.append(k);
    return dropped;
}

TEST(FaceSnapshot, FollowingAnEditHoldsWhatATakeHolds)
{
    const FollowCase cases[] = {
        { "faces removed",
            [](InnerShape&, Array<Face*>& faces, Array<Face*>&) {
                Array<int> entries;
                Array<Face*> left;
                // Faces behind a gap move up but keep naming their former entry: without 2 and 5
                // the entries run 0, 1, 3, 4, 6, 7 and so on.
                for (int f = 0; f < faces.count; ++f) {
                    if (f == 2 || f == 5)
                        continue;
                    left.append(faces[f]);
                    entries.append(f);
                }
                faces = left;
                return entries;
            } },
        { "faces removed and one appended, one before the removed reshaped",
            [](InnerShape& mesh, Array<Face*>& faces, Array<Face*>& recopied) {
                Array<int> entries;
                Array<Face*> left;
                for (int f = 0; f < faces.count; ++f) {
                    if (f == 3 || f == 4 || f == 7)
                        continue;
                    left.append(faces[f]);
                    entries.append(f);
                }
                // The list is still the former one here, so 1 is a former position. No face before
                // it goes, so it is the new position too: the content changes while the place
                // stays.
                faces[1]->corners[0].vertex = mesh.vertices[15];
                recopied.append(faces[1]);
                Face* made = ObjectPool<Face>::create(mesh.vertices[0], mesh.vertices[1], mesh.vertices[5]);
                mesh.addFace(made);
                left.append(made);
                recopied.append(made);
                entries.append(-1);
                faces = left;
                return entries;
            } },
        { "faces appended, one reshaped",
            [](InnerShape& mesh, Array<Face*>& faces, Array<Face*>& recopied) {
                // Taken before the list grows, so it covers just the former faces; each appended
                // face adds its own -1 below.
                Array<int> entries = keptEntries(faces.count);
                faces[4]->corners[0].vertex = mesh.vertices[15];
                recopied.append(faces[4]);
                for (int k = 0; k < 3; ++k) {
                    Face* made = ObjectPool<Face>::create(mesh.vertices[k], mesh.vertices[k + 1], mesh.vertices[k + 5]);
                    mesh.addFace(made);
                    faces.append(made);
                    entries.append(-1);
                }
                return entries;
            } },
        { "a face retextured, one given a hole",
            [](InnerShape& mesh, Array<Face*>& faces, Array<Face*>& recopied) {
                // A texture coordinate alone leaves the loops as they were, yet the face must be
                // copied again for its texture to match.
                faces[1]->corners[2].u = 0.5f;
                recopied.append(faces[1]);
                Array<Vertex*> loop;
                for (int v : { 5, 6, 10 })
                    loop.append(mesh.vertices[v]);
                faces[7]->holes.append(Face(loop));
                recopied.append(faces[7]);
                return keptEntries(faces.count);
            } },
        { "faces put back among those that stayed, one reshaped",
            [](InnerShape& mesh, Array<Face*>& faces, Array<Face*>& recopied) {
                Array<int> entries;
                Array<Face*> back;
                for (int f = 0; f < faces.count; ++f) {
                    // The new face goes in ahead of face f, which pushes the later ones back. The
                    // entries run 0, 1, -1, 2, 3, 4, 5, -1, 6, 7 and so on.
                    if (f == 2 || f == 6) {
                        Face* made
                            = ObjectPool<Face>::create(mesh.vertices[f], mesh.vertices[f + 1], mesh.vertices[f + 5]);
                        mesh.addFace(made);
                        back.append(made);
                        entries.append(-1);
                    }
                    back.append(faces[f]);
                    entries.append(f);
                }
                // Former face 4 ends up at position 5, behind the first face put in. Its renewed
                // index 5 leads to entry 4, which is the one dropped.
                faces[4]->corners[0].vertex = mesh.vertices[15];
                recopied.append(faces[4]);
                faces = back;
                return entries;
            } },
        { "faces listed in another order",
            [](InnerShape&, Array<Face*>& faces, Array<Face*>&) {
                Array<int> entries = keptEntries(faces.count);
                // Face and entry are swapped together, giving entries 3, 1, 2, 0 and so on.
                // Nothing is recopied or dropped, so the snapshot has to match through reordering
                // alone.
                std::swap(faces[0], faces[3]);
                std::swap(entries[0], entries[3]);
                return entries;
            } },
    };
    for (const FollowCase& test : cases) {
        SCOPED_TRACE(test.name);
        InnerShape mesh;
        buildGrid(mesh, 3);
        Array<Face*> faces = mesh.faces;
        FaceSnapshot snapshot;
        snapshot.take(faces);
        expectHolds(snapshot, faces);
        Array<Face*> recopied;
        const Array<int> entries = test.edit(mesh, faces, recopied);
        renumber(faces);
        // The snapshot's count is read before it follows, so the dropped entries are worked out
        // over the former entries and not over the new list.
        snapshot.follow(faces, entries, recopied, droppedEntries(entries, recopied, snapshot.count()));
        expectHolds(snapshot, faces);
        for (Face* face : faces)
            face->holes.clear();
    }
}

Material& otherMaterial()
{
    // Static, so the pointer a face is given stays valid beyond the call.
    static Material other;
    return other;
}

// A face holds the same loops while every corner keeps its vertex and edge
// and its holes stay; its texture while its material and its outer loop's
// coordinates stay.
TEST(FaceSnapshot, ComparisonsSeeEveryChange)
{
    struct Change {
        const char* name;
        std::function<void(InnerShape&, Face&)> apply;
        bool sameLoops;
        bool sameTexture;
    };
    const Change changes[] = {
        { "nothing", [](InnerShape&, Face&) {}, true, true },
        { "a corner's vertex", [](InnerShape& mesh, Face& face) { face.corners[1].vertex = mesh.vertices[0]; }, false,
            true },
        { "a corner's edge", [](InnerShape& mesh, Face& face) { face.corners[3].edge = mesh.edges[0]; }, false, true },
        { "a corner's w", [](InnerShape&, Face& face) { face.corners[0].w = 1; }, true, false },
        { "the material", [](InnerShape&, Face& face) { face.material = &otherMaterial(); }, true, false },
        { "a hole", [](InnerShape& mesh, Face& face) { face.holes.append(Face(mesh.vertices)); }, false, true },
        { "a corner more", [](InnerShape& mesh, Face& face) { face.addVertex(mesh.vertices[0]); }, false, false },
    };
    // Mesh and snapshot are built afresh for each change, so that no change adds to the one
    // before.
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        InnerShape mesh;
        buildGrid(mesh, 2);
        Face& face = *mesh.faces[3];
        Material* const material = face.material;
        FaceSnapshot snapshot;
        snapshot.take(mesh.faces);
        change.apply(mesh, face);
        EXPECT_EQ(snapshot.sameLoops(3, face), change.sameLoops);
        EXPECT_EQ(snapshot.sameTexture(3, face), change.sameTexture);
        // A change to face 3 must not make an untouched neighbour in the same snapshot look
        // different.
        EXPECT_TRUE(snapshot.sameLoops(0, *mesh.faces[0]));
        face.holes.clear();
        face.material = material;
    }
}

// Hole loops are compared loop by loop: the same corners split otherwise
// between the holes are another face.
TEST(FaceSnapshot, HolesAreComparedLoopByLoop)
{
    InnerShape mesh;
    buildGrid(mesh, 2);
    Face& face = *mesh.faces[0];
    auto loopOf = [&mesh](std::initializer_list<int> corners) {
        Array<Vertex*> loop;
        for (int v : corners)
            loop.append(mesh.vertices[v]);
        return Face(loop);
    };
    face.holes.append(loopOf({ 4, 5, 7 }));
    face.holes.append(loopOf({ 8, 6, 3 }));
    FaceSnapshot snapshot;
    snapshot.take(mesh.faces);
    EXPECT_TRUE(snapshot.sameLoops(0, face));
    EXPECT_TRUE(snapshot.hadHoles(0));
    face.holes.clear();
    // Read in a row, the corners are still 4, 5, 7, 8, 6, 3, in two holes as before. Only the
    // split differs, 2 + 4 where it was 3 + 3, so comparing the joined corners or the number of
    // holes would miss it.
    face.holes.append(loopOf({ 4, 5 }));
    face.holes.append(loopOf({ 7, 8, 6, 3 }));
    EXPECT_FALSE(snapshot.sameLoops(0, face));
    face.holes.clear();
}

} // namespace
