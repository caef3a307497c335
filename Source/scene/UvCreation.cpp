// The UV creation modes: new texture coordinates for the source faces from
// their positions, per face, per near-planar region, from neighbouring
// faces, or by unwrapping; each ends with the proxy built from them.
#include "scene/TextureProxy.h"

#include "core/CoreSettings.h"
#include "core/ObjectPool.h"
#include "core/PointTransforms.h"
#include "scene/PlanarUVs.h"
#include "scene/UvLayout.h"

namespace {

const Array<Face*>& listedOrAll(const Array<Face*>& listed, const Shape& source)
{
    return listed.isEmpty() ? source.faces : listed;
}

// A loop of new proxy vertices standing for the source loop's vertices,
// each where its source vertex is.
void copyLoop(const Face& sourceLoop, Face& loop, Array<Vertex*>& island, Array<Vertex*>& proxyVertices)
{
    loop.corners.reserve(sourceLoop.corners.count);
    for (const FaceCorner& corner : sourceLoop.corners) {
        ProxyVertex* vertex = ObjectPool<ProxyVertex>::create(corner.vertex);
        loop.addVertex(vertex);
        island.append(vertex);
        proxyVertices.append(vertex);
    }
}

// One edge per corner on to the next, listing the face that owns the loop.
void createLoopEdges(Face& loop, Face* owner, Array<Edge*>& edges)
{
    const int n = loop.corners.count;
    for (int i = 0; i < n; ++i) {
        Edge* edge = ObjectPool<Edge>::create(loop.corners[i].vertex, loop.corners[(i + 1) % n].vertex);
        edge->faces.append(owner);
        loop.corners[i].edge = edge;
        edges.append(edge);
    }
}

// Turns the face flat onto the XY plane with its first side along +X.
void flattenFace(Face& face)
{
    face.updateNormal();
    face.rotateAboutCentre(face.normal, Point3D(0, 0, 1));
    const Point3D side = face.corners[1].vertex->minus(*face.corners[0].vertex).normalized();
    face.rotateAboutCentre(side, Point3D(1, 0, 0));
}

} // namespace

void TextureProxy::finishLayout()
{
    fitUVsToUnitSquare(vertices);
    centerAxisOnBounds();
    copyUVsToSource();
}

void TextureProxy::createFromXyz(const Array<Face*>& sourceFaces)
{
    emptyMesh();
    assignPlanarUvs(listedOrAll(sourceFaces, *source));
    rebuildFromSource(sourceFaces, false, false);
    finishLayout();
}

void TextureProxy::createPerFace(const Array<Face*>& sourceFaces)
{
    emptyMesh();
    Array<Array<Vertex*>> islands;
    for (Face* sourceFace : listedOrAll(sourceFaces, *source)) {
        if (sourceFace->corners.count < 3)
            continue;
        Array<Vertex*> island;
        Face* face = ObjectPool<Face>::create();
        face->material = sourceFace->material;
        copyLoop(*sourceFace, *face, island, vertices);
        createLoopEdges(*face, face, edges);
        for (const Face& sourceHole : sourceFace->holes) {
            face->holes.append(Face());
            Face& hole = face->holes[face->holes.count - 1];
            copyLoop(sourceHole, hole, island, vertices);
            createLoopEdges(hole, face, edges);
        }
        addFace(face);
        facePairs.append({ face, sourceFace });
        flattenFace(*face);
        islands.append(island);
    }
    renumberElements();
    packUVIslands(islands);
    markSeams();
    finishLayout();
    renewNormals();
}

void TextureProxy::createPlanarRegions(const Array<Face*>& sourceFaces)
{
    emptyMesh();
    const Array<Face*>& listed = listedOrAll(sourceFaces, *source);
    // Region growing writes the faces' number fields, so the state of each
    // source face is kept by index: 1 waits for a region, 0 does not.
    source->InnerShape::renumberElements();
    Array<char> waiting(source->faces.count);
    waiting.resize(source->faces.count);
    for (char& state : waiting)
        state = 0;
    for (Face* face : listed) {
        if (source->faces.isValidIndex(face->index) && source->faces[face->index] == face) {
            face->updateNormal();
            waiting[face->index] = 1;
        }
    }
    Array<Array<Vertex*>> islands;
    for (Face* seed : listed) {
        if (!waiting[seed->index])
            continue;
        Array<Face*> region;
        source->growFaceRegionByAngle(seed, coreSettings().degreeTolerance, region);
        Array<Vertex*> island;
        for (Face* sourceFace : region) {
            if (!waiting[sourceFace->index])
                continue;
            waiting[sourceFace->index] = 0;
            Face* face = ObjectPool<Face>::create();
            copyLoop(*sourceFace, *face, island, vertices);
            addFace(face);
            facePairs.append({ face, sourceFace });
        }
        rotatePointsOntoDirection(island, seed->normal, Point3D(0, 0, 1));
        islands.append(island);
    }
    packUVIslands(islands);
    finishLayout();
    // The flattened regions have given the source its UVs; the real proxy
    // is built from them, sharing vertices inside each region.
    rebuildFromSource(sourceFaces, false, false);
}

void TextureProxy::createFromNeighbours(const Array<Face*>& sourceFaces)
{
    emptyMesh();
    if (sourceFaces.isEmpty())
        return;
    source->repairCornerUvs(sourceFaces);
    rebuildFromSource(sourceFaces, false, false);
    for (Face* face : sourceFaces)
        for (FaceCorner& corner : face->corners)
            if (corner.edge)
                corner.edge->clearFlag(kSeam);
}

void TextureProxy::createByUnwrapping(const Array<Face*>& sourceFaces)
{
    rebuildFromSource(sourceFaces, true, false);
    unwrapFaces(faces, -1);
    arrangeUVIslandsInBounds(faces);
    finishLayout();
}
