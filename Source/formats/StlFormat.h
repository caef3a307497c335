// STL: the scene's closed surfaces as one ASCII stereolithography solid,
// moved so that no coordinate is negative. There is no STL import.
#pragma once

class AtomicFile;
class ManagerTable;
class String;

// The reason of an export refused for an open or non-manifold surface.
extern const char* const kStlNotClosedText;

// Whether every edge of every exported plain shape's base mesh borders
// exactly two faces; an instance has no edges of its own to check.
bool stlSurfacesClosed(const ManagerTable& managers, bool selectedOnly);

// Writes every shape and instance (with selectedOnly only the selected
// ones) into the open file as triangles, each carrying its face's normal;
// with "Export Subdivision Mesh" each shape's shown level is streamed from
// its level arrays, live faces only. "Export Scale Factor" scales the
// positions before they are moved. Overwrites the number and key words of
// the written base meshes' vertices.
// Refuses, writing nothing, when stlSurfacesClosed does not hold: gives
// kStlNotClosedText as the file's refusal and returns false. Returns false as
// well when a write failed; the caller then does not commit the file.
bool exportStl(AtomicFile& file, const String& target, const ManagerTable& managers, bool selectedOnly);
