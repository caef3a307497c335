// The searches every list of the core answers alike, written once for the
// arrays and the inline lists: the list gives count, operator[], append
// and removeAt.
#pragma once

template <class List, class T> class ListSearch {
public:
    // Index of the first element equal to the given one, -1 when none.
    int indexOf(const T& element) const
    {
        const List& list = static_cast<const List&>(*this);
        for (int i = 0; i < list.count; ++i)
            if (list[i] == element)
                return i;
        return -1;
    }

    bool contains(const T& element) const { return indexOf(element) >= 0; }

    void appendUnique(const T& element)
    {
        if (indexOf(element) < 0)
            static_cast<List&>(*this).append(element);
    }

    // Removes the first occurrence; an absent element changes nothing.
    // Answers whether anything was removed.
    bool removeFirst(const T& element)
    {
        const int index = indexOf(element);
        if (index < 0)
            return false;
        static_cast<List&>(*this).removeAt(index);
        return true;
    }

    bool isEmpty() const { return static_cast<const List&>(*this).count == 0; }
};
