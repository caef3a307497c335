// One displacement stroke's tables: what it touched and held at the first
// touch, and the walk that gathers and weighs the vertices of a sample.
#include "tools/DisplacementStroke.h"

#include "scenecore/URpaintDisplacement.h"
#include "shapes/Shape.h"
#include "tools/Brush.h"

// Keeps two sets of tables: one for the whole stroke, with each vertex's and face's state at its
// first touch, and one for the current sample. begin sizes them for the shape's present level,
// gather refills the sample set by walking from the face under the cursor to its neighbours, and
// end packs the touched vertices into a record and empties both. Weights are measured from the
// starting positions, so vertices the stroke has already moved are still weighed where they began.
// gather must run before a brush function moves anything, or the first touch would store moved
// values.
void DisplacementStroke::begin(Shape& shape)
{
    clearSample();
    clearTouches();
    // On level 0 the level view finds a vertex's slot by its index.
    if (shape.currentLevel() == 0)
        shape.renumberElements();
    painted.paint(shape, *this);
    const size_t vertexCount = size_t(painted.vertexCount());
    const size_t faceCount = size_t(painted.faceCount());
    vertexTouched.reserve(int(vertexCount));
    vertexSampled.reserve(int(vertexCount));
    faceTouched.reserve(int(faceCount));
    faceSampled.reserve(int(faceCount));
    // Entries in these three tables mean something only while the matching mark is set, so they
    // need no starting value.
    vertexEntry.resize(vertexCount);
    gatheredFace.resize(vertexCount);
    faceEntry.resize(faceCount);
    running = true;
}

void DisplacementStroke::clearSample()
{
    // The marks are cleared through the lists that name them, so this has to happen before the
    // lists are emptied.
    vertexSampled.clear(affected);
    vertexSampled.clear(mirrors);
    faceSampled.clear(visited);
    affected.resize(0);
    affectedWeights.resize(0);
    mirrors.resize(0);
    mirrorWeights.resize(0);
    visited.resize(0);
    faceQueue.resize(0);
}

void DisplacementStroke::clearTouches()
{
    vertexTouched.clear(touchedVertices);
    faceTouched.clear(touchedFaces);
    touchedVertices.resize(0);
    startPositions.resize(0);
    startValues.resize(0);
    startHeld.resize(0);
    touchedFaces.resize(0);
    startFaceNormals.resize(0);
}

// Returns the vertex's row in the start arrays, adding one at the first touch. The third vertex
// touched gets row 2, and later touches return 2 without overwriting what was stored.
int DisplacementStroke::touchVertex(int v)
{
    if (!vertexTouched.mark(v))
        return vertexEntry[size_t(v)];
    const int entry = touchedVertices.count;
    vertexEntry[size_t(v)] = entry;
    touchedVertices.append(v);
    startPositions.append(painted.position(v));
    startValues.append(painted.displacementOrPosition(v));
    // Remembers whether the vertex held a value of its own before the stroke, which end hands to
    // the record along with the value.
    startHeld.append(painted.holdsValue(v) ? 1 : 0);
    return entry;
}

void DisplacementStroke::touchFace(int f)
{
    if (!faceTouched.mark(f))
        return;
    faceEntry[size_t(f)] = touchedFaces.count;
    touchedFaces.append(f);
    startFaceNormals.append(painted.faceNormal(f));
}

void DisplacementStroke::visitFace(int f)
{
    touchFace(f);
    faceSampled.mark(f);
    visited.append(f);
}

Point3D DisplacementStroke::startPosition(int v) const
{
    return vertexTouched.isMarked(v) ? startPositions[vertexEntry[size_t(v)]] : painted.position(v);
}

Point3D DisplacementStroke::startFaceNormal(int f) const
{
    return faceTouched.isMarked(f) ? startFaceNormals[faceEntry[size_t(f)]] : painted.faceNormal(f);
}

void DisplacementStroke::setFrame(const SampleFootprint& footprint)
{
    frameZ = footprint.normal.normalized();
    // Removes the part of up that lies along the normal, leaving the frame square. With normal
    // (0,0,1) and up (0,1,1), Y becomes (0,1,0) and X, their cross product, (1,0,0).
    frameY = footprint.up.minus(frameZ.scaled(footprint.up.dot(frameZ))).normalized();
    // Looking straight along the normal leaves the turn about it free.
    if (frameY.length() == 0.0f)
        frameY = frameZ.cross(std::abs(frameZ.x) < 0.9f ? Point3D(1, 0, 0) : Point3D(0, 1, 0)).normalized();
    frameX = frameY.cross(frameZ);
}

