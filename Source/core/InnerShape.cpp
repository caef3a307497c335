// Mesh construction, copying, clearing, frame, change stamps and display bits.
#include "core/InnerShape.h"

#include "core/ObjectPool.h"

// Creates, copies and empties meshes whose elements come from object pools, and keeps their
// display bits, scratch values and change stamps. Copying goes through appendCopiesOf, which uses
// the source elements' number fields as a map from old to new pointers, so vertices come before
// edges and edges before faces. The destructor and recycle both empty the mesh through clear.
// Stamps store the change counter's value under a key and are later compared with the counter.
int markGeneration = 100000000;

namespace {

constexpr int kModeBits = 0x1f;
constexpr int kPreviousModeShift = 5;

// A signed 5-bit field: 0..15 as they are, 16..31 as -16..-1.
int signExtendMode(int bits)
{
    // Masking here lets callers pass the whole display word, shifted or not; a field of 31 then
    // gives 31 - 32 = -1.
    bits &= kModeBits;
    return bits >= 16 ? bits - 32 : bits;
}

} // namespace

void dropElement(Geometry* element, DroppedElements* dropped)
{
    // With a list given the element is not recycled here, only handed on.
    if (dropped)
        dropped->append(element);
    else
        element->recycle();
}

InnerShape::InnerShape()
{
    resetHeader();
    resetToDefaults();
}

// The base is default constructed, so the other mesh's flags, key and index are not taken over.
InnerShape::InnerShape(const InnerShape& other) : Geometry()
{
    resetHeader();
    resetToDefaults();
    name = other.name;
    displayWord = (displayWord & ~kModeBits) | (other.displayWord & kModeBits);
    // Only this flag is carried; the others keep what resetToDefaults set, so a copy can have the
    // symmetry plane without the other mesh's symmetry switch.
    setDisplayFlag(kWireOverlay, other.hasDisplayFlag(kWireOverlay));
    axisFrame.origin.setPositionAndNormal(other.axisFrame.origin);
    axisFrame.xAxis.setPositionAndNormal(other.axisFrame.xAxis);
    axisFrame.yAxis.setPositionAndNormal(other.axisFrame.yAxis);
    axisFrame.zAxis.setPositionAndNormal(other.axisFrame.zAxis);
    symmetryPlane.copyFrom(other.symmetryPlane);

    appendCopiesOf(other);
    buildEdgesFromFaces();
    InnerShape::renewNormals();
}

// Writes the number of every vertex and edge in other, although other is const, so marks kept
// there are lost. It must be a different mesh: appending to itself would raise the count that the
// loops run to.
void InnerShape::appendCopiesOf(const InnerShape& other)
{
    const int firstVertex = vertices.count;
    const int firstEdge = edges.count;
    vertices.ensureCapacity(firstVertex + other.vertices.count);
    for (int i = 0; i < other.vertices.count; ++i) {
        Vertex* source = other.vertices[i];
        // The number is the copy's place in this mesh: with 10 vertices here already, the other's
        // first three get 10, 11 and 12.
        source->number = firstVertex + i;
        vertices.append(ObjectPool<Vertex>::create(*source));
    }
    edges.ensureCapacity(firstEdge + other.edges.count);
    for (int i = 0; i < other.edges.count; ++i) {
        Edge* source = other.edges[i];
        source->number = firstEdge + i;
        Edge* edge = ObjectPool<Edge>::create(vertices[source->vertex1->number], vertices[source->vertex2->number]);
        // Besides its two ends, the crease flag is all that is passed on to the new edge here.
        edge->setFlag(kCrease, source->hasFlag(kCrease));
        edges.append(edge);
    }
    faces.ensureCapacity(faces.count + other.faces.count);
    for (const Face* source : other.faces) {
        Face* face = ObjectPool<Face>::create(*source);
        faces.append(face);
        // A copied face still points at the source's vertices and edges; their numbers lead to the
        // copies. Each of them must therefore be in the other mesh's lists, or its number would be
        // stale. A corner without an edge stays without one.
        auto redirect = [this](Array<FaceCorner>& corners) {
            for (FaceCorner& corner : corners) {
                corner.vertex = vertices[corner.vertex->number];
                corner.edge = corner.edge ? edges[corner.edge->number] : nullptr;
            }
        };
        redirect(face->corners);
        for (Face& hole : face->holes)
            redirect(hole.corners);
    }
}

