// Vertex construction, recycling and displacement.
#include "core/Vertex.h"

#include "core/ObjectPool.h"

Vertex::Vertex(float px, float py, float pz) : Point3D(px, py, pz) {}

Vertex::Vertex(const Point3D& position) : Point3D(position.x, position.y, position.z) {}

Vertex::Vertex(const Vertex& other) : Point3D(other.x, other.y, other.z)
{
    normal[0] = other.normal[0];
    normal[1] = other.normal[1];
    normal[2] = other.normal[2];
}

// Whole-level passes ask these instead of walking every level vertex.
namespace {

int heldDisplacements = 0;
uint64_t displacementsMade = 0;

} // namespace

Vertex::~Vertex()
{
    releaseDisplacement();
}

void Vertex::clear()
{
    releaseDisplacement();
    mirrorPartner = nullptr;
    clearFlag(kLevelVertex);
    faces.clear();
}

void Vertex::recycle()
{
    if (ObjectPool<Vertex>::isResting(this))
        return;
    clear();
    ObjectPool<Vertex>::release(this);
}

void Vertex::copyFrom(const Geometry& other)
{
    const Vertex& vertex = static_cast<const Vertex&>(other);
    x = vertex.x;
    y = vertex.y;
    z = vertex.z;
    mirrorPartner = vertex.mirrorPartner;
}

Vertex Vertex::plus(const Vertex& other) const
{
    return Vertex(Point3D::plus(other));
}

Vertex Vertex::minus(const Vertex& other) const
{
    return Vertex(Point3D::minus(other));
}

Vertex Vertex::cross(const Vertex& other) const
{
    return Vertex(Point3D::cross(other));
}

Vertex Vertex::normalized() const
{
    return Vertex(Point3D::normalized());
}

void Vertex::setPositionAndNormal(const Vertex& other)
{
    x = other.x;
    y = other.y;
    z = other.z;
    normal[0] = other.normal[0];
    normal[1] = other.normal[1];
    normal[2] = other.normal[2];
}

float* Vertex::ensureDisplacement()
{
    if (!displacement) {
        displacement = new float[3]{0, 0, 0};
        ++heldDisplacements;
        ++displacementsMade;
    }
    return displacement;
}

void Vertex::releaseDisplacement()
{
    if (!displacement)
        return;
    delete[] displacement;
    displacement = nullptr;
    --heldDisplacements;
}

int Vertex::displacementCount()
{
    return heldDisplacements;
}

uint64_t Vertex::displacementGeneration()
{
    return displacementsMade;
}

Point3D Vertex::displacementOrPosition() const
{
    if (!isLevelVertex())
        return Point3D(x, y, z);
    return displacement ? Point3D(displacement) : Point3D(0, 0, 0);
}

void Vertex::setDisplacementOrPosition(const Point3D& vector)
{
    if (!isLevelVertex()) {
        setCoordinates(vector.x, vector.y, vector.z);
        return;
    }
    float* d = ensureDisplacement();
    setCoordinates(x - d[0] + vector.x, y - d[1] + vector.y, z - d[2] + vector.z);
    d[0] = vector.x;
    d[1] = vector.y;
    d[2] = vector.z;
}

void Vertex::addOffset(const Point3D& offset)
{
    if (isLevelVertex()) {
        float* d = ensureDisplacement();
        d[0] += offset.x;
        d[1] += offset.y;
        d[2] += offset.z;
    }
    x += offset.x;
    y += offset.y;
    z += offset.z;
}

ProxyVertex::ProxyVertex(Vertex* sourceVertex)
    : Vertex(*sourceVertex)
    , source(sourceVertex)
{
}

void ProxyVertex::recycle()
{
    if (ObjectPool<ProxyVertex>::isResting(this))
        return;
    clear();
    source = nullptr;
    ObjectPool<ProxyVertex>::release(this);
}
