// The displacement brushes kept between runs and in brush preset files, as
// the items of the "Brush Editor" preference group.
#pragma once

class DisplacementTool;
class PrefGroup;

// The tool's brushes, written afresh into the group; an empty list first
// gains the default brush, so the group always holds one.
void writeBrushes(DisplacementTool& tool, PrefGroup& group);
// Brushes from the group's items: replace deletes the present brushes
// first, else the group's are appended. Values are clamped to the ranges
// painting works in; items that are not understood, and brushes past the
// first thousand, are ignored.
void readBrushes(DisplacementTool& tool, const PrefGroup& group, bool replace);
