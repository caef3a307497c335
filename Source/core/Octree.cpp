// Building the face octree: root bounds, insertion, splitting, pruning and
// fitting the boxes to what each subtree holds.
#include "core/Octree.h"

#include "core/InnerShape.h"
#include "core/OctreeLayout.h"
#include "core/Scalar.h"
#include "core/Vertex.h"

#include <cmath>

namespace {

// Calls visit on every point of the element; kinds without points have none.
template <class Visit>
void visitElementPoints(const Geometry* element, Visit visit)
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

bool liesWithin(const Point3D& p, const Point3D& minimum, const Point3D& maximum)
{
    return p.x >= minimum.x && p.x <= maximum.x && p.y >= minimum.y && p.y <= maximum.y && p.z >= minimum.z
        && p.z <= maximum.z;
}

// In place, without the temporaries of componentMin: building widens boxes
// millions of times.
void widen(Point3D& minimum, Point3D& maximum, const Point3D& p)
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

} // namespace

Octree::Octree(int depthBudget)
    : depth(depthBudget)
{
}

Octree::~Octree()
{
    for (Octree* child : children)
        delete child;
}

void Octree::build(const InnerShape& mesh)
{
    bool started = false;
    addBoundsOf(mesh, started);
    insertFacesOf(mesh);
    finishBuilding();
}

void Octree::buildFromShapes(const Array<InnerShape*>& meshes)
{
    bool started = false;
    for (const InnerShape* mesh : meshes)
        addBoundsOf(*mesh, started);
    for (const InnerShape* mesh : meshes)
        insertFacesOf(*mesh);
    finishBuilding();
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

void Octree::insertFacesOf(const InnerShape& mesh)
{
    for (Face* face : mesh.faces)
        if (faceIsFinite(*face))
            insert(face);
}

void Octree::finishBuilding()
{
    prune();
    for (Octree* child : children)
        child->fitBoxes();
    fitBox(false);
    layout.reset(new OctreeLayout(*this));
}

void Octree::discardLayout()
{
    layout.reset();
}

Octree* Octree::childTakingElement(const Geometry* element, const ElementBox& box) const
{
    // A box holds every point of the element exactly when it holds their
    // bounds; an element without points is held by none.
    const Point3D& lo = box.minimum;
    const Point3D& hi = box.maximum;
    const bool hasPoints = box.hasPoints;
    for (Octree* child : children)
        if (hasPoints && liesWithin(lo, child->boxMinimum, child->boxMaximum)
            && liesWithin(hi, child->boxMinimum, child->boxMaximum))
            return child;

    // A face straddling octants goes to the smallest one it has a corner in;
    // the boxes are fitted to what they hold once building ends.
    Octree* smallest = nullptr;
    double smallestVolume = 0;
    for (Octree* child : children) {
        if (!child->touchesElement(element))
            continue;
        const double volume = boxVolume(*child);
        if (!smallest || volume < smallestVolume) {
            smallest = child;
            smallestVolume = volume;
        }
    }
    if (smallest)
        return smallest;

    Point3D elementMiddle;
    elementCentre(elementMiddle, element);
    Octree* nearest = children[0];
    Point3D middle;
    double nearestDistance = squaredDistance(nearest->centre(middle), elementMiddle);
    for (int i = 1; i < children.count; ++i) {
        const double distance = squaredDistance(children[i]->centre(middle), elementMiddle);
        if (distance < nearestDistance) {
            nearest = children[i];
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
    discardLayout();
    if (depth >= 1 && children.count > 0) {
        childTakingElement(element, box)->insertWithBox(element, box);
        return;
    }
    elements.append(element);
    if (depth >= 1 && elements.count > kLeafCapacity)
        split();
}

void Octree::split()
{
    discardLayout();
    if (children.count > 0 || depth < 1)
        return;
    const float lowX[2] = {boxMinimum.x, midway(boxMinimum.x, boxMaximum.x)};
    const float lowY[2] = {boxMinimum.y, midway(boxMinimum.y, boxMaximum.y)};
    const float lowZ[2] = {boxMinimum.z, midway(boxMinimum.z, boxMaximum.z)};
    const float highX[2] = {lowX[1], boxMaximum.x};
    const float highY[2] = {lowY[1], boxMaximum.y};
    const float highZ[2] = {lowZ[1], boxMaximum.z};
    // Child order: z varies fastest, then x, then y.
    for (int i = 0; i < 8; ++i) {
        const int hx = (i >> 1) & 1;
        const int hy = (i >> 2) & 1;
        const int hz = i & 1;
        Octree* child = new Octree(depth - 1);
        child->boxMinimum.setCoordinates(lowX[hx], lowY[hy], lowZ[hz]);
        child->boxMaximum.setCoordinates(highX[hx], highY[hy], highZ[hz]);
        children.append(child);
    }
    Array<Geometry*> held(std::move(elements));
    for (Geometry* element : held)
        insert(element);
}

void Octree::prune()
{
    discardLayout();
    for (int i = 0; i < children.count;) {
        Octree* child = children[i];
        child->prune();
        // Its empty descendants are gone already, so no children means none held anything.
        if (child->elements.count == 0 && child->children.count == 0) {
            children.removeAt(i);
            delete child;
        } else {
            ++i;
        }
    }
}

void Octree::fitBox(bool grow)
{
    discardLayout();
    Point3D lo = boxMinimum;
    Point3D hi = boxMaximum;
    if (elements.count > 0) {
        elementBounds(elements[0], lo, hi);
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
    out.setCoordinates(midway(boxMinimum.x, boxMaximum.x), midway(boxMinimum.y, boxMaximum.y),
        midway(boxMinimum.z, boxMaximum.z));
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