InnerShape::~InnerShape()
{
    clear();
}

void InnerShape::recycle()
{
    // A mesh already resting in the pool is left alone, so a second call does not release it
    // twice.
    if (ObjectPool<InnerShape>::isResting(this))
        return;
    clear();
    ObjectPool<InnerShape>::release(this);
}

void InnerShape::clear()
{
    markChanged();
    for (Vertex* vertex : vertices)
        vertex->recycle();
    for (Face* face : faces)
        face->recycle();
    for (Edge* edge : edges)
        edge->recycle();
    vertices.clear();
    edges.clear();
    faces.clear();
    // Without stamps, changedSinceStamp answers true for each key until it is stamped again.
    changeStamps.clear();
    // A null text leaves no buffer: a pooled mesh resting in its free list holds no storage.
    name = String(static_cast<const char*>(nullptr));
}

void InnerShape::resetToDefaults()
{
    name = "Generic";
    // Replaces the current mode only; the previous mode's bits stay in the word.
    displayWord = (displayWord & ~kModeBits) | kShadeFlat;
    setShowsTexture(true);
    clearFlag(kSelected);
    clearFlag(kHidden);
    displayFlags = kWireOverlay;
    changeCounter = 0;
    // The counter starts again: an old stamp could meet it by chance.
    edgesDerivedAt = -1;
    axisFrame.reset();
}

void InnerShape::copyFrom(const Geometry& other)
{
    // Counts as a change even when the test below then takes nothing over.
    markChanged();
    if (other.elementType() != ElementType::Mesh || &other == this)
        return;
    const InnerShape& mesh = static_cast<const InnerShape&>(other);
    // Elements listed there may have left this mesh with partners since.
    noteMirrorPartners();
    // Takes over pointers and creates no elements, unlike the copy constructor, so both meshes
    // then list the same ones. The elements listed here before are not recycled.
    vertices.assign(mesh.vertices);
    edges.assign(mesh.edges);
    faces.assign(mesh.faces);
    name = mesh.name;
    displayWord = (displayWord & ~kModeBits) | (mesh.displayWord & kModeBits);
    setShowsTexture(mesh.showsTexture());
    axisFrame.origin.setPositionAndNormal(mesh.axisFrame.origin);
    axisFrame.xAxis.setPositionAndNormal(mesh.axisFrame.xAxis);
    axisFrame.yAxis.setPositionAndNormal(mesh.axisFrame.yAxis);
    axisFrame.zAxis.setPositionAndNormal(mesh.axisFrame.zAxis);
}

// Needed after elements leave or change places in the lists: lookups such as holdsEdge in
// FillHoles answer at once only while index matches the position, and otherwise search the list.
void InnerShape::renumberElements()
{
    for (int i = 0; i < faces.count; ++i)
        faces[i]->index = i;
    for (int i = 0; i < edges.count; ++i)
        edges[i]->index = i;
    for (int i = 0; i < vertices.count; ++i)
        vertices[i]->index = i;
}

void InnerShape::clearMovedMarks()
{
    for (Vertex* vertex : vertices)
        vertex->clearFlag(kChanged);
}

void InnerShape::markAllMoved()
{
    for (Vertex* vertex : vertices)
        vertex->setFlag(kChanged);
}

void InnerShape::freeVertexLists()
{
    for (Vertex* vertex : vertices)
        vertex->faces.clear();
}

int InnerShape::shadingMode() const
{
    return signExtendMode(displayWord);
}

