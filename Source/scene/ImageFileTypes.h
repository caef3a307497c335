// The image file types the program offers in its dialogs.
#pragma once

#include "core/StringArray.h"

// Appends the types images are opened from, as pairs of extension and an
// empty description.
void imageOpenTypes(StringArray& out);
// The same for the types the registered image loader writes.
void imageSaveTypes(StringArray& out);
// The open types as the name filter the tool windows give their own image
// dialogs: "Images (*.png *.jpg ...)".
String imageFileFilter();
