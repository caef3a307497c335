// Building the face octree, all at once or element by element: root bounds,
// insertion, splitting, pruning and fitting the boxes to what each subtree holds.
#include "core/Octree.h"

#include "core/FloatLanes.h"
#include "core/InnerShape.h"
#include "core/LargeStorage.h"
#include "core/Scalar.h"
#include "core/TriangleBvh.h"
#include "core/Vertex.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace {

// Calls visit on every point of the element; kinds without points have none.
template <class Visit> void visitElementPoints(const Geometry* element, Visit visit)
{
    switch (element->elementType()) {
    case ElementType::Vertex:
        visit(*static_cast<const Vertex*>(element));
        break;
    case ElementType::Edge: {
        const Edge* edge = static_cast<const Edge*>(element);
        visit(*edge->vertex1);
        visit(*edge->vertex2);
        break;
    }
    case ElementType::Face:
        for (const FaceCorner& corner : static_cast<const Face*>(element)->corners)
            visit(*corner.vertex);
        break;
    default:
        break;
    }
}

bool isFinite(const Point3D& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool faceIsFinite(const Face& face)
{
    for (const FaceCorner& corner : face.corners)
        if (!isFinite(*corner.vertex))
            return false;
    return true;
}

bool liesWithin(const Point3D& p, const BoxCorner& minimum, const BoxCorner& maximum)
{
    return p.x >= minimum.x && p.x <= maximum.x && p.y >= minimum.y && p.y <= maximum.y && p.z >= minimum.z
        && p.z <= maximum.z;
}

// In place, without the temporaries of componentMin: building widens boxes
// millions of times. For points and box corners alike.
template <class Corner, class Point> void widen(Corner& minimum, Corner& maximum, const Point& p)
{
    minimum.setCoordinates(minFloat(minimum.x, p.x), minFloat(minimum.y, p.y), minFloat(minimum.z, p.z));
    maximum.setCoordinates(maxFloat(maximum.x, p.x), maxFloat(maximum.y, p.y), maxFloat(maximum.z, p.z));
}

// The bounds of the element's points; false, leaving them, when it has none.
bool boundsOfPoints(const Geometry* element, Point3D& minimum, Point3D& maximum)
{
    bool started = false;
    visitElementPoints(element, [&](const Point3D& p) {
        if (!started) {
            minimum = p;
            maximum = p;
            started = true;
        }
        widen(minimum, maximum, p);
    });
    return started;
}

// The same as plain coordinates, as an element's bounds travel down the tree.
bool boundsOfPoints(const Geometry* element, float minimum[3], float maximum[3])
{
    Point3D lo;
    Point3D hi;
    if (!boundsOfPoints(element, lo, hi))
        return false;
    minimum[0] = lo.x;
    minimum[1] = lo.y;
    minimum[2] = lo.z;
    maximum[0] = hi.x;
    maximum[1] = hi.y;
    maximum[2] = hi.z;
    return true;
}

BoxCorner cornerAt(const float p[3])
{
    return BoxCorner(p[0], p[1], p[2]);
}

bool boxHolds(const Octree& node, const float p[3])
{
    return p[0] >= node.boxMinimum.x && p[0] <= node.boxMaximum.x && p[1] >= node.boxMinimum.y
        && p[1] <= node.boxMaximum.y && p[2] >= node.boxMinimum.z && p[2] <= node.boxMaximum.z;
}

// Halfway in double, so that boxes near the float range do not overflow.
float midway(float a, float b)
{
    return float((double(a) + double(b)) / 2);
}

double boxVolume(const Octree& node)
{
    return std::fabs(double(node.boxMaximum.x) - node.boxMinimum.x)
        * std::fabs(double(node.boxMaximum.y) - node.boxMinimum.y)
        * std::fabs(double(node.boxMaximum.z) - node.boxMinimum.z);
}

double squaredDistance(const Point3D& a, const Point3D& b)
{
    const double dx = double(a.x) - b.x;
    const double dy = double(a.y) - b.y;
    const double dz = double(a.z) - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// The octants, one bit each, that hold what lies within the halves
// OnePassBuild::halvesHolding gives, for each value it can give.
struct OctantsWithin {
    unsigned char octants[64];
};

constexpr OctantsWithin octantsWithinHalves()
{
    // Octant i takes the high x half when bit 1 of i is set, high y with bit 2, high z with bit 0.
    constexpr int highBit[3] = { 2, 4, 1 };
    OctantsWithin table {};
    for (unsigned halves = 0; halves < 64; ++halves)
        for (int octant = 0; octant < 8; ++octant) {
            bool holds = true;
            for (int axis = 0; axis < 3; ++axis)
                holds = holds && (halves >> ((octant & highBit[axis]) ? 3 + axis : axis) & 1);
            if (holds)
                table.octants[halves] = static_cast<unsigned char>(table.octants[halves] | 1u << octant);
        }
    return table;
}

constexpr OctantsWithin kOctantsWithin = octantsWithinHalves();

} // namespace

Octree::Octree(int depthBudget)
    : depth(depthBudget)
{
}

Octree::~Octree()
{
    for (Octree* child : children)
        destroy(child);
}

void Octree::destroy(Octree* node)
{
    if (node->inBlock)
        node->~Octree();
    else
        delete node;
}

static_assert(sizeof(Octree) == 80, "a node's fields are laid out without gaps");

struct Octree::NodeBlocks {
    // A block is a whole huge page, which storage maps on its own, and holds
    // as many nodes as fit.
    static constexpr size_t kBlockBytes = size_t(2) << 20;
    static constexpr size_t kNodesPerBlock = kBlockBytes / sizeof(Octree);

    std::vector<LargeArray<unsigned char>> blocks;
    size_t usedInLast = kNodesPerBlock;
    // Every leaf's elements, leaf after leaf.
    LargeArray<Geometry*> leafElements;

    Octree* make(int depth)
    {
        if (usedInLast == kNodesPerBlock) {
            blocks.emplace_back(kBlockBytes);
            usedInLast = 0;
        }
        Octree* node = new (blocks.back().get() + usedInLast++ * sizeof(Octree)) Octree(depth);
        node->inBlock = true;
        return node;
    }
};

// Fills a fresh root with every face at once, top-down, into the very tree
// that inserting them one by one gives: a node that would receive more than
// its capacity splits, the rules that route an element depend only on the
// octants' boxes, and each node's faces keep the list's order. Empty octants
// are never made, so nothing is left to prune; boxes are fitted on the way
// back up from the bounds the faces carry. The faces' pieces (bounds and
// index) move down the tree; their corners stay where they were copied.
class Octree::OnePassBuild {
public:
    OnePassBuild(const Array<const InnerShape*>& meshes, NodeBlocks& nodeBlocks)
        : nodeBlocks(nodeBlocks)
    {
        int total = 0;
        size_t slots = 0;
        for (const InnerShape* mesh : meshes) {
            total += mesh->faces.count;
            for (const Face* face : mesh->faces)
                slots += size_t(TriangleBvh::slotsFor(face->corners.count));
        }
        faces.reset(size_t(total));
        placed.reset(slots);
        corners.reset(kCopiedCorners * size_t(total));
        for (const InnerShape* mesh : meshes)
            for (Face* face : mesh->faces)
                if (faceIsFinite(*face)) {
                    faces[size_t(faceCount)] = face;
                    placed[size_t(faceCount)] = TriangleBvh::wholeFace(*face, faceCount);
                    copyCorners(*face, faceCount);
                    ++faceCount;
                }
        octant.reset(size_t(faceCount));
        nodeBlocks.leafElements.reset(size_t(faceCount));
        for (int i = 0; i < 8; ++i)
            router.children.append(new Octree(0));
    }

    // Fills the root and makes the triangle hierarchy over its faces, whose
    // pieces it hands on in the order of the leaves.
    TriangleBvh* fill(Octree& root)
    {
        fillNode(root, 0, faceCount);
        return new TriangleBvh(faces.get(), std::move(placed), faceCount, std::move(corners));
    }

private:
    // A face on its way down, with its bounds worked out once, so that routing
    // it reads a vertex only when it straddles octants.
    using PlacedFace = TriangleBvh::Piece;

    template <class Visit> void visitPoints(const PlacedFace& placedFace, Visit visit) const
    {
        if (placedFace.fanCorner == 0) {
            visitElementPoints(faces[size_t(placedFace.source)], [&](const Point3D& p) { visit(p.x, p.y, p.z); });
            return;
        }
        const TriangleBvh::Corner* corner = &corners[kCopiedCorners * size_t(placedFace.source)];
        for (int k = 0; k < placedFace.triangles + 2; ++k)
            visit(corner[k].position[0], corner[k].position[1], corner[k].position[2]);
    }

    // A triangle's or a quad's corners, which a face straddling octants is
    // routed by; larger faces, rare, are read from their vertices.
    void copyCorners(const Face& face, int index)
    {
        if (face.corners.count > int(kCopiedCorners))
            return;
        TriangleBvh::Corner* corner = &corners[kCopiedCorners * size_t(index)];
        for (const FaceCorner& faceCorner : face.corners) {
            const Vertex& vertex = *faceCorner.vertex;
            corner->position[0] = vertex.x;
            corner->position[1] = vertex.y;
            corner->position[2] = vertex.z;
            ++corner;
        }
    }

    static ElementBox boxOf(const PlacedFace& placedFace)
    {
        ElementBox bounds;
        bounds.hasPoints = placedFace.lo[0] <= placedFace.hi[0];
        std::copy(placedFace.lo, placedFace.lo + 3, bounds.minimum);
        std::copy(placedFace.hi, placedFace.hi + 3, bounds.maximum);
        return bounds;
    }

    // Routes the faces placed[begin, end) to the node's octants, moving
    // their pieces in place so that each octant's lie in one run, octant by
    // octant: each level reads and writes its runs in order rather than
    // reaching into the whole list once per face.
    void fillNode(Octree& node, int begin, int end)
    {
        const int count = end - begin;
        if (node.depth < 1 || count <= kLeafCapacity) {
            fillLeaf(node, begin, end);
            return;
        }
        setOctants(node);
        int counts[8] = {};
        for (int i = begin; i < end; ++i) {
            const int taker = octantTaking(placed[size_t(i)]);
            octant[size_t(i)] = static_cast<unsigned char>(taker);
            ++counts[taker];
        }
        int starts[8];
        int nonEmpty = 0;
        for (int c = 0, at = begin; c < 8; at += counts[c++]) {
            starts[c] = at;
            nonEmpty += counts[c] > 0 ? 1 : 0;
        }
        gatherByOctant(starts, counts);
        node.children.reserve(nonEmpty);
        for (int c = 0; c < 8; ++c) {
            if (counts[c] == 0)
                continue;
            Octree* child = nodeBlocks.make(node.depth - 1);
            child->boxMinimum = router.children[c]->boxMinimum;
            child->boxMaximum = router.children[c]->boxMaximum;
            node.children.append(child);
        }
        for (int c = 0, made = 0; c < 8; ++c)
            if (counts[c] > 0)
                fillNode(*node.children[made++], starts[c], starts[c] + counts[c]);
        node.fitBox(false);
    }

    // Swaps each piece into its octant's run, following each displaced piece
    // on to where it belongs; every piece moves at most once.
    void gatherByOctant(const int starts[8], const int counts[8])
    {
        int next[8];
        std::copy(starts, starts + 8, next);
        for (int c = 0; c < 8; ++c) {
            const int runEnd = starts[c] + counts[c];
            while (next[c] < runEnd) {
                const size_t at = size_t(next[c]);
                int belongs = octant[at];
                while (belongs != c) {
                    const size_t to = size_t(next[belongs]++);
                    std::swap(placed[at], placed[to]);
                    std::swap(octant[at], octant[to]);
                    belongs = octant[at];
                }
                ++next[c];
            }
        }
    }

    // Routing shuffles a node's pieces; a leaf puts them back in the list's
    // order, which its faces and the hierarchy's input keep.
    void fillLeaf(Octree& node, int begin, int end)
    {
        PlacedFace* first = placed.get() + begin;
        PlacedFace* last = first + (end - begin);
        std::sort(first, last, [](const PlacedFace& a, const PlacedFace& b) { return a.source < b.source; });
        Geometry** run = nodeBlocks.leafElements.get() + begin;
        for (int i = 0; i < end - begin; ++i)
            run[i] = faces[size_t(first[i].source)];
        node.elements.viewRun(run, end - begin);
        fitToFaces(node, first, end - begin);
    }

    void setOctants(const Octree& node)
    {
        for (int i = 0; i < 8; ++i) {
            Octree& octantNode = *router.children[i];
            node.octantBox(i, octantNode.boxMinimum, octantNode.boxMaximum);
            octantVolume[i] = boxVolume(octantNode);
        }
        // By volume, the lower index first among equals.
        for (int i = 0; i < 8; ++i) {
            int at = i;
            for (; at > 0 && octantVolume[i] < octantVolume[bySize[at - 1]]; --at)
                bySize[at] = bySize[at - 1];
            bySize[at] = i;
        }
        octantsInIndexOrder = true;
        for (int i = 0; i < 8; ++i)
            octantsInIndexOrder = octantsInIndexOrder && bySize[i] == i;
        const BoxCorner& low = router.children[0]->boxMinimum;
        const BoxCorner& middle = router.children[0]->boxMaximum;
        const BoxCorner& high = router.children[7]->boxMaximum;
        lows = Lanes { low.x, low.y, low.z, 0 };
        middles = Lanes { middle.x, middle.y, middle.z, 0 };
        highs = Lanes { high.x, high.y, high.z, 0 };
    }

    // Where lo to hi lies on each axis: bit axis set when within the low
    // half, bit 3 + axis within the high; both on the middle plane, neither
    // outside the node. The axes are tested side by side; the fourth lane
    // is along for the ride.
    unsigned halvesHolding(const Lanes& lo, const Lanes& hi) const
    {
        const LaneMask low = (lo >= lows) & (hi <= middles) & LaneMask { 1, 2, 4, 0 };
        const LaneMask high = (lo >= middles) & (hi <= highs) & LaneMask { 8, 16, 32, 0 };
        const LaneMask either = low | high;
        return unsigned(either[0] | either[1] | either[2]);
    }

    // childTakingElement among the octants, worked out with the halves
    // each axis is split into rather than box by box.
    int octantTaking(const PlacedFace& placedFace) const
    {
        const ElementBox box = boxOf(placedFace);
        if (!box.hasPoints)
            return router.childTakingElement(box, [&](auto visit) { visitPoints(placedFace, visit); });
        // The first octant holding the box, which takes the low half of every axis that has one.
        const unsigned holding = kOctantsWithin.octants[halvesHolding(lanesAt(placedFace.lo), lanesAt(placedFace.hi))];
        if (holding)
            return __builtin_ctz(holding);
        unsigned touched = 0;
        visitPoints(placedFace, [&](float x, float y, float z) {
            const Lanes p = { x, y, z, 0 };
            touched |= kOctantsWithin.octants[halvesHolding(p, p)];
        });
        if (touched && octantsInIndexOrder)
            return __builtin_ctz(touched);
        for (int octantIndex : bySize)
            if (touched >> octantIndex & 1)
                return octantIndex;
        return router.childTakingElement(box, [&](auto visit) { visitPoints(placedFace, visit); });
    }

    // fitBox(false) for a leaf, from the bounds worked out once.
    static void fitToFaces(Octree& node, const PlacedFace* pieces, int count)
    {
        for (int i = 0; i < count; ++i) {
            const ElementBox box = boxOf(pieces[i]);
            if (!box.hasPoints)
                continue;
            if (i == 0) {
                node.boxMinimum = cornerAt(box.minimum);
                node.boxMaximum = cornerAt(box.maximum);
            }
            widen(node.boxMinimum, node.boxMaximum, cornerAt(box.minimum));
            widen(node.boxMinimum, node.boxMaximum, cornerAt(box.maximum));
        }
    }

    // The faces in the list's order; their pieces, in the order the tree's
    // nodes hold them and at last the leaves', with room for the hierarchy
    // to cut large faces into; the octant each piece goes to, beside it.
    NodeBlocks& nodeBlocks;
    LargeArray<Face*> faces;
    LargeArray<PlacedFace> placed;
    // Room for each face's corners, which a quad mesh's hierarchy then lays
    // its own corners out in, so that copying them costs no memory of its own.
    static constexpr size_t kCopiedCorners = 4;
    LargeArray<TriangleBvh::Corner> corners;
    LargeArray<unsigned char> octant;
    int faceCount = 0;
    // Its eight children stand in for the octants of the node being filled.
    Octree router { 1 };
    double octantVolume[8];
    // The octants from the smallest, as a straddling face goes to the smallest it has a corner in.
    int bySize[8];
    // True when the octants' volumes are equal, as they mostly are.
    bool octantsInIndexOrder = true;
    // Each axis is split into low to middle and middle to high.
    Lanes lows;
    Lanes middles;
    Lanes highs;
};

void Octree::build(const InnerShape& mesh)
{
    Array<const InnerShape*> meshes;
    meshes.append(&mesh);
    buildFromMeshes(meshes);
}

void Octree::buildFromShapes(const Array<InnerShape*>& meshes)
{
    Array<const InnerShape*> listed;
    for (const InnerShape* mesh : meshes)
        listed.append(mesh);
    buildFromMeshes(listed);
}

void Octree::buildFromMeshes(const Array<const InnerShape*>& meshes)
{
    bool started = false;
    for (const InnerShape* mesh : meshes)
        addBoundsOf(*mesh, started);
    if (!nodeBlocks)
        nodeBlocks.reset(new NodeBlocks);
    OnePassBuild building(meshes, *nodeBlocks);
    rayIndex.reset(building.fill(*this));
}

void Octree::addBoundsOf(const InnerShape& mesh, bool& started)
{
    for (const Vertex* vertex : mesh.vertices) {
        if (!isFinite(*vertex))
            continue;
        if (!started) {
            boxMinimum = *vertex;
            boxMaximum = *vertex;
            started = true;
        }
        widen(boxMinimum, boxMaximum, *vertex);
    }
}

void Octree::discardRayIndex()
{
    rayIndex.reset();
}

void Octree::octantBox(int octant, BoxCorner& minimum, BoxCorner& maximum) const
{
    // z varies fastest, then x, then y.
    const int hx = (octant >> 1) & 1;
    const int hy = (octant >> 2) & 1;
    const int hz = octant & 1;
    const float middleX = midway(boxMinimum.x, boxMaximum.x);
    const float middleY = midway(boxMinimum.y, boxMaximum.y);
    const float middleZ = midway(boxMinimum.z, boxMaximum.z);
    minimum.setCoordinates(hx ? middleX : boxMinimum.x, hy ? middleY : boxMinimum.y, hz ? middleZ : boxMinimum.z);
    maximum.setCoordinates(hx ? boxMaximum.x : middleX, hy ? boxMaximum.y : middleY, hz ? boxMaximum.z : middleZ);
}

template <class VisitPoints> int Octree::childTakingElement(const ElementBox& box, VisitPoints visitPoints) const
{
    // A box holds every point of the element exactly when it holds their
    // bounds; an element without points is held by none.
    if (box.hasPoints)
        for (int i = 0; i < children.count; ++i)
            if (boxHolds(*children[i], box.minimum) && boxHolds(*children[i], box.maximum))
                return i;

    // A face straddling octants goes to the smallest one it has a corner in;
    // the boxes are fitted to what they hold once building ends.
    int smallest = -1;
    double smallestVolume = 0;
    for (int i = 0; i < children.count; ++i) {
        bool touches = false;
        visitPoints([&](float x, float y, float z) {
            const float p[3] = { x, y, z };
            touches = touches || boxHolds(*children[i], p);
        });
        if (!touches)
            continue;
        const double volume = boxVolume(*children[i]);
        if (smallest < 0 || volume < smallestVolume) {
            smallest = i;
            smallestVolume = volume;
        }
    }
    if (smallest >= 0)
        return smallest;

    // The centre of the element's bounds; the origin for an element without points.
    Point3D elementMiddle;
    if (box.hasPoints)
        elementMiddle.setCoordinates(midway(box.minimum[0], box.maximum[0]), midway(box.minimum[1], box.maximum[1]),
            midway(box.minimum[2], box.maximum[2]));
    int nearest = 0;
    Point3D middle;
    double nearestDistance = squaredDistance(children[0]->centre(middle), elementMiddle);
    for (int i = 1; i < children.count; ++i) {
        const double distance = squaredDistance(children[i]->centre(middle), elementMiddle);
        if (distance < nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    return nearest;
}

void Octree::insert(Geometry* element)
{
    ElementBox box;
    box.hasPoints = boundsOfPoints(element, box.minimum, box.maximum);
    insertWithBox(element, box);
}

void Octree::insertWithBox(Geometry* element, const ElementBox& box)
{
    discardRayIndex();
    if (depth >= 1 && children.count > 0) {
        const int taker = childTakingElement(box,
            [element](auto visit) { visitElementPoints(element, [&](const Point3D& p) { visit(p.x, p.y, p.z); }); });
        children[taker]->insertWithBox(element, box);
        return;
    }
    elements.append(element);
    if (depth >= 1 && elements.count > kLeafCapacity)
        split();
}

void Octree::split()
{
    discardRayIndex();
    if (children.count > 0 || depth < 1)
        return;
    children.reserve(8);
    for (int i = 0; i < 8; ++i) {
        Octree* child = new Octree(depth - 1);
        octantBox(i, child->boxMinimum, child->boxMaximum);
        children.append(child);
    }
    const Array<Geometry*> held = elements.takeList();
    for (Geometry* element : held)
        insert(element);
}

void Octree::prune()
{
    discardRayIndex();
    for (int i = 0; i < children.count;) {
        Octree* child = children[i];
        child->prune();
        // Its empty descendants are gone already, so no children means none held anything.
        if (child->elements.count == 0 && child->children.count == 0) {
            children.removeAt(i);
            destroy(child);
        } else {
            ++i;
        }
    }
}

void Octree::fitBox(bool grow)
{
    discardRayIndex();
    BoxCorner lo = boxMinimum;
    BoxCorner hi = boxMaximum;
    if (elements.count > 0) {
        Point3D first = lo.point();
        Point3D last = hi.point();
        elementBounds(elements[0], first, last);
        lo = first;
        hi = last;
    } else if (children.count > 0) {
        lo = children[0]->boxMinimum;
        hi = children[0]->boxMaximum;
    }
    for (const Octree* child : children) {
        if (child->boxMinimum.x == child->boxMaximum.x && child->boxMinimum.y == child->boxMaximum.y
            && child->boxMinimum.z == child->boxMaximum.z)
            continue;
        widen(lo, hi, child->boxMinimum);
        widen(lo, hi, child->boxMaximum);
    }
    for (const Geometry* element : elements)
        visitElementPoints(element, [&](const Point3D& p) { widen(lo, hi, p); });
    if (grow) {
        widen(boxMinimum, boxMaximum, lo);
        widen(boxMinimum, boxMaximum, hi);
    } else {
        boxMinimum = lo;
        boxMaximum = hi;
    }
}

void Octree::fitBoxes()
{
    for (Octree* child : children)
        child->fitBoxes();
    fitBox(false);
}

Point3D& Octree::centre(Point3D& out) const
{
    out.setCoordinates(
        midway(boxMinimum.x, boxMaximum.x), midway(boxMinimum.y, boxMaximum.y), midway(boxMinimum.z, boxMaximum.z));
    return out;
}

int Octree::countElements() const
{
    int count = elements.count;
    for (const Octree* child : children)
        count += child->countElements();
    return count;
}

void Octree::elementBounds(const Geometry* element, Point3D& minimum, Point3D& maximum)
{
    boundsOfPoints(element, minimum, maximum);
}

Point3D& Octree::elementCentre(Point3D& out, const Geometry* element)
{
    Point3D minimum;
    Point3D maximum;
    elementBounds(element, minimum, maximum);
    out.setCoordinates(midway(minimum.x, maximum.x), midway(minimum.y, maximum.y), midway(minimum.z, maximum.z));
    return out;
}

bool Octree::containsElement(const Geometry* element) const
{
    bool any = false;
    bool all = true;
    visitElementPoints(element, [&](const Point3D& p) {
        any = true;
        all = all && liesWithin(p, boxMinimum, boxMaximum);
    });
    return any && all;
}

bool Octree::touchesElement(const Geometry* element) const
{
    bool touches = false;
    visitElementPoints(element, [&](const Point3D& p) { touches = touches || liesWithin(p, boxMinimum, boxMaximum); });
    return touches;
}
