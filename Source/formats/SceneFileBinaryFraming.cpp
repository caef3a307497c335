// Chunk framing of the binary scene file: tags and lengths, string fields,
// and the bookkeeping of one read.
#include "formats/SceneFileBinaryChunks.h"

#include "formats/SceneFileReadContent.h"

#include <climits>
#include <cstring>

// Frames the file's chunks as four tag bytes, a 4-byte length and the payload. When writing,
// beginChunk leaves a zero length and returns its position, and endChunk patches the real length
// in there, so an inner chunk must be ended before the one around it. When reading, readHeader
// turns the length into an absolute end offset; sub-chunks, counts and strings are bounded by such
// an end, and the caller moves past the chunk with finishChunk. Problems met on the way go to
// note, which lets the read go on.
uint64_t beginChunk(ModelOutputStream& out, const char* tag)
{
    out.write(tag, 4);
    return beginChunk(out);
}

uint64_t beginChunk(ModelOutputStream& out)
{
    const uint64_t lengthPosition = out.position();
    writeInt(out, 0);
    return lengthPosition;
}

void endChunk(ModelOutputStream& out, uint64_t lengthPosition)
{
    // The length leaves out its own 4 bytes: a placeholder at 100 and a position of 114 give a
    // payload of 10.
    const uint64_t length = out.position() - lengthPosition - 4;
    if (length > static_cast<uint64_t>(INT_MAX)) {
        out.markFailed();
        return;
    }
    const uint32_t bits = static_cast<uint32_t>(length);
    // Lowest byte first: a length of 300 is patched in as 44, 1, 0, 0.
    const unsigned char bytes[4] = { static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
        static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24) };
    out.patch(lengthPosition, bytes, 4);
}

void writeStringField(ModelOutputStream& out, const String& text)
{
    // The byte count is measured from what was written, not worked out from the text beforehand.
    const uint64_t lengthPosition = beginChunk(out);
    writeWideString(out, text.c_str());
    endChunk(out, lengthPosition);
}

bool ChunkHeader::is(const char* name) const
{
    return memcmp(tag, name, 4) == 0;
}

BinarySceneReading::BinarySceneReading(ModelInputStream& stream, const String& scenePath)
    : in(stream)
    , folder(scenePath.directory())
{
}

bool BinarySceneReading::readHeader(ChunkHeader& header)
{
    // A tag that cannot be read ends the caller's loop and is noted as no problem.
    if (!in.read(header.tag, 4))
        return false;
    const int length = readInt(in);
    const uint64_t payload = in.position();
    if (length < 0)
        note(BinarySceneProblem::NegativeLength);
    // A negative length counts as 0, since its cast to unsigned would put the end far beyond the
    // file. The next header is then read straight after this one.
    header.end = payload + static_cast<uint64_t>(length < 0 ? 0 : length);
    if (in.failed() || header.end > in.size())
        note(BinarySceneProblem::Truncated);
    return true;
}

bool BinarySceneReading::readSubHeader(ChunkHeader& sub, uint64_t parentEnd)
{
    if (!within(parentEnd) || !readHeader(sub))
        return false;
    // With a parent ending at 200, a sub-chunk claiming to reach 260 is cut to 200, so its reader
    // cannot take the bytes of the parent's successor.
    if (sub.end > parentEnd) {
        note(BinarySceneProblem::Truncated);
        sub.end = parentEnd;
    }
    return true;
}

bool BinarySceneReading::readCount(uint64_t end, uint64_t itemBytes, int& count)
{
    count = readInt(in);
    // The sign is tested before the cast, and the product is taken in 64 bits so that a large
    // count cannot wrap. Five items of 12 bytes need 60 and are refused when 48 are left.
    if (count < 0 || static_cast<uint64_t>(count) * itemBytes > bytesLeft(end)) {
        note(in.failed() ? BinarySceneProblem::Truncated : BinarySceneProblem::CountTooLarge);
        return false;
    }
    return true;
}

String BinarySceneReading::readStringField(uint64_t end)
{
    // As unsigned, a negative count becomes a huge one and fails the check below: -2 turns into
    // 4294967294.
    const uint32_t bytes = static_cast<uint32_t>(readInt(in));
    uint64_t units = bytes / 2;
    if (units * 2 > bytesLeft(end)) {
        note(BinarySceneProblem::CountTooLarge);
        units = bytesLeft(end) / 2;
    }
    // An odd count leaves its last byte unread, as the count is always even when written.
    return readWideString(in, static_cast<uint32_t>(units));
}

void BinarySceneReading::note(BinarySceneProblem found)
{
    if (problem == BinarySceneProblem::None)
        problem = found;
}

void BinarySceneReading::discardRead()
{
    discardReadContent(objects, groups, materials);
    // These lists only point at objects that were just discarded, so they must not outlive them.
    shapes.clear();
    levelRequests.clear();
}

const char* binarySceneProblemText(BinarySceneProblem problem)
{
    switch (problem) {
    case BinarySceneProblem::None:
        return "";
    case BinarySceneProblem::CannotOpen:
        return "The file could not be opened.";
    case BinarySceneProblem::NotASceneFile:
        return "The file is empty or not a Vanto scene; nothing was loaded.";
    case BinarySceneProblem::LevelBudgetExceeded:
        return "The file asks for more subdivision levels than this computer's memory can hold; nothing was "
               "loaded.";
    case BinarySceneProblem::Truncated:
        return "The file ends early; what it holds up to there was loaded.";
    case BinarySceneProblem::NegativeLength:
        return "The file holds a block of negative length; it was skipped.";
    case BinarySceneProblem::CountTooLarge:
        return "The file holds a record longer than its block; the rest of the block was skipped.";
    case BinarySceneProblem::BadIndex:
        return "The file refers to elements or objects it does not hold; those references were ignored.";
    case BinarySceneProblem::BadValue:
        return "The file holds a setting outside its range or a number that is not finite; the default (0 for a "
               "number) was kept.";
    case BinarySceneProblem::DegenerateFace:
        return "The file holds faces or holes with fewer than three corners, or corners repeating the one before; "
               "those were left out.";
    case BinarySceneProblem::OutOfOrder:
        return "The file holds mesh data after the displacement built on it; that data was skipped.";
    case BinarySceneProblem::LevelTooDeep:
        return "The file asks for a subdivision level beyond the maximum; its displacement was left out.";
    case BinarySceneProblem::TextureNotLoaded:
        return "A texture picture is missing, damaged or too large; its material was loaded without a texture.";
    case BinarySceneProblem::ReferenceImageNotLoaded:
        return "A view's reference image is missing, damaged or too large; the view shows none.";
    }
    return "";
}
