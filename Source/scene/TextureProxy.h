// The UV proxy: a flat scene shape whose vertex positions are the texture
// coordinates (u, v, w) of a source shape's face corners, so that UVs are
// edited as ordinary geometry and written back. One proxy face per source
// face, with the same corners in the same order; proxy vertices are shared
// where neighbouring source faces agree on a corner's UVs and split at
// texture seams. Bodies: TextureProxy.cpp (lifetime, pairs, write-back,
// seams, materials), TextureProxyBuild.cpp (the mesh from the source's UVs),
// TextureProxySelection.cpp (selection between proxy and source),
// TextureProxyDraw.cpp (seam and pin overlays), UvCreation.cpp and
// UvLayout.cpp (the creation modes and layout), UvUnwrap.cpp (least-squares
// conformal unwrapping), TextureProxyEdits.cpp, TextureProxyBreak.cpp,
// TextureProxyMerge.cpp and TextureProxySew.cpp (UV editing).
#pragma once

#include "scene/LeastSquaresSolver.h"
#include "shapes/Shape.h"

// How a proxy computes its source's UVs when it is made.
enum UvCreationMode : int {
    kUvKeep = 0, // the source's own UVs
    kUvFromXyz = 1, // planar projection of the positions
    kUvPerFace = 2, // each face flattened on its own, packed
    kUvPlanarRegions = 3, // near-planar regions flattened, packed
    kUvFromNeighbours = 4, // the listed faces continue their neighbours' UVs
    kUvLscm = 5, // least-squares conformal unwrapping, packed
};

// What one island's solve did, for callers that report or measure it.
struct UnwrapOutcome {
    int vertices = 0;
    int iterationLimit = 0;
    LeastSquaresSolver::Result solve;
};

class TextureProxy : public Shape {
public:
    // What shapeKind answers for a proxy.
    static constexpr int kKind = 4;

    struct FacePair {
        Face* proxy = nullptr;
        Face* source = nullptr;
    };

    // An empty proxy without a source, for the scene readers, which set the
    // source and fill the mesh and pairs themselves.
    TextureProxy();
    // The proxy of the source's listed faces (all of them for an empty list)
    // in a creation mode; any mode outside 1-5 keeps the source's UVs.
    // Advances the source's change counter.
    TextureProxy(Shape* sourceShape, int mode, const Array<Face*>& sourceFaces);
    // The proxy of the source's own UVs, built as refreshFromSource builds
    // it: the source is only read.
    explicit TextureProxy(Shape* sourceShape);
    TextureProxy(const TextureProxy&) = delete;
    TextureProxy& operator=(const TextureProxy&) = delete;
    ~TextureProxy() override;

    // Clears the proxy, then hands it back to the proxy pool when it came from there.
    void recycle() override;
    int shapeKind() const override { return kKind; }
    // Shape's drawing plus the seam edges and pinned vertices, lighting off
    // (TextureProxyDraw.cpp).
    void drawVertexMode() const override;
    void drawEdgeMode() const override;
    void drawFaceMode() const override;
    void drawFaceCentreMode() const override;
    void drawObjectMode() const override;
    void drawMultiMode() const override;

    void setSource(Shape* shape) { source = shape; }
    // Shape::clear plus the pairs.
    void clear();

    // The source face of pair i; null out of range.
    Face* sourceFaceAt(int i) const;
    // The source face paired with the proxy face; null when it has none.
    Face* sourceFaceOf(const Face* proxyFace) const;
    // The source edge at the same corner as the proxy edge: found through the
    // edge's first face and its pair; null for an edge without faces, an
    // index out of range or an unpaired face.
    Edge* sourceEdgeOf(int edgeIndex) const;

    // --- The mesh from the source (TextureProxyBuild.cpp).
    // Rebuilds the whole proxy from the source's current UVs for the listed
    // source faces (all for an empty list): corners share a proxy vertex
    // where faces around a source vertex agree exactly on (u, v, w). With
    // honourSeams, seam edges of the source always separate the faces on
    // their two sides, and vertices across the other edges are welded when
    // their positions agree (with weldAll, whatever their positions). Pins
    // survive on the corners whose source face is still paired. Loops of
    // fewer than three vertices give no face. Writes the UVs back, marks
    // seams and centres the frame. The proxy's name is kept.
    void rebuildFromSource(const Array<Face*>& sourceFaces, bool honourSeams, bool weldAll);
    // The proxy built as rebuildFromSource (all faces, honourSeams on,
    // weldAll off) builds it, for keeping a proxy in step with its source
    // outside any edit: the source's UVs and seam bits are only read, and
    // only its subdivision levels follow its UVs. The proxy's borders are
    // its seams.
    void refreshFromSource();

    // Every pair with equal corner counts: each source corner (and, when the
    // hole counts agree, each hole corner of equal-sized loops) takes the
    // position of the proxy corner's vertex as (u, v, w), as does the proxy
    // corner itself. Then a plain source that shows its texture refreshes
    // its level UVs.
    void copyUVsToSource();
    // Proxy edges with fewer than two faces become seams, others lose the
    // bit; the source's corner edges follow their proxy edges; the source
    // shape's own seam bit says whether any edge of either is a seam.
    void markSeams();
    // The proxy's own part of markSeams: answers whether any edge is a seam.
    bool markBorderSeams();
    // Each proxy corner takes its vertex's position as (u, v, w); the
    // source keeps its own.
    void takeCornerUvsFromVertices();
    // A plain source that shows its texture derives its levels' UVs anew
    // from its base.
    void refreshSourceLevelUvs();

