// Building a mesh from topology strokes: crossings, their vertices, the
// edges along the strokes, then the faces.
#include "tools/TopologyBuild.h"

#include "core/Edge.h"
#include "core/FillHoles.h"
#include "core/ObjectPool.h"
#include "core/Vertex.h"
#include "shapes/Shape.h"
#include "tools/StrokeCrossings.h"

namespace {

constexpr int kNoStroke = -1;
// Marks in the number field of the new vertices.
constexpr int kMade = 0;
constexpr int kInShape = 1;

class TopologyBuild {
public:
    TopologyBuild(Array<Array<Vertex*>>& drawnStrokes, TopologyOptions& buildOptions)
        : strokes(drawnStrokes)
        , options(buildOptions)
    {
    }

    Shape* run()
    {
        dropShortStrokes();
        chooseTolerance();
        findCrossings();
        numberStrokePoints();
        mergeCrossingRuns();
        Shape* shape = ObjectPool<Shape>::create();
        addCrossingVertices(*shape);
        // Appending renumbers the shape's vertices, which clears their
        // marks: the chains and the unused vertices are told apart first.
        const Array<Array<Vertex*>> chains = strokeChains();
        returnUnusedVertices();
        for (const Array<Vertex*>& chain : chains)
            shape->appendEdges(chain);
        buildFaces(*shape);
        restoreStrokes();
        finish(*shape);
        return shape;
    }

private:
    void dropShortStrokes()
    {
        Array<Array<Vertex*>> kept;
        for (Array<Vertex*>& stroke : strokes) {
            if (stroke.count >= 2) {
                kept.append(stroke);
                continue;
            }
            for (Vertex* point : stroke)
                point->recycle();
        }
        strokes = kept;
        drawn = kept;
    }

    void chooseTolerance()
    {
        tolerance = options.mergeTolerance;
        StrokeBox all = StrokeBox::around(Array<Vertex*>());
        for (const Array<Vertex*>& stroke : strokes) {
            boxes.append(StrokeBox::around(stroke).grown(tolerance));
            all.include(boxes[boxes.count - 1]);
        }
        if (options.useAutoTolerance && !strokes.isEmpty()) {
            tolerance = all.diagonal() / (float(strokes.count) * 0.25f + 300);
            options.mergeTolerance = tolerance;
        }
    }

    void findCrossings()
    {
        for (int i = 0; i < strokes.count; ++i)
            for (int j = i + 1; j < strokes.count; ++j) {
                if (!boxes[i].overlaps(boxes[j], tolerance))
                    continue;
                const int before = crossings.count;
                findStrokeCrossings(strokes[i], strokes[j], tolerance, crossings, inserted);
                for (int k = before; k < crossings.count; ++k) {
                    firstStroke.append(i);
                    secondStroke.append(j);
                }
            }
    }

    // Each distinct stroke point gets a slot in number; a closed stroke
    // meets its first point twice.
    void numberStrokePoints()
    {
        for (Array<Vertex*>& stroke : strokes)
            for (Vertex* point : stroke)
                point->number = -1;
        for (Array<Vertex*>& stroke : strokes)
            for (Vertex* point : stroke)
                if (point->number < 0) {
                    point->number = partner.count;
                    partner.append(kNoStroke);
                    mapped.append(nullptr);
                }
        for (int k = 0; k < crossings.count; ++k) {
            partner[crossings[k].first->number] = secondStroke[k];
            partner[crossings[k].second->number] = firstStroke[k];
        }
    }

    int partnerOf(const Vertex* point) const { return partner[point->number]; }

