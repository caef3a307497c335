// The filter texts of the open and save dialogs, and the extension a saved
// name receives from the filter chosen for it.
#pragma once

#include "core/StringArray.h"

// "All Files (*.a *.b)" from the extensions at the even positions of a
// list of (extension, description) pairs; an empty list gives
// "All Files ()", which lists every file.
String openDialogFilter(const StringArray& extensionPairs);

struct SaveDialogFilters {
    // The filters joined with ";;", as the dialog takes them.
    String filterText;
    // The filter shown first: that of the pair whose extension is the start
    // path's ("vnb" when it has none), else the first pair's.
    String selectedFilter;
    // The extension of each pair, in order.
    StringArray extensions;
};

SaveDialogFilters saveDialogFilters(const String& startPath, const StringArray& extensionPairs);

// The chosen name with "." and the chosen filter's extension appended,
// unless the name already ends with the extension of any listed filter, in
// any case ("part.OBJ" stays as it is, and "box.3ds" under the first
// filter too: the typed type wins). The chosen filter may come back with
// its blanks simplified. An empty (cancelled) name, or a filter of no
// listed extension, leaves the name unchanged. Every save dialog's answer
// goes through here.
String withChosenExtension(const String& name, const String& chosenFilter, const SaveDialogFilters& filters);