    // --- Selection between proxy and source (TextureProxySelection.cpp).
    // Hidden or locked objects and elements are never selected by these.
    // The object's selected bit, one way or the other.
    void copySelectionToSource();
    void copySelectionFromSource();
    // A selected proxy selects its source first (the "from" ones select the
    // proxy from a selected source); then each element passes its bit on.
    // Several proxy vertices of one source vertex: the last one decides.
    void copyVertexSelectionToSource();
    void copyVertexSelectionFromSource();
    void copyFaceSelectionToSource();
    void copyFaceSelectionFromSource();
    // Edge selection only adds: nothing is deselected.
    void copyEdgeSelectionToSource();
    void copyEdgeSelectionFromSource();

    // Every source face takes its proxy face's material, or the reverse.
    void copyFaceMaterialsToSource();
    void copyFaceMaterialsFromSource();

    // --- Creation modes (UvCreation.cpp). Each replaces the proxy mesh and
    // writes the new UVs into the listed source faces (all for an empty list).
    void createFromXyz(const Array<Face*>& sourceFaces);
    // Faces of fewer than three corners get no proxy face.
    void createPerFace(const Array<Face*>& sourceFaces);
    // Regions within "Degree Tolerance" of their seed face's normal.
    void createPlanarRegions(const Array<Face*>& sourceFaces);
    // Only with a list: without one the proxy stays empty. The listed
    // faces' corner edges lose their seam bits.
    void createFromNeighbours(const Array<Face*>& sourceFaces);
    // Rebuilt with seams, unwrapped, islands packed and fitted.
    void createByUnwrapping(const Array<Face*>& sourceFaces);
    // Fits all proxy vertices into the unit square, centres the frame and
    // writes the UVs back.
    void finishLayout();

    // --- Least-squares conformal unwrapping (UvUnwrap.cpp). An iteration
    // count of -1 means 5 per island vertex.
    // Solves one island in place: pinned vertices (kPinned) stay where they
    // are; an island with at most one pin first gets two lasting pins at its
    // extremes along its longer axis. Faces without a source face, or whose
    // vertex count differs from it, add no conditions. Writes the UVs back.
    UnwrapOutcome solveLscm(const Array<Face*>& island, int iterations);
    // Each edge-connected island of the faces in turn.
    void unwrapFaces(const Array<Face*>& proxyFaces, int iterations);
    void unwrapAll(int iterations);
    // Only the listed vertices move: the other corners of the faces around
    // them are held for the solve (automatic pins stay).
    void unwrapFacesOfVertices(const Array<Vertex*>& list, int iterations);
    // Re-solves every island holding one of the moved vertices (a drag
    // pins them first, so the rest of each touched island follows).
    void reunwrapMovedIslands(const Array<Vertex*>& moved, int iterations);

    // --- UV editing (TextureProxyEdits.cpp, TextureProxyBreak.cpp,
    // TextureProxyMerge.cpp, TextureProxySew.cpp). Each writes the UVs back
    // to the source. Listed elements of other meshes are ignored, and a
    // vertex listed twice moves once.
    // Move the vertices by amount along u or v, backwards when positive is
    // false, and centre the frame.
    void nudgeU(const Array<Vertex*>& list, float amount, bool positive);
    void nudgeV(const Array<Vertex*>& list, float amount, bool positive);
    // Turns the vertices by degrees about the axis through centre.
    void rotateVertices(const Array<Vertex*>& list, const Point3D& axis, const Point3D& centre, float degrees);
    // Scales each edge-connected island of the faces about its vertices'
    // centroid so that its ratio of surface area to UV area (in u and v
    // alone) matches the first island's; islands without area on either
    // side, and all islands while none has a ratio, stay as they are.
    void scaleIslandsProportionally(const Array<Face*>& list);
    // The mesh's smoothing on the UV positions.
    void smoothVertices(const Array<Vertex*>& list, float inflation, int passes) override;
    // The source edges at the listed proxy edges' corners become seams, and
    // the proxy is rebuilt split along them.
    void breakEdges(const Array<Edge*>& list);
    // Breaks along the border of the face set.
    void breakFaces(const Array<Face*>& list);
    // Breaks every edge at the vertices.
    void breakVertices(const Array<Vertex*>& list);
    // Two vertices: the first goes onto the second. More: each vertex in
    // list order gathers the later ones within tolerance of it, and a
    // gathering of two or more meets at its centroid. Seams at the edges
    // around the vertices are cleared, and when any was, the proxy is
    // rebuilt welded across them.
    void mergeVertices(const Array<Vertex*>& list, float tolerance);
    // Each border edge whose source edge goes on into another island brings
    // that island over: turned and moved so that its edge lies on this one,
    // then welded along it. The source edge stops being a seam even when
    // both sides are one island already; every other border becomes a seam
    // and stays apart.
    void moveAndSewBorder(const Array<Edge*>& list);
    // Turns the island in the UV plane, each vertex keeping its w, so that
    // its face fq winds as fp does (flipping a mirrored island) and its edge
    // q runs along p, then moves it so that the two edges meet end to end.
    void alignIslandToEdge(const Array<Face*>& island, const Edge* q, const Face* fq, const Edge* p, const Face* fp);

    Array<FacePair> facePairs;
    Shape* source = nullptr;

private:
    // The name, shading mode, display bits and symmetry plane of the source.
    void initFromSource();
    // Shape::clear and the pairs, keeping the proxy's name.
    void emptyMesh();
    // Normals and the write-back to the source after islands were solved.
    void finishUnwrap();
};
