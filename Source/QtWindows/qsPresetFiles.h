// The preset list shared by every window with a row of presets: the title
// "Presets" and the preset files of the window's own folder.
#pragma once

#include "core/String.h"

#include <QString>

class QComboBox;

// The title, then one item per "*.vnp" file of the folder, by name ignoring
// case, without the extension; a missing folder leaves the title alone.
void fillPresetList(QComboBox& combo, const String& folder);
// The file an item of the list names.
String presetFilePath(const String& folder, const QString& itemText);
// The folder, made when missing, for a save dialog to start in; empty when
// it cannot be made.
String presetSaveFolder(const String& folder);