    // The crossings with one other stroke that follow each other along a
    // stroke (found again from neighbouring segments) become one vertex,
    // taken near the middle of the run. Two crossings with the same stroke
    // farther apart than the closing distance stay two vertices, so two
    // loops crossing twice meet twice.
    void mergeCrossingRuns()
    {
        for (Array<Vertex*>& stroke : strokes) {
            int k = 0;
            while (k < stroke.count) {
                const int other = partnerOf(stroke[k]);
                if (other == kNoStroke) {
                    ++k;
                    continue;
                }
                float middle = float(k) + 0.1f;
                int end = k + 1;
                for (; end < stroke.count; ++end) {
                    const int next = partnerOf(stroke[end]);
                    if (next == kNoStroke)
                        continue;
                    if (next != other || stroke[end]->distanceTo(*stroke[k]) > closingDistance())
                        break;
                    middle += 0.5f;
                }
                Vertex* merged = ObjectPool<Vertex>::create(*stroke[int(middle)]);
                merged->number = kMade;
                made.append(merged);
                for (int m = k; m < end; ++m)
                    mapped[stroke[m]->number] = merged;
                k = end;
            }
        }
        for (const StrokeCrossing& crossing : crossings)
            mapped[crossing.second->number] = mapped[crossing.first->number];
    }

    float closingDistance() const { return 3 * tolerance; }

    void addCrossingVertices(Shape& shape)
    {
        for (const StrokeCrossing& crossing : crossings) {
            Vertex* vertex = mapped[crossing.first->number];
            if (vertex->number == kInShape)
                continue;
            vertex->number = kInShape;
            shape.addVertex(vertex);
        }
    }

    // Each stroke's vertices in the shape, from crossing to crossing.
    Array<Array<Vertex*>> strokeChains() const
    {
        Array<Array<Vertex*>> chains;
        for (int s = 0; s < strokes.count; ++s) {
            Array<Vertex*> chain;
            for (const Vertex* point : strokes[s]) {
                Vertex* vertex = mapped[point->number];
                if (vertex && vertex->number == kInShape && (chain.isEmpty() || chain[chain.count - 1] != vertex))
                    chain.append(vertex);
            }
            const Array<Vertex*>& points = drawn[s];
            if (chain.count > 2 && points[0]->distanceTo(*points[points.count - 1]) < closingDistance())
                chain.append(chain[0]);
            if (chain.count >= 2)
                chains.append(chain);
        }
        return chains;
    }

    void returnUnusedVertices()
    {
        for (Vertex* vertex : made)
            if (vertex->number != kInShape)
                vertex->recycle();
    }

    void buildFaces(Shape& shape)
    {
        shape.buildFacesFromEdgeNetwork(options.maxFaceSize);
        // Each fill closes a hole the network left, and may open the way
        // for another.
        FillHoleOptions fill;
        fill.maxSides = options.maxFaceSize;
        bool filled = true;
        while (filled) {
            filled = false;
            for (int i = 0; i < shape.edges.count; ++i)
                if (shape.edges[i]->faces.count < 2 && fillHole(shape, shape.edges[i], fill))
                    filled = true;
        }
    }

    void restoreStrokes()
    {
        strokes = drawn;
        for (Vertex* point : inserted)
            point->recycle();
    }

    void finish(Shape& shape)
    {
        shape.renewNormals(kShadeSmooth);
        shape.centerAxisOnBounds();
        if (options.offset == 0)
            return;
        for (Vertex* vertex : shape.vertices) {
            const Point3D step = vertex->normalVector().scaled(options.offset);
            vertex->setCoordinates(vertex->x + step.x, vertex->y + step.y, vertex->z + step.z);
        }
        shape.renewNormals(kShadeSmooth);
    }

    Array<Array<Vertex*>>& strokes;
    TopologyOptions& options;
    float tolerance = 0;
    Array<Array<Vertex*>> drawn;
    Array<StrokeBox> boxes;
    Array<StrokeCrossing> crossings;
    // The two strokes of each crossing.
    Array<int> firstStroke;
    Array<int> secondStroke;
    Array<Vertex*> inserted;
    // By a stroke point's slot: the stroke it crosses, the vertex it became.
    Array<int> partner;
    Array<Vertex*> mapped;
    Array<Vertex*> made;
};

} // namespace

Shape* buildTopology(Array<Array<Vertex*>>& strokes, TopologyOptions& options)
{
    return TopologyBuild(strokes, options).run();
}
