// Writing preference groups in the settings text format.
#include "scenecore/SettingsFile.h"

#include "core/AtomicFile.h"
#include "prefs/SettingsText.h"
#include "scenecore/CommandCatalogue.h"
#include "scenecore/FailureText.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SettingsFileReading.h"

namespace {

// The item's line, or an empty text for kinds that are never written
// (command buttons and option pages).
String itemLine(PrefItem& item)
{
    // The escaped name must stay in this local for the whole call, since itemName only points into
    // its buffer and the format calls below read through it.
    const String name = escapeSettingsText(item.name());
    const char* itemName = name.c_str();
    switch (item.baseType()) {
    case kPrefInt:
        return String::format("\t<item type=\"int\" name=\"%s\" val=\"%i\"></item>\n", itemName, item.intValue());
    case kPrefBool:
        return String::format(
            "\t<item type=\"bool\" name=\"%s\" val=\"%i\"></item>\n", itemName, item.boolValue() ? 1 : 0);
    case kPrefFloat:
        // Six decimals are kept, here and for colors and points: 0.25 is written as 0.250000,
        // while 0.0000001 becomes 0.000000 and is read back as zero.
        return String::format("\t<item type=\"float\" name=\"%s\" val=\"%f\"></item>\n", itemName,
            static_cast<double>(item.floatValue()));
    case kPrefChoice:
        return String::format("\t<item type=\"choice\" name=\"%s\" val=\"%i\"></item>\n", itemName, item.intValue());
    // Both kinds share the type word "string", so the file alone does not tell a file name from
    // plain text.
    case kPrefText:
    case kPrefFileName:
        return String::format("\t<item type=\"string\" name=\"%s\" val=\"%s\"></item>\n", itemName,
            escapeSettingsText(item.stringValue()).c_str());
    case kPrefColor: {
        const float* rgb = item.colorValuePtr();
        return String::format("\t<item type=\"color\" name=\"%s\" val=\"%f %f %f\"></item>\n", itemName,
            static_cast<double>(rgb[0]), static_cast<double>(rgb[1]), static_cast<double>(rgb[2]));
    }
    case kPrefPoint: {
        const Point3D point = item.pointValue();
        return String::format("\t<item type=\"point\" name=\"%s\" val=\"%f %f %f\"></item>\n", itemName,
            static_cast<double>(point.x), static_cast<double>(point.y), static_cast<double>(point.z));
    }
    default:
        return String();
    }
}

// The file names a group by the command of its id, not by its own name.
bool writeGroup(AtomicFile& file, PrefGroup& group)
{
    // On reading, the group is found by the id alone. The name must still be written, because the
    // reader takes the id from the sixth attribute entry and calls a tag with fewer entries
    // malformed.
    file.writeText(String::format(
        "<prefgrp name=\"%s\" id=\"%i\">\n", escapeSettingsText(String(commandName(group.id()))).c_str(), group.id()));
    for (int i = 0; i < group.itemCount(); ++i)
        file.writeText(itemLine(*group.itemAt(i)));
    return file.writeText("</prefgrp>\n");
}

} // namespace

// The groups are written as their items stand now. State kept elsewhere, such as the key bindings
// or the button pages, has to be stored into its group before this call.
bool SettingsFile::write(const Array<PrefGroup*>& list, const String& path, String* reason)
{
    AtomicFile file(path);
    bool written = file.open();
    if (written) {
        file.writeText("<preffile>\n");
        // An empty state list is the user's choice, not a gap to fill on reading.
        for (PrefGroup* group : list)
            if (group->itemCount() > 0 || holdsStateList(*group))
                writeGroup(file, *group);
        file.writeText("</preffile>\n");
        // The answer comes from commit() alone; what the single writeText() and writeGroup() calls
        // return is not looked at.
        written = file.commit();
    }
    if (reason)
        *reason = file.failureReason();
    return written;
}

bool SettingsFile::writeOrSay(const Array<PrefGroup*>& list, const String& path)
{
    String reason;
    if (write(list, path, &reason))
        return true;
    application.showMessage(withReason(String("Could not save the settings to ").concat(path).concat("."), reason), 0);
    return false;
}

// The answers about render command lines sit in the groups only while the file is written:
// storeInto() has to come before the write and forgetStored() after it. The result is held in a
// local so that the answers are taken out again after a failed save too.
bool SettingsFile::saveStartup()
{
    RenderCommandConsent& consent = application.renderCommandConsent();
    consent.storeInto(application.preferences());
    const bool saved = writeOrSay(application.preferences().preferenceGroups(), application.settingsFilePath());
    RenderCommandConsent::forgetStored(application.preferences());
    return saved;
}
