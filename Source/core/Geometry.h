// The header every mesh element and mesh begins with: scratch key and index
// and the flag word that every algorithm reads and writes.
#pragma once

#include <cstdint>

// The flag word shared by elements, meshes and scene objects.
enum GeometryFlag : uint16_t {
    kSelected = 0x0001,
    kHidden = 0x0002,      // not drawn and not picked
    kChanged = 0x0004,     // vertex moved since the last normal update
    kCrease = 0x0008,      // sharp for subdivision; also end vertices of creased edges while refining
    kBorder = 0x0020,      // edge with fewer than two faces (and its vertices)
    kRefineMark = 0x0040,  // refinement mark that copies carry and the text scene file records
    kPooled = 0x0080,      // handed out by its ObjectPool and in use
    kDiagonal = 0x0100,    // edge added by triangulating a face
    kLocked = 0x0400,      // not selectable
    kSeam = 0x0800,        // texture seam edge
    kOnMirrorPlane = 0x1000,
    kPinned = 0x2000,      // kept in place by least-squares unwrapping
};

// What Geometry::elementType answers. Selection modes number element kinds
// differently (edge 1, face 2); keep the two apart.
enum class ElementType : int {
    Vertex = 0, // also proxy vertices
    Point = 1,
    Edge = 2,
    Face = 3,
    Mesh = 4,
    Plain = 5,
};

class Geometry {
public:
    Geometry() = default;
    Geometry(const Geometry&) = default;
    Geometry& operator=(const Geometry&) = default;
    virtual ~Geometry() = default;

    // Releases what the object owns and hands it back to its pool.
    virtual void recycle() {}
    // Takes over another object's content (what is taken depends on the class).
    virtual void copyFrom(const Geometry& other) { (void)other; }
    virtual ElementType elementType() const { return ElementType::Plain; }

    bool hasFlag(uint16_t flag) const { return (flags & flag) != 0; }
    void setFlag(uint16_t flag) { flags = static_cast<uint16_t>(flags | flag); }
    void clearFlag(uint16_t flag) { flags = static_cast<uint16_t>(flags & ~flag); }
    void setFlag(uint16_t flag, bool on) { on ? setFlag(flag) : clearFlag(flag); }
    bool isSelected() const { return hasFlag(kSelected); }
    bool isHidden() const { return hasFlag(kHidden); }

    // Every constructor clears all bits but the pool bit and sets index 0.
    void resetHeader()
    {
        flags = static_cast<uint16_t>(flags & kPooled);
        index = 0;
    }

    // Scratch value of the algorithm at hand; constructors leave it alone.
    int key = 0;
    // Position in the mesh's list after renumbering.
    int index = 0;
    uint16_t flags = 0;
};
