// Building the dialogs' filter texts from (extension, description) pairs.
#include "qtFileDialogFilters.h"

// The toolkit splits the patterns at blanks only: "*.vnb;" would match no file.
String openDialogFilter(const StringArray& extensionPairs)
{
    String filter("All Files (");
    for (int i = 0; i < extensionPairs.count; i += 2) {
        if (i > 0)
            filter.append(" ");
        filter.append("*.");
        filter.append(extensionPairs.items[i]);
    }
    filter.append(")");
    return filter;
}

SaveDialogFilters saveDialogFilters(const String& startPath, const StringArray& extensionPairs)
{
    String defaultExtension = startPath.extension();
    if (defaultExtension.isEmpty())
        defaultExtension = "vnb";
    SaveDialogFilters result;
    for (int i = 0; i + 1 < extensionPairs.count; i += 2) {
        const String& extension = extensionPairs.items[i];
        const String filter = extensionPairs.items[i + 1].concat(" (*.").concat(extension).concat(")");
        if (i > 0)
            result.filterText.append(";;");
        result.filterText.append(filter);
        if (i == 0 || extension.equals(defaultExtension))
            result.selectedFilter = filter;
        result.extensions.append(extension);
    }
    return result;
}

String withChosenExtension(const String& name, const String& chosenFilter, const SaveDialogFilters& filters)
{
    if (name.isEmpty())
        return name;
    // A typed extension of an offered type is the user's choice of format.
    const String typed = name.extension();
    for (int k = 0; k < filters.extensions.count; ++k)
        if (!typed.isEmpty() && typed.equalsIgnoreCase(filters.extensions.items[k].c_str()))
            return name;
    // The toolkit hands the chosen filter back as it lists it, blanks
    // simplified (" (*.png)" comes back as "(*.png)"): a filter is known by
    // the pattern it ends with.
    for (int k = 0; k < filters.extensions.count; ++k)
        if (chosenFilter.endsWithIgnoreCase(String("(*.").concat(filters.extensions.items[k]).concat(")").c_str()))
            return name.concat(".").concat(filters.extensions.items[k]);
    return name;
}
