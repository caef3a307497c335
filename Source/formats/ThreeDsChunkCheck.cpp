// Walks a 3DS chunk tree before lib3ds does, descending into every chunk
// lib3ds descends into, at the offset where its sub-chunks start, and cuts
// out the keyframer chunks.
#include "formats/ThreeDsChunkCheck.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr uint32_t kHeaderSize = 6;
// The program reads no animation, and lib3ds links the keyframer's nodes
// by the parents they name without asking whether a node is its own
// ancestor: such a tree sends it into endless recursion.
constexpr uint16_t kKeyframer = 0xB000;
// lib3ds traces its nesting in a small buffer; sound files nest a few deep.
constexpr int kDeepestNesting = 24;

uint32_t littleEndian(const unsigned char* bytes, int size)
{
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

// Chunks that hold sub-chunks after a fixed number of data bytes.
struct Container {
    uint16_t id;
    uint32_t dataBytes;
};

const Container kContainers[] = {
    { 0x4D4D, 0 }, // file
    { 0x3D3D, 0 }, // mesh data
    { 0x3DAA, 0 }, // material library
    { 0xC23D, 0 }, // project
    { 0x4100, 0 }, // triangle object
    { 0xAFFF, 0 }, // material
    { 0x4600, 12 }, // light
    { 0x4610, 20 }, // spotlight
    { 0x4700, 32 }, // camera
    { 0x7001, 0 }, // viewport layout
    { 0x2200, 16 }, // fog
    { 0x2302, 16 }, // layered fog
    { 0x1200, 0 }, // solid background
    { 0x1300, 0 }, // gradient background
};

bool isContainer(uint16_t id, uint32_t& dataBytes)
{
    for (const Container& container : kContainers)
        if (container.id == id) {
            dataBytes = container.dataBytes;
            return true;
        }
    // Material colours and percentages, texture maps and masks: sub-chunks
    // only.
    static const uint16_t kWrappers[] = { 0xA010, 0xA020, 0xA030, 0xA040, 0xA041, 0xA050, 0xA052, 0xA053, 0xA084,
        0xA200, 0xA204, 0xA210, 0xA220, 0xA230, 0xA33A, 0xA33C, 0xA33D, 0xA33E, 0xA340, 0xA342, 0xA344, 0xA346,
        0xA348, 0xA34A, 0xA34C };
    for (uint16_t wrapper : kWrappers)
        if (wrapper == id) {
            dataBytes = 0;
            return true;
        }
    return false;
}

// Lists whose count lib3ds trusts: the count's offset in the data, its
// size, and the least bytes an entry takes.
struct CountedList {
    uint16_t id;
    uint32_t countOffset;
    int countSize;
    uint32_t entryBytes;
};

const CountedList kLists[] = {
    { 0x4110, 0, 2, 12 }, // points
    { 0x4111, 0, 2, 2 }, // point flags
    { 0x4120, 0, 2, 8 }, // faces
    { 0x4140, 0, 2, 8 }, // texels
};

class ChunkWalk {
public:
    explicit ChunkWalk(const Array<unsigned char>& fileBytes)
        : bytes(fileBytes.items)
        , size(uint32_t(fileBytes.count))
    {
    }

    bool walk()
    {
        // lib3ds leaves its nesting trace unbalanced for a file of another kind.
        const uint16_t root = size >= kHeaderSize ? uint16_t(littleEndian(bytes, 2)) : 0;
        uint32_t end = 0;
        return (root == 0x4D4D || root == 0x3DAA || root == 0xC23D) && chunk(0, size, 0, end);
    }

    // A keyframer chunk to cut out (its offset and length), or a chunk
    // holding some (its offset and the bytes they take from it).
    struct Span {
        uint32_t offset;
        uint32_t length;
    };
    Array<Span> cuts; // in file order
    Array<Span> shortened;

private:
    // The chunk at offset within a parent ending at limit; end receives its end.
    bool chunk(uint32_t offset, uint32_t limit, int depth, uint32_t& end)
    {
        if (depth > kDeepestNesting || limit - offset < kHeaderSize)
            return false;
        const uint16_t id = uint16_t(littleEndian(bytes + offset, 2));
        const uint32_t length = littleEndian(bytes + offset + 2, 4);
        if (length < kHeaderSize || length > limit - offset)
            return false;
        end = offset + length;
        if (id == kKeyframer) {
            cuts.append(Span { offset, length });
            holders.lastItem()->length += length;
            return true;
        }
        const uint32_t data = offset + kHeaderSize;
        if (!listFits(id, data, end))
            return false;
        if (!pointsNamedFit(id, data) || !facesNamedFit(id, data, end))
            return false;
        uint32_t dataBytes = 0;
        if (id == 0x4000)
            return children(offset, nameEnd(data, end), end, depth);
        if (id == 0x4120)
            return children(offset, data + 2 + 8 * littleEndian(bytes + data, 2), end, depth);
        if (isContainer(id, dataBytes))
            return data + dataBytes <= end && children(offset, data + dataBytes, end, depth);
        return true;
    }

    // lib3ds takes each face's normal from its points as it reads the face
    // list, so the points must come first and every face name one of them.
    bool pointsNamedFit(uint16_t id, uint32_t data)
    {
        if (id == 0x4100)
            meshPoints = 0;
        else if (id == 0x4110)
            meshPoints = littleEndian(bytes + data, 2);
        else if (id == 0x4120) {
            const uint32_t faces = littleEndian(bytes + data, 2);
            for (uint32_t f = 0; f < faces; ++f)
                for (uint32_t k = 0; k < 3; ++k)
                    if (littleEndian(bytes + data + 2 + 8 * f + 2 * k, 2) >= meshPoints)
                        return false;
        }
        return true;
    }

    // A material's face group names faces of the face list it lies in, by
    // numbers lib3ds writes to unchecked.
    bool facesNamedFit(uint16_t id, uint32_t data, uint32_t end)
    {
        if (id == 0x4120)
            meshFaces = littleEndian(bytes + data, 2);
        if (id != 0x4130)
            return true;
        const uint32_t listAt = nameEnd(data, end);
        if (listAt > end || listAt - data > 64 || !counted(listAt, 2, 2, end))
            return false;
        const uint32_t faces = littleEndian(bytes + listAt, 2);
        for (uint32_t f = 0; f < faces; ++f)
            if (littleEndian(bytes + listAt + 2 + 2 * f, 2) >= meshFaces)
                return false;
        return true;
    }

    // The sub-chunks of the chunk at holder, from offset to end. A walk that
    // fails is left at once, so only a sound one keeps the holders in step.
    bool children(uint32_t holder, uint32_t offset, uint32_t end, int depth)
    {
        if (offset > end)
            return false;
        holders.append(Span { holder, 0 });
        while (offset < end) {
            uint32_t next = 0;
            if (!chunk(offset, end, depth + 1, next))
                return false;
            offset = next;
        }
        const Span done = *holders.lastItem();
        holders.removeAt(holders.count - 1);
        if (done.length > 0) {
            shortened.append(done);
            if (!holders.isEmpty())
                holders.lastItem()->length += done.length;
        }
        return true;
    }

    // Past the terminator of the name at data; beyond end when it has none.
    uint32_t nameEnd(uint32_t data, uint32_t end) const
    {
        for (uint32_t at = data; at < end; ++at)
            if (bytes[at] == 0)
                return at + 1;
        return end + 1;
    }

    bool listFits(uint16_t id, uint32_t data, uint32_t end) const
    {
        for (const CountedList& list : kLists)
            if (list.id == id)
                return counted(data + list.countOffset, list.countSize, list.entryBytes, end);
        return true;
    }

    bool counted(uint32_t countAt, int countSize, uint32_t entryBytes, uint32_t end) const
    {
        if (countAt > end || end - countAt < uint32_t(countSize))
            return false;
        const uint64_t needed = uint64_t(littleEndian(bytes + countAt, countSize)) * entryBytes;
        return needed <= end - countAt - uint32_t(countSize);
    }

    const unsigned char* bytes;
    uint32_t size;
    // The chunks holding the one being walked, outermost first, each with
    // the bytes cut from it so far.
    Array<Span> holders;
    // Of the triangle object and the face list being walked.
    uint32_t meshPoints = 0;
    uint32_t meshFaces = 0;
};

// Shortens every chunk holding a cut by what was cut from it, then closes
// the gaps.
void cutOut(const ChunkWalk& walk, Array<unsigned char>& bytes)
{
    for (const ChunkWalk::Span& holder : walk.shortened) {
        unsigned char* length = bytes.items + holder.offset + 2;
        const uint32_t shortened = littleEndian(length, 4) - holder.length;
        for (int i = 0; i < 4; ++i)
            length[i] = static_cast<unsigned char>(shortened >> (8 * i));
    }
    const Array<ChunkWalk::Span>& cuts = walk.cuts;
    uint32_t kept = cuts.isEmpty() ? uint32_t(bytes.count) : cuts[0].offset;
    for (int c = 0; c < cuts.count; ++c) {
        const uint32_t from = cuts[c].offset + cuts[c].length;
        const uint32_t to = c + 1 < cuts.count ? cuts[c + 1].offset : uint32_t(bytes.count);
        memmove(bytes.items + kept, bytes.items + from, to - from);
        kept += to - from;
    }
    bytes.count = int(kept);
}

} // namespace

bool readyThreeDsChunks(Array<unsigned char>& bytes)
{
    ChunkWalk walk(bytes);
    if (!walk.walk())
        return false;
    cutOut(walk, bytes);
    return true;
}
