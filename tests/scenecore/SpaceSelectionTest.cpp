// The selection of 3-D and UV space: each space keeps its own, and every
// change is mirrored into the other through the UV proxies.
#include "core/Edge.h"
#include "core/Face.h"
#include "scene/PlanarUVs.h"
#include "scene/TextureProxy.h"
#include "support/SelectionScene.h"

#include <set>

namespace {

// Selects elements in 3-D or UV space, switches between the two and checks that the other space
// follows. A TextureProxy stands for a source shape in UV space, and its vertices, edges and faces
// each lead back to the source element they were made from. The selected flag is kept on both
// sides at once, while the plain selection lists hold the elements of the current space.
// switchSpace() swaps those lists, and queries named for a space answer for it whichever one is
// current.
constexpr int k3D = SceneObjectManager::k3DSpace;
constexpr int kUV = SceneObjectManager::kUvSpace;

// A proxy element and the source element it stands for.
struct Paired {
    Geometry* inUV = nullptr;
    Geometry* in3D = nullptr;
};

class TwoSpaces : public SelectionScene {
protected:
    // A row of quads with planar UVs and its proxy, both in the scene.
    TextureProxy* addProxiedBand(int columns, int uvMode = kUvKeep)
    {
        // The order matters: the UVs are assigned before the proxy is created from the source, and
        // the proxy joins the scene once it is built.
        quad_bands::Band band;
        Shape* source = addBand(columns, 1, band);
        assignPlanarUvs(source->faces);
        TextureProxy* proxy = ObjectPool<TextureProxy>::create(source, uvMode, Array<Face*>());
        objects.addShape(proxy);
        return proxy;
    }

    // The i-th proxy element of the mode's kind with its source element.
    static Paired pairAt(const TextureProxy& proxy, int mode, int i)
    {
        // Vertices carry their source themselves, edges are looked up by index and faces are
        // stored as pairs. The cast holds because a proxy's vertices are ProxyVertex objects. A
        // mode other than vertex or edge is taken as faces.
        switch (mode) {
        case kVertexMode:
            return { proxy.vertices[i], static_cast<ProxyVertex*>(proxy.vertices[i])->source };
        case kEdgeMode:
            return { proxy.edges[i], proxy.sourceEdgeOf(i) };
        default:
            return { proxy.facePairs[i].proxy, proxy.facePairs[i].source };
        }
    }

    // Whether the element is on the list of its kind, in the current space.
    bool listed(const Geometry* element) const
    {
        // Generic because the four lists hold different element types. It compares addresses, so a
        // proxy element and its source count as two different elements.
        auto on = [element](const auto& list) {
            for (const Geometry* item : list)
                if (item == element)
                    return true;
            return false;
        };
        return on(selection.selectedVertices()) || on(selection.selectedEdges()) || on(selection.selectedFaces())
            || on(selection.selectedObjects());
    }

