// Listing a window's preset folder into its preset combo.
#include "qsPresetFiles.h"

#include "qsStringConversion.h"

#include <QComboBox>
#include <QDir>

namespace {

// Fills a combo with the preset files of a folder and turns an item's text back into a file path.
const QString kPresetExtension = QStringLiteral(".vnp");

} // namespace

void fillPresetList(QComboBox& combo, const String& folder)
{
    // Emptied first, so a refill does not list files twice.
    combo.clear();
    combo.addItem(QStringLiteral("Presets"));
    const QDir directory(qStringFromString(folder));
    const QStringList files = directory.entryList(
        QStringList { QStringLiteral("*") + kPresetExtension }, QDir::Files, QDir::Name | QDir::IgnoreCase);
    // A file "soft.vnp" becomes the item "soft".
    for (const QString& file : files)
        combo.addItem(file.left(file.size() - kPresetExtension.size()));
}

String presetFilePath(const String& folder, const QString& itemText)
{
    // No separator is added, so the folder must end in "/": "a/" and "soft" give "a/soft.vnp".
    return folder.concat(stringFromQString(itemText + kPresetExtension));
}

String presetSaveFolder(const String& folder)
{
    return QDir().mkpath(qStringFromString(folder)) ? folder : String();
}
