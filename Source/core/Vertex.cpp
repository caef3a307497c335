// Vertex construction and recycling.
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

// Position, normal, weight and number keep their values; only the links to other elements go.
void Vertex::clear()
{
    mirrorPartner = nullptr;
    faces.clear();
}

void Vertex::recycle()
{
    // A vertex already resting in the pool is left alone, so a second recycle does not release it
    // twice.
    if (ObjectPool<Vertex>::isResting(this))
        return;
    clear();
    ObjectPool<Vertex>::release(this);
}

void Vertex::copyFrom(const Geometry& other)
{
    // The cast is unchecked, so other must really be a Vertex.
    const Vertex& vertex = static_cast<const Vertex&>(other);
    x = vertex.x;
    y = vertex.y;
    z = vertex.z;
    mirrorPartner = vertex.mirrorPartner;
}

Vertex Vertex::plus(const Vertex& other) const
{
    // The result goes through the Point3D constructor, so its normal is zero, not that of either
    // operand.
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

// Reads through sourceVertex at once, so it must not be null; later moves of the source do not
// reach this copy.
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
    // clear() knows only Vertex's own links, so source is dropped here.
    source = nullptr;
    ObjectPool<ProxyVertex>::release(this);
}
