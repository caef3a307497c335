// Element lists written inline in tests.
#pragma once

#include "core/Array.h"

#include <initializer_list>

template <class T>
Array<T*> listOf(std::initializer_list<T*> items)
{
    Array<T*> list;
    for (T* item : items)
        list.append(item);
    return list;
}
