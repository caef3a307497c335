// Building the triangle hierarchy top-down: a node's triangles are cut in
// two where a binned estimate of the boxes' surface areas says a ray will
// test the fewest of them, and the largest part is cut again until the node
// has four children.
#include "core/TriangleBvh.h"

#include "core/Face.h"
#include "core/Vertex.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kBins = 16;
// A range is binned from at most about twice this many of its triangles.
constexpr int kSampled = 4096;
// Below this depth the cuts are surface-area estimates; from it on they
// halve the triangles, which bounds the depth whatever the geometry.
constexpr int kEstimatedDepth = TriangleBvh::kMaxDepth - 32;

struct Bounds {
    float lo[3] = { INFINITY, INFINITY, INFINITY };
    float hi[3] = { -INFINITY, -INFINITY, -INFINITY };

    void add(const float minimum[3], const float maximum[3])
    {
        for (int axis = 0; axis < 3; ++axis) {
            lo[axis] = std::min(lo[axis], minimum[axis]);
            hi[axis] = std::max(hi[axis], maximum[axis]);
        }
    }
    void add(const Bounds& other) { add(other.lo, other.hi); }
    // Half the surface area; 0 for an empty box.
    float area() const
    {
        const float x = hi[0] - lo[0];
        const float y = hi[1] - lo[1];
        const float z = hi[2] - lo[2];
        return x >= 0 ? x * y + y * z + z * x : 0;
    }
    int longestAxis() const
    {
        int longest = 0;
        for (int axis = 1; axis < 3; ++axis)
            if (hi[axis] - lo[axis] > hi[longest] - lo[longest])
                longest = axis;
        return longest;
    }
};

// A triangle on its way into the tree: its box, and the face and fan corner
// it comes from. Its centre is taken as twice the centre of its box.
struct Reference {
    float lo[3];
    float hi[3];
    int face;
    int fanCorner;

    void centre(float out[3]) const
    {
        for (int axis = 0; axis < 3; ++axis)
            out[axis] = lo[axis] + hi[axis];
    }
};

// A run of references with the box of their triangles and of their centres.
struct Range {
    int begin = 0;
    int end = 0;
    Bounds box;
    Bounds centres;

    int count() const { return end - begin; }
    void add(const Reference& reference)
    {
        float centre[3];
        reference.centre(centre);
        box.add(reference.lo, reference.hi);
        centres.add(centre, centre);
    }
};

// The references whose centres fall in one slice of a range.
struct Bin {
    Bounds box;
    int count = 0;
};

float coordinate(const Point3D& p, int axis)
{
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

} // namespace

class TriangleBvh::Builder {
public:
    explicit Builder(const Array<const Face*>& faces)
        : faces(faces)
    {
        int total = 0;
        for (const Face* face : faces)
            total += std::max(0, face->corners.count - 2);
        references.reset(new Reference[size_t(total)]);
        whole.end = total;
        int at = 0;
        for (int f = 0; f < faces.count; ++f) {
            const Array<FaceCorner>& loop = faces[f]->corners;
            for (int k = 1; k + 1 < loop.count; ++k) {
                Reference& reference = references[size_t(at++)];
                const Vertex* fan[3] = { loop[0].vertex, loop[k].vertex, loop[k + 1].vertex };
                for (int axis = 0; axis < 3; ++axis) {
                    const float a = coordinate(*fan[0], axis);
                    const float b = coordinate(*fan[1], axis);
                    const float c = coordinate(*fan[2], axis);
                    reference.lo[axis] = std::min(a, std::min(b, c));
                    reference.hi[axis] = std::max(a, std::max(b, c));
                }
                reference.face = f;
                reference.fanCorner = k;
                whole.add(reference);
            }
        }
    }

    // Fills the tree's arrays; a tree without triangles has no nodes.
    void build(TriangleBvh& tree)
    {
        const int total = whole.count();
        for (int axis = 0; axis < 3; ++axis)
            tree.magnitude
                = std::max(tree.magnitude, std::max(std::fabs(whole.box.lo[axis]), std::fabs(whole.box.hi[axis])));
        if (total == 0)
            return;
        // Four-way nodes with leaves of a few triangles need about one node per eight triangles.
        tree.nodes.reserve(size_t(total / 8 + 1));
        buildNode(tree.nodes, whole, 0);
        tree.corners.reset(new Corners[size_t(total)]);
        tree.sources.reset(new Source[size_t(total)]);
        for (int i = 0; i < total; ++i) {
            const Reference& reference = references[size_t(i)];
            const Face* face = faces[reference.face];
            const Vertex* fan[3] = { face->corners[0].vertex, face->corners[reference.fanCorner].vertex,
                face->corners[reference.fanCorner + 1].vertex };
            for (int corner = 0; corner < 3; ++corner) {
                tree.corners[size_t(i)].corner[corner][0] = fan[corner]->x;
                tree.corners[size_t(i)].corner[corner][1] = fan[corner]->y;
                tree.corners[size_t(i)].corner[corner][2] = fan[corner]->z;
            }
            tree.sources[size_t(i)] = { const_cast<Face*>(face), reference.fanCorner };
        }
    }

private:
    // The node's children are cut from range; answers the node's index.
    int buildNode(std::vector<Node>& nodes, const Range& range, int depth)
    {
        const int index = int(nodes.size());
        nodes.emplace_back();
        Range lanes[4];
        lanes[0] = range;
        int laneCount = 1;
        while (laneCount < 4) {
            int widest = -1;
            for (int c = 0; c < laneCount; ++c)
                if (lanes[c].count() > kLeafTriangles && (widest < 0 || lanes[c].box.area() > lanes[widest].box.area()))
                    widest = c;
            if (widest < 0)
                break;
            const Range cut = lanes[widest];
            split(cut, depth, lanes[widest], lanes[laneCount++]);
        }
        Node node;
        for (int c = 0; c < 4; ++c) {
            const bool used = c < laneCount;
            for (int axis = 0; axis < 3; ++axis) {
                node.minimum[axis][c] = used ? lanes[c].box.lo[axis] : INFINITY;
                node.maximum[axis][c] = used ? lanes[c].box.hi[axis] : INFINITY;
            }
            if (!used) {
                node.first[c] = 0;
                node.count[c] = -1;
            } else if (lanes[c].count() <= kLeafTriangles) {
                node.first[c] = lanes[c].begin;
                node.count[c] = lanes[c].count();
            } else {
                node.first[c] = buildNode(nodes, lanes[c], depth + 1);
                node.count[c] = 0;
            }
        }
        nodes[size_t(index)] = node;
        return index;
    }