void InnerShape::setShadingMode(int mode)
{
    // Read before both fields are cleared, as it becomes the previous mode. Going from mode 3 to 4
    // leaves 3 * 32 + 4 = 100 in the low ten bits. Modes outside -16 to 15 do not survive: 20
    // reads back as -12.
    const int current = displayWord & kModeBits;
    displayWord &= ~(kModeBits | (kModeBits << kPreviousModeShift));
    displayWord |= current << kPreviousModeShift;
    displayWord |= mode & kModeBits;
}

int InnerShape::previousShadingMode() const
{
    return signExtendMode(displayWord >> kPreviousModeShift);
}

bool InnerShape::isSmoothMode(int mode)
{
    // Ghosted counts as smooth here and also passes isGhostedOrWireframe.
    return mode == kShadeSmooth || mode == kShadeFastSmooth || mode == kShadeGhosted;
}

bool InnerShape::isGhostedOrWireframe() const
{
    const int mode = shadingMode();
    return mode == kShadeGhosted || mode == kShadeWireframe;
}

void InnerShape::setDisplayFlag(uint8_t flag, bool on)
{
    displayFlags = static_cast<uint8_t>(on ? (displayFlags | flag) : (displayFlags & ~flag));
}

void InnerShape::setSymmetryOn(bool on)
{
    setDisplayFlag(kSymmetryOn, on);
}

// Marks live in number, which appendCopiesOf and Face::appendTriangleVertices also write, so they
// do not outlast those calls.
void InnerShape::setVertexMarks(int value)
{
    for (Vertex* vertex : vertices)
        vertex->number = value;
}

void InnerShape::setEdgeMarks(int value)
{
    for (Edge* edge : edges)
        edge->number = value;
}

void InnerShape::setFaceMarks(int value)
{
    for (Face* face : faces)
        face->number = value;
}

// Links live in key, apart from the marks in number, so an algorithm can use both at once.
void InnerShape::setVertexLinks(int value)
{
    for (Vertex* vertex : vertices)
        vertex->key = value;
}

void InnerShape::setEdgeLinks(int value)
{
    for (Edge* edge : edges)
        edge->key = value;
}

void InnerShape::setFaceLinks(int value)
{
    for (Face* face : faces)
        face->key = value;
}

void InnerShape::setSoftSelectionWeights(float value)
{
    for (Vertex* vertex : vertices)
        vertex->weight = value;
}

void InnerShape::setChangeStamp(int stampKey)
{
    bool found = false;
    for (ChangeStamp& stamp : changeStamps) {
        if (stamp.key == stampKey) {
            stamp.stamp = changeCounter;
            found = true;
        }
    }
    // The first stamp for a key adds an entry; later ones overwrite it, so the list grows with the
    // keys and not with the calls.
    if (!found) {
        ChangeStamp stamp;
        stamp.stamp = changeCounter;
        stamp.key = stampKey;
        changeStamps.append(stamp);
    }
}

bool InnerShape::changedSinceStamp(int stampKey) const
{
    for (const ChangeStamp& stamp : changeStamps)
        if (stamp.key == stampKey)
            return stamp.stamp != changeCounter;
    // A key never stamped counts as changed.
    return true;
}

void InnerShape::centerAxisOnBounds()
{
    // Without vertices there are no bounds, and the frame stays as it was.
    if (vertices.count == 0)
        return;
    Point3D low = *vertices[0];
    Point3D high = low;
    for (const Vertex* vertex : vertices) {
        low = componentMin(low, *vertex);
        high = componentMax(high, *vertex);
    }
    axisFrame.reset();
    // The middle of the box, not the mean of the vertices: x values 0, 1 and 5 give 2.5, not 2.
    setAxisOrigin(low.plus(high).scaled(0.5f));
}

void InnerShape::setAxisFrame(const Point3D& origin, const Point3D& unused, const Point3D& first, const Point3D& second)
{
    (void)unused;
    setAxisOrigin(origin);
    setAxisDirections(first, second);
}

MirrorPlane& InnerShape::mirrorPlane()
{
    // The matrix is renewed at each call, so after changing the plane through the returned
    // reference, ask again before reading its matrix.
    symmetryPlane.updateMatrix();
    return symmetryPlane;
}