    template <class T> static std::set<T*> asSet(const Array<T*>& list)
    {
        // Drops order and repeats. Tests use it where order is not the point, and asVector where
        // it is.
        return std::set<T*>(list.begin(), list.end());
    }
};

class MirroredElements : public TwoSpaces, public ::testing::WithParamInterface<int> { };

// Runs once per element mode. Two pairs are used so that a replaced selection can be told from one
// that was added to.
TEST_P(MirroredElements, FollowTheSelectionBothWays)
{
    const int mode = GetParam();
    TextureProxy* proxy = addProxiedBand(3);
    const Paired first = pairAt(*proxy, mode, 1);
    const Paired second = pairAt(*proxy, mode, 2);
    ASSERT_TRUE(first.in3D && second.in3D);

    // Made in 3-D space, before UV space was ever entered: the first transfer
    // keeps the 3-D selection while it mirrors it.
    ASSERT_EQ(selection.setSelectionMode(mode), mode);
    select({ first.in3D });
    EXPECT_TRUE(first.in3D->isSelected());
    EXPECT_TRUE(listed(first.in3D));
    // The proxy element and its shape are flagged at once, before any switch of space.
    EXPECT_TRUE(first.inUV->isSelected());
    EXPECT_TRUE(proxy->isSelected());

    selection.switchSpace(kUV);
    EXPECT_EQ(selection.currentSpace(), kUV);
    EXPECT_EQ(selection.selectionMode(), mode);
    // After the switch the list holds the proxy element and no longer the source one, though both
    // remain flagged.
    EXPECT_TRUE(listed(first.inUV));
    EXPECT_FALSE(listed(first.in3D));

    // Replacing in UV space has to clear the first source element too, not just flag the second.
    selection.replaceSelection(SelectionScene::listOfGeometry({ second.inUV }));
    EXPECT_TRUE(second.in3D->isSelected());
    EXPECT_FALSE(first.in3D->isSelected());

    selection.switchSpace(k3D);
    EXPECT_TRUE(listed(second.in3D));
    EXPECT_FALSE(listed(second.inUV));
    EXPECT_TRUE(second.inUV->isSelected());
}

INSTANTIATE_TEST_SUITE_P(EachElementMode, MirroredElements, ::testing::Values(kVertexMode, kEdgeMode, kFaceMode));

TEST_F(TwoSpaces, ObjectsFollowBothWaysAndEachSpaceKeepsItsOrder)
{
    TextureProxy* a = addProxiedBand(1);
    TextureProxy* b = addProxiedBand(1);
    // Picked as b then a, the opposite of the order made in UV space below, so the two can be told
    // apart.
    select({ b->source, a->source });
    EXPECT_TRUE(a->isSelected() && b->isSelected());

    selection.switchSpace(kUV);
    EXPECT_EQ(asSet(selection.selectedObjects()), (std::set<Shape*> { a, b }));
    // Replacing leaves a alone, and the select call below then adds b behind it.
    selection.replaceSelection(SelectionScene::listOfGeometry({ a }));
    EXPECT_TRUE(a->source->isSelected());
    EXPECT_FALSE(b->source->isSelected());
    select({ b });

    // Stored order: b was selected after a in UV space.
    selection.switchSpace(k3D);
    // The order a, b comes from UV space and takes the place of the earlier b, a.
    EXPECT_EQ(asVector(selection.selectedObjects()), (std::vector<Shape*> { a->source, b->source }));
    selection.switchSpace(kUV);
    EXPECT_EQ(asVector(selection.selectedObjects()), (std::vector<Shape*> { a, b }));
}

TEST_F(TwoSpaces, WithoutProxiesTheSelectionStaysInItsSpace)
{
    // A plain band without a proxy, so there is nothing to mirror the face into.
    quad_bands::Band band;
    Shape* shape = addBand(2, 1, band);
    selection.setSelectionMode(kFaceMode);
    select({ shape->faces[0] });
    EXPECT_EQ(selection.currentSpace(), k3D);
    EXPECT_EQ(asVector(selection.selectedFaces()), std::vector<Face*> { shape->faces[0] });
}

TEST_F(TwoSpaces, RestoreSkipsWhatWasDeletedMeanwhile)
{
    TextureProxy* kept = addProxiedBand(2);
    TextureProxy* doomed = addProxiedBand(2);
    selection.switchSpace(kUV);
    selection.setSelectionMode(kFaceMode);
    // One face from each proxy, so that one survives the removal and the other does not.
    select({ kept->facePairs[1].proxy, doomed->facePairs[0].proxy });

    // Leaving UV space stores its selection. The proxy is removed while that record still names
    // one of its faces.
    selection.switchSpace(k3D);
    Array<Shape*> removed;
    removed.append(doomed);
    objects.removeShapes(removed, true);

    selection.switchSpace(kUV);
    // The stored list is restored without the removed proxy's face, and the list of objects is
    // left with the kept proxy alone.
    EXPECT_EQ(asVector(selection.selectedFaces()), std::vector<Face*> { kept->facePairs[1].proxy });
    EXPECT_EQ(asVector(selection.selectedObjects()), std::vector<Shape*> { kept });
}

TEST_F(TwoSpaces, ElementsReusedAfterANewSceneAreNotTakenForTheStoredOnes)
{
    addProxiedBand(1);
    // Entering UV space and leaving it again gives both spaces a stored selection before the scene
    // is cleared.
    selection.switchSpace(kUV);
    selection.setSelectionMode(kFaceMode);
    selection.selectAll();
    selection.switchSpace(k3D);
    objects.clearScene();

    // The new band takes the recycled faces of the old band and its proxy
    // from their pool; both spaces still hold records naming them.
    TextureProxy* proxy = addProxiedBand(3);
    Shape* band = proxy->source;
    selection.setSelectionMode(kFaceMode);
    select({ band->faces[2], band->faces[0] });
    // Picked as 2 then 0 but expected as 0 then 2: the list here follows the order of the faces in
    // the shape.
    EXPECT_EQ(asVector(selection.selectedFaces()), (std::vector<Face*> { band->faces[0], band->faces[2] }));
    // The middle face was not picked, so a flag on it could come only from a stale record.
    EXPECT_FALSE(band->faces[1]->isSelected());

    selection.switchSpace(kUV);
    EXPECT_EQ(
        asSet(selection.selectedFaces()), (std::set<Face*> { proxy->facePairs[0].proxy, proxy->facePairs[2].proxy }));
    // Going there and back has to return the same two faces, so the records made by these switches
    // have replaced the old ones.
    selection.switchSpace(k3D);
    EXPECT_EQ(asSet(selection.selectedFaces()), (std::set<Face*> { band->faces[0], band->faces[2] }));
}

TEST_F(TwoSpaces, PullingGivesNewProxiesTheSourcesSelection)
{
    quad_bands::Band band;
    Shape* source = addBand(3, 1, band);
    assignPlanarUvs(source->faces);
    selection.setSelectionMode(kFaceMode);
    // Selected before the proxy exists, so nothing has been mirrored yet.
    select({ source->faces[1] });

    // Added as a command adds proxies: the lists are left alone.
    TextureProxy* proxy = ObjectPool<TextureProxy>::create(source, kUvKeep, Array<Face*>());
    Array<Shape*> added;
    added.append(proxy);
    objects.addShapes(added);
    // Adding the proxy does not pull the selection by itself. That takes the call below.
    EXPECT_FALSE(proxy->facePairs[1].proxy->isSelected());

    // The first transfer, into a UV space never entered: the 3-D selection
    // it mirrors stays as it was.
    selection.pullSelectionFromSources();
    EXPECT_TRUE(proxy->isSelected());
    EXPECT_TRUE(proxy->facePairs[1].proxy->isSelected());
    EXPECT_FALSE(proxy->facePairs[0].proxy->isSelected());
    // The current space is still 3-D, so the list has to hold the source face and not its proxy.
    EXPECT_EQ(asVector(selection.selectedFaces()), std::vector<Face*> { source->faces[1] });
}

// Faces made one by one: each quad its own island, so the inner edge of the
// two-quad row has a proxy edge on each island and its vertices split.
class SelectionInSpaces : public TwoSpaces {
protected:
    // The three initialisers depend on each other from top to bottom, so their order has to stay.
    TextureProxy* proxy = addProxiedBand(2, kUvPerFace);
    Shape* source = proxy->source;
    // Two quads in a row have three vertices per side, so 1 and 4 are the two ends of the edge
    // between them.
    Edge* innerEdge = source->findEdge(source->vertices[1], source->vertices[4]);

