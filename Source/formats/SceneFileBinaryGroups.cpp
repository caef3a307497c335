// The GRPS chunk of the binary scene file: one record per group, a
// sub-chunk of members (object number, and element index for element
// groups) followed by the group's name as a string field.
#include "formats/SceneFileBinaryChunks.h"

#include "formats/GroupElements.h"
#include "scene/Group.h"
#include "shapes/Shape.h"

namespace {

// Beyond this many records the rest of the chunk is skipped.
constexpr int kMaxGroupRecords = 1000;

// Indexed by group type: the writer picks its tag by type and typeOfRecord returns the position
// found as the type, so the order must follow the type constants.
const char* const kRecordTags[] = { "VGRP", "EGRP", "FGRP", "SGRP" };

void writeGroupRecord(ModelOutputStream& out, const Group& group)
{
    const int type = group.type();
    if (type < kVertexGroup || type > kObjectGroup)
        return;
    Array<Geometry*> members;
    group.liveMembers(members);
    // Element members are written by index, so the elements of every object in the file are
    // renumbered before the first member is written.
    if (type != kObjectGroup)
        for (Shape* object : group.objects)
            if (object->key >= 0)
                object->renumberElements();
    const uint64_t record = beginChunk(out, kRecordTags[type]);
    for (const Geometry* member : members) {
        if (type == kObjectGroup) {
            if (member->key >= 0)
                writeInt(out, member->key);
        } else if (const Shape* holder = writtenGroupHolder(group, member)) {
            writeInt(out, holder->key);
            writeInt(out, member->index);
        }
    }
    endChunk(out, record);
    // The name stands after the record's sub-chunk, not inside it; the reader looks for it there.
    writeStringField(out, group.name);
}

int typeOfRecord(const ChunkHeader& sub)
{
    for (int type = kVertexGroup; type <= kObjectGroup; ++type)
        if (sub.is(kRecordTags[type]))
            return type;
    return -1;
}

// Members name objects by the numbers the writer gave every object chunk.
Group* readGroupRecord(BinarySceneReading& reading, const ChunkHeader& sub, int type)
{
    const uint64_t memberBytes = type == kObjectGroup ? 4 : 8;
    Array<Geometry*> members;
    Array<Shape*> objects;
    // Only whole members are read: 20 bytes of an element group give two pairs of 8, and the 4
    // left over are noted as Truncated below.
    while (reading.bytesLeft(sub.end) >= memberBytes) {
        const int number = readInt(reading.in);
        const int index = type == kObjectGroup ? 0 : readInt(reading.in);
        Shape* object = reading.objects.isValidIndex(number) ? reading.objects[number] : nullptr;
        // Both numbers of a pair are already read here, so skipping a bad member leaves the next
        // one in step. The object may also be null for a valid number, when its chunk gave none.
        if (!object || index < 0 || (type != kObjectGroup && index >= groupElementCount(*object, type))) {
            reading.note(BinarySceneProblem::BadIndex);
            continue;
        }
        members.append(type == kObjectGroup ? static_cast<Geometry*>(object) : groupElementAt(*object, type, index));
        objects.appendUnique(object);
    }
    if (reading.within(sub.end))
        reading.note(BinarySceneProblem::Truncated);
    // Leftover bytes are passed over so that the name is read from where it starts.
    reading.finishChunk(sub.end);
    if (members.isEmpty())
        return nullptr;
    return new Group(type, members, objects);
}

} // namespace

void writeGroupsChunk(ModelOutputStream& out, const Array<Group*>& groups)
{
    if (groups.isEmpty())
        return;
    const uint64_t chunk = beginChunk(out, "GRPS");
    for (const Group* group : groups)
        writeGroupRecord(out, *group);
    endChunk(out, chunk);
}

void readGroupsChunk(BinarySceneReading& reading, uint64_t end)
{
    ChunkHeader sub;
    for (int records = 0; records < kMaxGroupRecords && reading.readSubHeader(sub, end); ++records) {
        const int type = typeOfRecord(sub);
        // An unknown record is skipped by its own length alone, with no name expected after it; it
        // still counts towards the limit.
        if (type < 0) {
            reading.finishChunk(sub.end);
            continue;
        }
        Group* group = readGroupRecord(reading, sub, type);
        // Read even when the group was dropped, or the name's bytes would be taken for the next
        // record's header.
        const String name = reading.readStringField(end);
        if (group) {
            group->name = name;
            reading.groups.append(group);
        }
    }
    reading.finishChunk(end);
}
