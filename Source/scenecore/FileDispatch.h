// The only doors between the scene and files on disk: every file command
// imports and exports through these two, which pick the format by the
// file name's extension alone.
#pragma once

#include "core/String.h"
#include "core/StringArray.h"

class ManagerTable;

// Reads the file into the current scene, which is never cleared here; then
// every object the read added drops its faces with fewer than three
// corners, while those the scene held are left as they were. Returns false
// for an extension no reader takes, when the reader fails, and when a model
// file (not a scene file) brought neither a material nor an object holding
// a vertex: the empty objects it added are then removed. Problem (when
// given) receives the reason for a failure or for damage the reader read
// past, empty when there was none. LeftOut (when given) receives what a
// sound file holds that the reader has no place for (kinds and counts);
// without it, or when the file is refused, that joins the problem.
bool importFile(const char* path, const ManagerTable& managers, String* problem = nullptr, String* leftOut = nullptr);

// Reads the file as importFile does, into an empty scene that replaces the
// open one only when the read succeeds: the open scene's objects,
// materials, groups, undo histories and selection then go as New takes
// them. A file the reader refuses leaves the open scene as it was. Answers
// and sets problem and leftOut as importFile does.
bool openFile(const char* path, const ManagerTable& managers, String* problem = nullptr, String* leftOut = nullptr);

// Why an export wrote nothing.
enum class ExportProblem {
    None,
    NoWriter, // no writer takes files of the target's extension
    CannotCreate, // the target's folder takes no new file
    CannotWrite, // the content did not reach the disk whole, or could not replace the target
    NothingKept, // the format keeps nothing the scene holds, so the file would not open again
};

// The scene (with selectedOnly only the selected objects) is written as it
// stands, which the export never changes, to the temporary file, which
// replaces the target only once it is complete and on disk. A model file
// that would hold nothing its reader takes (no face, and for DXF no loose
// edge, for FACT no point) is not written. Answers why
// nothing was saved; the target is then untouched and no temporary file
// remains. reason (when given) receives the words for a user: the writer's
// refusal or the system's reason, empty after a success. unwritten (when
// given) receives, after a success, what the writer had to leave out of the
// file (an OBJ file's material library that could not be made), for the
// user; empty when the file holds all it should.
ExportProblem exportFile(const char* path, const ManagerTable& managers, bool selectedOnly, String* reason = nullptr,
    String* unwritten = nullptr);

// What the scene (with selectedOnly its selected objects) holds that a file
// of that path's format, under its options of the moment, cannot keep,
// named for a sentence ("creases and subdivision levels"); empty when the
// format keeps all of it or no writer takes the path.
String unkeptBySaving(const char* path, const ManagerTable& managers, bool selectedOnly);

// Whether a reader or a writer takes files of that extension (without its
// dot, in any case): the file dialogs offer only these.
bool importsExtension(const String& extension);
bool exportsExtension(const String& extension);

enum class FileTypeUse { Open, Export };
// The file kinds the scene dialogs offer for that use, in menu order, as
// pairs of extension and description appended to out.
void offeredFileTypes(FileTypeUse use, StringArray& out);
// What the dialogs call files of that extension (compared exactly, so
// "OBJ" is none), "Not Found" for a kind they do not know.
String fileTypeDescription(const String& extension);
