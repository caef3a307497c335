// Building the triangle hierarchy top-down: a node's triangles are cut in
// two where a binned estimate of the boxes' surface areas says a ray will
// test the fewest of them, and the largest part is cut again until the node
// has four children.
#include "core/TriangleBvh.h"

#include "core/Face.h"
#include "core/FloatLanes.h"
#include "core/Vertex.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kBins = 16;
// A range is binned from at most about twice this many of its triangles.
constexpr int kSampled = 4096;
// Below this depth the cuts are surface-area estimates; from it on they
// halve the triangles, which bounds the depth whatever the geometry.
constexpr int kEstimatedDepth = TriangleBvh::kMaxDepth - 32;

// Widened in lanes, two steps rather than six; the fourth lane of each
// corner is along for the ride and never read.
struct Bounds {
    alignas(16) float lo[4] = { INFINITY, INFINITY, INFINITY, INFINITY };
    alignas(16) float hi[4] = { -INFINITY, -INFINITY, -INFINITY, -INFINITY };

    // Reads four floats from minimum and from maximum.
    void add(const float* minimum, const float* maximum)
    {
        const Lanes low = lanesAt(lo);
        const Lanes high = lanesAt(hi);
        const Lanes newLow = lanesAt(minimum);
        const Lanes newHigh = lanesAt(maximum);
        // As std::min(low, newLow) and std::max(high, newHigh) lane by lane.
        const Lanes lower = newLow < low ? newLow : low;
        const Lanes higher = high < newHigh ? newHigh : high;
        std::memcpy(lo, &lower, sizeof lower);
        std::memcpy(hi, &higher, sizeof higher);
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

using Reference = TriangleBvh::Piece;

static_assert(sizeof(Reference) == 32, "a piece fills half a cache line");

// Twice the centre of the reference's box.
void centreOf(const Reference& reference, float out[3])
{
    for (int axis = 0; axis < 3; ++axis)
        out[axis] = reference.lo[axis] + reference.hi[axis];
}

// A run of references with the box of their triangles and of their centres.
struct Range {
    int begin = 0;
    int end = 0;
    int triangles = 0;
    Bounds box;
    Bounds centres;

    int count() const { return end - begin; }
    void add(const Reference& reference)
    {
        float centre[4] = {};
        centreOf(reference, centre);
        box.add(reference.lo, reference.hi);
        centres.add(centre, centre);
        triangles += reference.triangles;
    }
};

// The references whose centres fall in one slice of a range.
struct Bin {
    Bounds box;
    int count = 0;
    int triangles = 0;
};

void cornerPosition(const Face& face, int corner, float out[3])
{
    const Vertex& vertex = *face.corners[corner].vertex;
    out[0] = vertex.x;
    out[1] = vertex.y;
    out[2] = vertex.z;
}

} // namespace

TriangleBvh::Piece TriangleBvh::wholeFace(const Face& face, int source)
{
    Piece piece;
    piece.source = source;
    const int corners = face.corners.count;
    // A triangle or a quad stays whole: its fan's boxes would be its own box or nearly.
    piece.fanCorner = corners == 3 || corners == 4 ? 1 : 0;
    piece.triangles = piece.fanCorner ? corners - 2 : 0;
    std::fill(piece.lo, piece.lo + 3, INFINITY);
    std::fill(piece.hi, piece.hi + 3, -INFINITY);
    for (int k = 0; k < corners; ++k) {
        float p[3];
        cornerPosition(face, k, p);
        for (int axis = 0; axis < 3; ++axis) {
            piece.lo[axis] = k == 0 ? p[axis] : std::min(piece.lo[axis], p[axis]);
            piece.hi[axis] = k == 0 ? p[axis] : std::max(piece.hi[axis], p[axis]);
        }
    }
    return piece;
}

class TriangleBvh::Builder {
public:
    Builder(Face* const* faces, LargeArray<Reference> pieces, int count, LargeArray<Corner> cornerRoom)
        : faces(faces)
        , references(std::move(pieces))
        , cornerRoom(std::move(cornerRoom))
    {
        const int total = cutLargeFaces(count);
        for (int i = 0; i < total; ++i)
            whole.add(references[size_t(i)]);
        whole.end = total;
    }