    // Cuts range into two non-empty parts.
    void split(const Range& range, int depth, Range& left, Range& right)
    {
        if (depth >= kEstimatedDepth || !splitByArea(range, left, right))
            splitInHalf(range, left, right);
    }

    // Where a ray is expected to test the fewest triangles, along the
    // longest axis of the centres; false when the centres all coincide.
    bool splitByArea(const Range& range, Range& left, Range& right)
    {
        const int axis = range.centres.longestAxis();
        const float low = range.centres.lo[axis];
        const float extent = range.centres.hi[axis] - low;
        if (!(extent > 0))
            return false;
        const float scale = kBins * (1 - 1e-6f) / extent;
        auto binOf = [&](const Reference& reference) {
            const int bin = int((reference.lo[axis] + reference.hi[axis] - low) * scale);
            return std::min(std::max(bin, 0), kBins - 1);
        };
        // A large range is binned from an even sample, which cuts about as well.
        const int stride = std::max(1, range.count() / kSampled);
        // Neighbours tend to share a bin: two sets of bins taken in turn
        // halve the wait of each update on the one before.
        Bin bins[kBins];
        Bin others[kBins];
        for (int i = range.begin; i < range.end; i += 2 * stride) {
            const Reference& reference = references[size_t(i)];
            Bin& bin = bins[binOf(reference)];
            ++bin.count;
            bin.box.add(reference.lo, reference.hi);
            if (i + stride >= range.end)
                break;
            const Reference& next = references[size_t(i + stride)];
            Bin& other = others[binOf(next)];
            ++other.count;
            other.box.add(next.lo, next.hi);
        }
        for (int b = 0; b < kBins; ++b) {
            bins[b].count += others[b].count;
            bins[b].box.add(others[b].box);
        }
        // The cost of cutting before bin b: area times count on either side.
        float rightCost[kBins];
        int rightCount[kBins];
        Bounds after;
        int afterCount = 0;
        for (int b = kBins - 1; b > 0; --b) {
            after.add(bins[b].box);
            afterCount += bins[b].count;
            rightCost[b] = after.area() * float(afterCount);
            rightCount[b] = afterCount;
        }
        Bounds before;
        int beforeCount = 0;
        int cut = -1;
        float cheapest = INFINITY;
        for (int b = 1; b < kBins; ++b) {
            before.add(bins[b - 1].box);
            beforeCount += bins[b - 1].count;
            const float cost = before.area() * float(beforeCount) + rightCost[b];
            if (beforeCount > 0 && rightCount[b] > 0 && cost < cheapest) {
                cheapest = cost;
                cut = b;
            }
        }
        // Both sides held a sampled triangle, so neither comes out empty.
        if (cut < 0)
            return false;

        // Gathered in locals, which the compiler can keep in registers.
        Range below;
        Range above;
        Reference* all = references.get();
        int i = range.begin;
        int j = range.end - 1;
        for (;;) {
            while (i <= j && binOf(all[i]) < cut)
                below.add(all[i++]);
            while (i <= j && binOf(all[j]) >= cut)
                above.add(all[j--]);
            if (i > j)
                break;
            std::swap(all[i], all[j]);
            below.add(all[i++]);
            above.add(all[j--]);
        }
        below.begin = range.begin;
        below.end = i;
        above.begin = i;
        above.end = range.end;
        left = below;
        right = above;
        return true;
    }

    // Halves the triangles at the median of their centres along the longest axis.
    void splitInHalf(const Range& range, Range& left, Range& right)
    {
        const int axis = range.centres.longestAxis();
        Reference* first = references.get() + range.begin;
        Reference* last = references.get() + range.end;
        Reference* middle = first + range.count() / 2;
        std::nth_element(first, middle, last, [axis](const Reference& a, const Reference& b) {
            return a.lo[axis] + a.hi[axis] < b.lo[axis] + b.hi[axis];
        });
        left = Range();
        right = Range();
        left.begin = range.begin;
        left.end = int(middle - references.get());
        right.begin = left.end;
        right.end = range.end;
        for (Range* side : { &left, &right })
            for (int i = side->begin; i < side->end; ++i)
                side->add(references[size_t(i)]);
    }

    const Array<const Face*>& faces;
    std::unique_ptr<Reference[]> references;
    Range whole;
};

TriangleBvh::TriangleBvh(const Array<const Face*>& faces)
{
    Builder(faces).build(*this);
}
