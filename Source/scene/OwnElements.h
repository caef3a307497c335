// Filtering an element list handed to every shape down to one mesh's own.
#pragma once

#include "core/InnerShape.h"

// The listed elements that are among items, each once, in list order. Uses
// the number fields of the listed elements and of items.
template <class T> Array<T*> ownElements(const Array<T*>& items, const Array<T*>& list)
{
    const int listed = takeFreshMarks(2);
    const int owned = listed + 1;
    for (T* element : list)
        element->number = listed;
    for (T* element : items)
        if (element->number == listed)
            element->number = owned;
    Array<T*> own;
    for (T* element : list) {
        if (element->number != owned)
            continue;
        element->number = listed;
        own.append(element);
    }
    return own;
}
