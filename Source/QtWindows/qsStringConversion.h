// The one crossing between the toolkit's strings and the program's String.
// Paths travel in the file system's encoding (UTF-8 here), so names with
// characters beyond ASCII survive the round trip.
#pragma once

#include "core/String.h"

#include <QString>

String stringFromQString(const QString& text);
QString qStringFromString(const String& text);
