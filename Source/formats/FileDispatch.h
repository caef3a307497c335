// The only doors between the scene and files on disk: every file command
// imports and exports through these two, which pick the format by the
// file name's extension alone.
#pragma once

#include "core/String.h"

class ManagerTable;

// Reads the file into the current scene, which is never cleared here; then
// every object drops its faces with fewer than three corners (also when
// nothing was read). Returns false for an extension no reader takes and
// when the reader fails; problem (when given) receives the reader's reason
// for a failure or for damage it read past, empty when there was none.
bool importFile(const char* path, const ManagerTable& managers, String* problem = nullptr);

// Every object first drops its faces with fewer than three corners; then
// the scene (with selectedOnly only the selected objects) is written to the
// temporary file, which replaces the target only once it is complete and
// on disk. Returns false for an extension no writer takes and for any
// failed write; the target is then untouched and no temporary file remains.
bool exportFile(const char* path, const ManagerTable& managers, bool selectedOnly);

// Whether a reader or a writer takes files of that extension (without its
// dot, in any case): the file dialogs offer only these.
bool importsExtension(const String& extension);
bool exportsExtension(const String& extension);

// The temporary file of an export to target: in the target's folder,
// "_tempvantofileA", the number in at least five digits, "_" and the
// target's file name. A target without any folder gives the target, that
// text and the target again, in the working folder.
String exportTemporaryPath(const String& target, int number);