    // Fills the tree's arrays; a tree without triangles has no nodes.
    void build(TriangleBvh& tree)
    {
        for (int axis = 0; axis < 3; ++axis)
            tree.magnitude
                = std::max(tree.magnitude, std::max(std::fabs(whole.box.lo[axis]), std::fabs(whole.box.hi[axis])));
        if (whole.triangles == 0)
            return;
        // Every node but the root is an inner child of a node with at least
        // two children, each of which holds a reference of its own, so there
        // are fewer nodes than references.
        tree.nodes.reset(size_t(whole.count()));
        buildNode(tree, whole, 0);

        // The leaves' pieces, leaf after leaf in the order the nodes were
        // made, each as corner 0 and then its fan's corners.
        const size_t cornerCount = size_t(whole.triangles) + 2 * size_t(whole.count());
        if (cornerRoom.size() >= cornerCount)
            tree.corners = std::move(cornerRoom);
        else
            tree.corners.reset(cornerCount);
        tree.sources.reset(cornerCount);
        int at = 0;
        for (int n = 0; n < tree.nodeCount; ++n) {
            Node& node = tree.nodes[size_t(n)];
            for (int c = 0; c < 4; ++c) {
                if (node.count[c] <= 0)
                    continue;
                const int firstReference = node.first[c];
                node.first[c] = at;
                for (int i = firstReference; i < firstReference + leafPieces(node.count[c]); ++i)
                    at = layOut(tree, references[size_t(i)], at);
            }
        }
    }

private:
    // The node's children are cut from range; answers the node's index.
    int buildNode(TriangleBvh& tree, const Range& range, int depth)
    {
        const int index = tree.nodeCount++;
        Range lanes[4];
        lanes[0] = range;
        int laneCount = 1;
        while (laneCount < 4) {
            int widest = -1;
            for (int c = 0; c < laneCount; ++c)
                if (lanes[c].triangles > kLeafTriangles
                    && (widest < 0 || lanes[c].box.area() > lanes[widest].box.area()))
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
            } else if (lanes[c].triangles <= kLeafTriangles) {
                // The first reference, until the pieces are laid out.
                node.first[c] = lanes[c].begin;
                node.count[c] = leafCount(lanes[c]);
            } else {
                node.first[c] = buildNode(tree, lanes[c], depth + 1);
                node.count[c] = 0;
            }
        }
        tree.nodes[size_t(index)] = node;
        return index;
    }

    // Replaces, in place and in order, each whole face of five or more
    // corners by its fan triangles and drops each of fewer than three;
    // answers how many references that leaves.
    int cutLargeFaces(int count)
    {
        // Dropping first only moves references down, and cutting then only moves them up.
        int kept = 0;
        int total = 0;
        for (int i = 0; i < count; ++i) {
            const Reference& reference = references[size_t(i)];
            const int corners = reference.fanCorner ? 0 : faces[reference.source]->corners.count;
            if (reference.fanCorner == 0 && corners < 3)
                continue;
            references[size_t(kept++)] = reference;
            total += reference.fanCorner ? 1 : corners - 2;
        }
        for (int i = kept - 1, at = total; at > i + 1; --i) {
            const Reference reference = references[size_t(i)];
            if (reference.fanCorner) {
                references[size_t(--at)] = reference;
                continue;
            }
            const Face& face = *faces[reference.source];
            for (int k = face.corners.count - 2; k >= 1; --k)
                references[size_t(--at)] = fanTriangle(face, reference.source, k);
        }
        return total;
    }

