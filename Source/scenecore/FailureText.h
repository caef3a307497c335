// The words of a failure for the user, what did not happen and then why,
// and the picture saves that tell them.
#pragma once

#include "core/String.h"

class Image;
class SceneApplicationManager;

// The sentence ("Could not save x.") and the reason after it, with a
// closing full stop whether the reason (the system's, "Not a directory",
// or a writer's) brought one or not; the sentence alone without a reason.
String withReason(const String& sentence, const String& reason);

// A save that wrote nothing: "Could not save <path>." with the reason, and
// that the file on disk was left as it was.
String saveFailedText(const String& path, const String& reason);

// The box after a save whose file was written without a part its writer
// meant to write: "<path> was saved. " and the writer's words.
String savedWithoutText(const String& path, const String& unwritten);

// Saves the picture to the path; on failure the status line says "Could not
// save <what> to <path>." with the reason, and false is answered.
bool saveImageOrSay(const Image& image, const String& path, const char* what, SceneApplicationManager& application);