    // A source edge between two islands gives two proxy edges, in the order the proxy holds them.
    // The tests rely on that order when they expect the first one.
    Array<Edge*> proxyEdgesOf(const Edge* sourceEdge) const
    {
        Array<Edge*> out;
        for (int i = 0; i < proxy->edges.count; ++i)
            if (proxy->sourceEdgeOf(i) == sourceEdge)
                out.append(proxy->edges[i]);
        return out;
    }
    Array<Vertex*> proxyVerticesOf(const Vertex* sourceVertex) const
    {
        Array<Vertex*> out;
        for (Vertex* vertex : proxy->vertices)
            if (static_cast<ProxyVertex*>(vertex)->source == sourceVertex)
                out.append(vertex);
        return out;
    }
};

TEST_F(SelectionInSpaces, FacesAndTheirCornersInEitherSpace)
{
    // Confirms that the inner edge really was split before the test relies on separate islands.
    ASSERT_EQ(proxyEdgesOf(innerEdge).count, 2);
    selection.setSelectionMode(kFaceMode);
    select({ source->faces[0] });
    Face* proxyFace = proxy->facePairs[0].proxy;
    // The current space is 3-D here, so the proxy face is found through its source. The 3-D query
    // returns the list as it stands.
    EXPECT_EQ(asVector(selection.selectedFacesInUV()), std::vector<Face*> { proxyFace });
    EXPECT_EQ(asVector(selection.selectedFacesIn3D()), std::vector<Face*> { source->faces[0] });
    // Only the corners of the selected island, not their twins on the other.
    Array<Vertex*> corners;
    proxyFace->collectVertices(corners, true);
    EXPECT_EQ(asSet(selection.selectionVerticesInUV()), asSet(corners));
    EXPECT_EQ(asVector(selection.activeShapesInUV()), std::vector<Shape*> { proxy });
    EXPECT_EQ(asVector(selection.activeShapesIn3D()), std::vector<Shape*> { source });
    EXPECT_EQ(asVector(selection.selectedObjectsInUV()), std::vector<Shape*> { proxy });
    // Both are empty because the mode is faces, although selectedObjectsInUV() above does name the
    // proxy.
    EXPECT_TRUE(selection.objectSelectionIfObjectMode().isEmpty());
    EXPECT_TRUE(selection.objectSelectionInUV().isEmpty());

    // The same questions from the other space have to give the same answers, now with the source
    // side being the one looked up.
    selection.switchSpace(kUV);
    EXPECT_EQ(asVector(selection.selectedFacesInUV()), std::vector<Face*> { proxyFace });
    EXPECT_EQ(asVector(selection.selectedFacesIn3D()), std::vector<Face*> { source->faces[0] });
    EXPECT_EQ(asSet(selection.selectionVerticesInUV()), asSet(corners));
    EXPECT_EQ(asVector(selection.activeShapesInUV()), std::vector<Shape*> { proxy });
    EXPECT_EQ(asVector(selection.activeShapesIn3D()), std::vector<Shape*> { source });
}

TEST_F(SelectionInSpaces, ASeamEdgeSelectedOnBothIslandsIsOneEdgeIn3D)
{
    const Array<Edge*> twins = proxyEdgesOf(innerEdge);
    selection.switchSpace(kUV);
    selection.setSelectionMode(kEdgeMode);
    select({ twins[0], twins[1] });
    // Both proxy edges lead to the same source edge, which must be listed once and not twice.
    EXPECT_EQ(asVector(selection.selectedEdgesIn3D()), std::vector<Edge*> { innerEdge });

    selection.switchSpace(k3D);
    EXPECT_EQ(asVector(selection.selectedEdges()), std::vector<Edge*> { innerEdge });
    // The way back widens again: one source edge selects both of its proxy edges.
    EXPECT_EQ(asSet(selection.selectedEdgesInUV()), asSet(twins));
    // Edge mode takes the ends of both proxy edges: all four split corners.
    std::set<Vertex*> ends;
    // Two ends on each of two separate edges make four vertices, with none shared because the
    // islands are split.
    for (Edge* twin : twins)
        ends.insert({ twin->vertex1, twin->vertex2 });
    EXPECT_EQ(asSet(selection.selectionVerticesInUV()), ends);
}

TEST_F(SelectionInSpaces, AVertexOnTheSeamBringsEveryProxyVertexOfIt)
{
    selection.setSelectionMode(kVertexMode);
    // Vertex 1 belongs to both quads, so it has one proxy vertex on each island.
    select({ source->vertices[1] });
    const Array<Vertex*> twins = proxyVerticesOf(source->vertices[1]);
    ASSERT_EQ(twins.count, 2);
    EXPECT_EQ(asVector(selection.selectionVerticesInUV()), asVector(twins));
}

TEST_F(SelectionInSpaces, ObjectModeQueries)
{
    select({ source });
    // In object mode this query returns the selection, where the face mode test above gets an
    // empty list.
    EXPECT_EQ(asVector(selection.objectSelectionIfObjectMode()), std::vector<Shape*> { source });
    EXPECT_EQ(asVector(selection.objectSelectionInUV()), std::vector<Shape*> { proxy });
    selection.switchSpace(kUV);
    EXPECT_EQ(asVector(selection.objectSelectionInUV()), std::vector<Shape*> { proxy });
    EXPECT_EQ(asVector(selection.activeShapesIn3D()), std::vector<Shape*> { source });
}

TEST_F(SelectionInSpaces, TheHoveredElementAsAProxyElement)
{
    Geometry* element = nullptr;
    Shape* shape = nullptr;
    // With nothing hovered both results have to be null.
    selection.hoveredElementInUV(element, shape);
    EXPECT_EQ(element, nullptr);
    EXPECT_EQ(shape, nullptr);

    const struct {
        Geometry* hovered;
        Geometry* expected;
    } cases[] = {
        { source->vertices[1], proxyVerticesOf(source->vertices[1])[0] },
        { innerEdge, proxyEdgesOf(innerEdge)[0] },
        { source->faces[1], proxy->facePairs[1].proxy },
    };
    for (const auto& c : cases) {
        // The hover names the source shape, and the query has to replace both the element and the
        // shape by their proxies.
        selection.hover().set(source, c.hovered);
        selection.hoveredElementInUV(element, shape);
        EXPECT_EQ(element, c.expected);
        EXPECT_EQ(shape, proxy);
    }

    // In UV space the hovered element already belongs to the proxy, so it has to come back as it
    // is.
    selection.switchSpace(kUV);
    selection.hover().set(proxy, proxy->edges[3]);
    selection.hoveredElementInUV(element, shape);
    EXPECT_EQ(element, proxy->edges[3]);
    EXPECT_EQ(shape, proxy);
}

} // namespace