    static Reference fanTriangle(const Face& face, int source, int k)
    {
        Reference reference;
        reference.source = source;
        reference.fanCorner = k;
        reference.triangles = 1;
        float p[3];
        cornerPosition(face, 0, p);
        std::copy(p, p + 3, reference.lo);
        std::copy(p, p + 3, reference.hi);
        for (int c = k; c <= k + 1; ++c) {
            cornerPosition(face, c, p);
            for (int axis = 0; axis < 3; ++axis) {
                reference.lo[axis] = std::min(reference.lo[axis], p[axis]);
                reference.hi[axis] = std::max(reference.hi[axis], p[axis]);
            }
        }
        return reference;
    }

    // Copies the reference's corners and source to the tree from corner at
    // on; answers the corner after them.
    int layOut(TriangleBvh& tree, const Reference& reference, int at) const
    {
        Face* face = faces[reference.source];
        const Array<FaceCorner>& loop = face->corners;
        unsigned char* source = tree.sources[size_t(at)].bytes;
        std::memcpy(source, &face, sizeof(Face*));
        for (int c = 0; c < reference.triangles + 2; ++c, ++at) {
            const int k = c == 0 ? 0 : reference.fanCorner + c - 1;
            cornerPosition(*face, k, tree.corners[size_t(at)].position);
            std::memcpy(source + sourceNormalAt(c), loop[k].vertex->normal, sizeof(float[3]));
        }
        return at;
    }

    // A leaf lane's count of the range's pieces, with a bit for each quad.
    int leafCount(const Range& range) const
    {
        int count = range.count();
        for (int i = 0; i < range.count(); ++i)
            if (references[size_t(range.begin + i)].triangles == 2)
                count |= 1 << (4 + i);
        return count;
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
        // Clamped before converting: centres near the float range may overflow.
        auto binOf = [&](const Reference& reference) {
            const float at = (reference.lo[axis] + reference.hi[axis] - low) * scale;
            return at >= 0 ? (at < kBins - 1 ? int(at) : kBins - 1) : 0;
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
            bin.triangles += reference.triangles;
            bin.box.add(reference.lo, reference.hi);
            if (i + stride >= range.end)
                break;
            const Reference& next = references[size_t(i + stride)];
            Bin& other = others[binOf(next)];
            ++other.count;
            other.triangles += next.triangles;
            other.box.add(next.lo, next.hi);
        }
        for (int b = 0; b < kBins; ++b) {
            bins[b].count += others[b].count;
            bins[b].triangles += others[b].triangles;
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

        Range below;
        Range above;
        Reference* all = references.get();
        int i = range.begin;
        int j = range.end - 1;
        if (stride == 1) {
            // Every triangle was binned: the sides' boxes are their bins',
            // and their centres' bounds are taken as those boxes.
            for (;;) {
                while (i <= j && binOf(all[i]) < cut)
                    ++i;
                while (i <= j && binOf(all[j]) >= cut)
                    --j;
                if (i > j)
                    break;
                std::swap(all[i++], all[j--]);
            }
            for (int b = 0; b < kBins; ++b) {
                Range& side = b < cut ? below : above;
                side.box.add(bins[b].box);
                side.triangles += bins[b].triangles;
            }
            for (Range* side : { &below, &above })
                for (int axis = 0; axis < 3; ++axis) {
                    side->centres.lo[axis] = 2 * side->box.lo[axis];
                    side->centres.hi[axis] = 2 * side->box.hi[axis];
                }
        } else {
            // Gathered in locals, which the compiler can keep in registers.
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

    Face* const* faces;
    LargeArray<Reference> references;
    LargeArray<Corner> cornerRoom;
    Range whole;
};

TriangleBvh::TriangleBvh(Face* const* faces, LargeArray<Piece> pieces, int count, LargeArray<Corner> cornerRoom)
{
    Builder(faces, std::move(pieces), count, std::move(cornerRoom)).build(*this);
}
