// Joining a failure's sentence and its reason.
#include "scenecore/FailureText.h"

#include "scene/Image.h"
#include "scenecore/SceneApplicationManager.h"

// Builds the failure sentences for the user; saveFailedText and saveImageOrSay both join their
// reason through here. An empty reason leaves the sentence untouched.
String withReason(const String& sentence, const String& reason)
{
    if (reason.isEmpty())
        return sentence;
    const String text = sentence.concat(" ").concat(reason);
    // "Not a directory" gains a full stop, "Disk full." keeps its own.
    return reason.endsWithIgnoreCase(".") ? text : text.concat(".");
}

String saveFailedText(const String& path, const String& reason)
{
    // A reason comes back closed by a full stop, so the next sentence can follow directly.
    return withReason(String::format("Could not save %s.", path.c_str()), reason)
        .concat(" The file on disk was left as it was.");
}

String savedWithoutText(const String& path, const String& unwritten)
{
    return String::format("%s was saved. %s", path.c_str(), unwritten.c_str());
}

bool saveImageOrSay(const Image& image, const String& path, const char* what, SceneApplicationManager& application)
{
    String reason;
    if (image.save(path, &reason))
        return true;
    application.showMessage(withReason(String::format("Could not save %s to %s.", what, path.c_str()), reason), 0);
    return false;
}
