// The selected flag of shapes and elements: who may carry it, and reading
// and clearing it over a list.
#pragma once

#include "core/Array.h"
#include "core/Geometry.h"

// Hidden and locked shapes and elements are never selected; clearing the
// flag is always allowed.
inline bool isSelectable(const Geometry* item)
{
    return !item->isHidden() && !item->hasFlag(kLocked);
}

template <class T> bool anySelected(const Array<T*>& list)
{
    for (const T* item : list)
        if (item->isSelected())
            return true;
    return false;
}

template <class T> void clearSelected(const Array<T*>& list)
{
    for (T* item : list)
        item->clearFlag(kSelected);
}
