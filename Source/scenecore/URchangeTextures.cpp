// Texture coordinates and seams of changed faces, and the shape's seam and
// texture display bits, traded back and forth.
#include "scenecore/URchangeTextures.h"

#include "core/Edge.h"
#include "core/Face.h"
#include "shapes/Shape.h"

#include <cstring>
#include <utility>

namespace {

// Bit for bit, so that a turn that leaves -0 where 0 was still counts as a
// change to undo.
bool sameBits(float a, float b)
{
    // Comparing bytes also makes a NaN equal to itself when its bits match, where == would report
    // a change each time.
    return std::memcmp(&a, &b, sizeof(float)) == 0;
}

} // namespace

// Which faces the edit will touch is not known yet, so every face is recorded here and execute()
// drops the unchanged ones.
URchangeTextures::URchangeTextures(Shape& target)
    : storedBits(bitsOf(target))
    , shape(&target)
{
    for (Face* face : target.faces)
        records.append(recordOf(face));
    // Edges with faces get their seam through the corners; these have none and need a list of
    // their own.
    for (Edge* edge : target.edges)
        if (edge->faces.isEmpty())
            looseEdgeSeams.append({ edge, edge->hasFlag(kSeam) });
}

URchangeTextures::ShapeBits URchangeTextures::bitsOf(const Shape& shape)
{
    ShapeBits bits;
    bits.hasSeams = shape.hasFlag(kSeam);
    bits.showsTexture = shape.showsTexture();
    return bits;
}

void URchangeTextures::writeInto(const ShapeBits& bits, Shape& shape)
{
    shape.setFlag(kSeam, bits.hasSeams);
    shape.setShowsTexture(bits.showsTexture);
}

URchangeTextures::FaceUvRecord URchangeTextures::recordOf(Face* face)
{
    FaceUvRecord record;
    record.face = face;
    for (const FaceCorner& corner : face->corners) {
        CornerUv uv;
        uv.u = corner.u;
        uv.v = corner.v;
        uv.w = corner.w;
        // A corner without an edge stores 0, the same as an edge without a seam; sameAs() has to
        // follow the same rule.
        uv.seam = corner.edge && corner.edge->hasFlag(kSeam) ? 1 : 0;
        record.corners.append(uv);
    }
    return record;
}

bool URchangeTextures::sameAs(const FaceUvRecord& record, const Face& face)
{
    if (record.corners.count != face.corners.count)
        return false;
    for (int i = 0; i < face.corners.count; ++i) {
        const FaceCorner& corner = face.corners[i];
        const CornerUv& uv = record.corners[i];
        const unsigned char seam = corner.edge && corner.edge->hasFlag(kSeam) ? 1 : 0;
        if (!sameBits(uv.u, corner.u) || !sameBits(uv.v, corner.v) || !sameBits(uv.w, corner.w) || uv.seam != seam)
            return false;
    }
    return true;
}

void URchangeTextures::writeInto(const FaceUvRecord& record, Face& face)
{
    if (record.corners.count != face.corners.count)
        return;
    for (int i = 0; i < face.corners.count; ++i) {
        FaceCorner& corner = face.corners[i];
        const CornerUv& uv = record.corners[i];
        corner.u = uv.u;
        corner.v = uv.v;
        corner.w = uv.w;
        if (corner.edge)
            corner.edge->setFlag(kSeam, uv.seam != 0);
    }
}

// A seam changed on an edge that two faces share keeps both faces, as each sees it through its own
// corner. The shape bits are not compared: they are traded even when no record is left.
bool URchangeTextures::execute()
{
    Array<FaceUvRecord> changed;
    for (const FaceUvRecord& record : records)
        if (!sameAs(record, *record.face))
            changed.append(record);
    records = std::move(changed);
    Array<LooseEdgeSeam> changedEdges;
    for (const LooseEdgeSeam& loose : looseEdgeSeams)
        if (loose.seam != loose.edge->hasFlag(kSeam))
            changedEdges.append(loose);
    looseEdgeSeams = std::move(changedEdges);
    return true;
}

// All live records are taken before the first write because faces share edges. Say a seam goes
// from 0 to 1 on an edge between faces A and B: were B read after A was written, its record would
// hold 1, and the next trade would write A's 0 and then B's 1, losing the old state.
bool URchangeTextures::undo()
{
    Array<FaceUvRecord> live;
    for (const FaceUvRecord& record : records)
        live.append(recordOf(record.face));
    for (const FaceUvRecord& record : records)
        writeInto(record, *record.face);
    records = std::move(live);
    // No two entries share an edge here, so each can be read and written in one pass.
    for (LooseEdgeSeam& loose : looseEdgeSeams) {
        const bool liveSeam = loose.edge->hasFlag(kSeam);
        loose.edge->setFlag(kSeam, loose.seam);
        loose.seam = liveSeam;
    }
    const ShapeBits liveBits = bitsOf(*shape);
    writeInto(storedBits, *shape);
    storedBits = liveBits;
    shape->markChanged();
    return true;
}