Point3D DisplacementStroke::frameOffset(const Point3D& p, const Point3D& centre) const
{
    const Point3D offset = p.minus(centre);
    return Point3D(offset.dot(frameX), offset.dot(frameY), offset.dot(frameZ));
}

// Dividing by the pressure shrinks the brush: at 0.5 a vertex 1 away is weighed as if it were 2
// away. Weighing also touches the vertex, which stores its start state.
float DisplacementStroke::weigh(const Brush& brush, const SampleFootprint& footprint, int v)
{
    const Point3D p = startPositions[touchVertex(v)];
    const float pressure = footprint.radiusPressure;
    const float d = footprint.centre.distanceTo(p) / pressure;
    return brush.weightAt(frameOffset(p, footprint.centre).scaled(1.0f / pressure), d) * footprint.factor;
}

void DisplacementStroke::gather(const Brush& brush, const SampleFootprint& footprint)
{
    clearSample();
    setFrame(footprint);
    const LevelView view = painted.view();
    const bool symmetric = painted.isSymmetric();
    faceQueue.append(footprint.face);
    // The queue grows while it is walked, so its count is read again on each pass.
    for (int i = 0; i < faceQueue.count; ++i) {
        const int f = faceQueue[i];
        // Faces are marked when visited, not when queued, so one may be queued twice; the later
        // copy is dropped here. A footprint face of -1 also ends here, leaving the sample empty.
        if (f < 0 || f >= painted.faceCount() || faceSampled.isMarked(f) || view.isDeadFace(f))
            continue;
        const int corners = view.faceCornerCount(f);
        if (corners < 3)
            continue;
        bool expand = false;
        for (int k = 0; k < corners; ++k) {
            const int v = view.faceVertex(f, k);
            if (vertexSampled.isMarked(v))
                continue;
            const float w = weigh(brush, footprint, v);
            const float d = footprint.centre.distanceTo(startPosition(v)) / footprint.radiusPressure;
            // One newly gathered corner closer than fill is enough to carry the walk on to the
            // neighbours. Corners gathered through an earlier face were skipped above and do not
            // count.
            expand = expand || footprint.fill > d;
            affected.append(v);
            affectedWeights.append(w);
            vertexSampled.mark(v);
            gatheredFace[size_t(v)] = f;
            if (!symmetric)
                continue;
            const int u = view.vertexMirror(v);
            // A vertex on the mirror plane is its own partner and enters both lists, although it
            // is already marked.
            if (u < 0 || (u != v && vertexSampled.isMarked(u)))
                continue;
            mirrors.append(u);
            mirrorWeights.append(weigh(brush, footprint, u));
            vertexSampled.mark(u);
            gatheredFace[size_t(u)] = u == v ? f : view.faceMirror(f);
        }
        visitFace(f);
        if (symmetric) {
            // Visiting the mirror face too keeps the walk from entering it later and gathering the
            // partners a second time.
            const int mirrorFace = view.faceMirror(f);
            if (mirrorFace >= 0 && !faceSampled.isMarked(mirrorFace))
                visitFace(mirrorFace);
        }
        if (!expand)
            continue;
        for (int k = 0; k < corners; ++k) {
            const int e = view.faceEdge(f, k);
            if (e < 0)
                continue;
            for (int j = 0; j < view.edgeFaceCount(e); ++j) {
                const int g = view.edgeFace(e, j);
                if (g >= 0 && !faceSampled.isMarked(g))
                    faceQueue.append(g);
            }
        }
    }
}

// Gives null when no stroke is running or nothing was touched. Otherwise the caller receives a new
// record that is not kept here.
URpaintDisplacement* DisplacementStroke::end()
{
    URpaintDisplacement* record = nullptr;
    if (running && !touchedVertices.isEmpty()) {
        Array<int> baseFaces;
        if (painted.level() > 0) {
            const LevelView view = painted.view();
            SlotMarks listed;
            listed.reserve(painted.shape().faces.count);
            for (int f : touchedFaces) {
                const int base = view.faceBase(f);
                // Several level faces can share one base face, and the marks list it once: four
                // faces over base 7 add a single 7.
                if (base >= 0 && listed.mark(base))
                    baseFaces.append(base);
            }
        }
        // Built before the clearing below, which empties the arrays it is given.
        record = new URpaintDisplacement(
            painted.shape(), painted.level(), touchedVertices, startValues, startHeld, baseFaces);
    }
    clearSample();
    clearTouches();
    running = false;
    return record;
}
