// A list of plain values with room for two inside the list itself: the face
// lists of edges, which on a manifold mesh hold one or two faces, so that a
// mesh of a million edges does not take a million heap blocks for them.
// Longer lists spill into a buffer taken as Array takes its own, and move
// back inside once they hold two or fewer again.
#pragma once

#include "core/Array.h"
#include "core/ListSearch.h"

#include <type_traits>

template <class T>
class InlineList : public ListSearch<InlineList<T>, T> {
    static_assert(std::is_trivially_copyable<T>::value && std::is_trivially_destructible<T>::value,
                  "the inline room holds plain values only");

public:
    // Read it freely, but change it only through the members: whether the
    // values lie inside or in a spilled buffer follows from it.
    int count = 0;

    InlineList() = default;
    InlineList(const InlineList& other) { assign(other); }
    InlineList& operator=(const InlineList& other)
    {
        assign(other);
        return *this;
    }
    ~InlineList() { clear(); }

    // Back to empty, with the room inside.
    void clear()
    {
        if (spilled())
            Array<T>::giveBuffer(room.spill.items, room.spill.capacity);
        count = 0;
        room.inside[0] = T();
        room.inside[1] = T();
    }

    // Exactly other's values in order; a spilled copy takes exactly other.count slots.
    void assign(const InlineList& other)
    {
        if (this == &other)
            return;
        clear();
        if (other.spilled()) {
            room.spill.items = Array<T>::takeBuffer(other.count);
            room.spill.capacity = other.count;
        }
        count = other.count;
        const T* from = other.begin();
        T* to = begin();
        for (int i = 0; i < count; ++i)
            to[i] = from[i];
    }

    T& append(const T& element)
    {
        if (count < kInside) {
            room.inside[count] = element;
            return room.inside[count++];
        }
        return appendSpilling(element);
    }

    // Inserts at index (0 .. count), moving later elements up by one.
    void insert(int index, const T& element)
    {
        append(element);
        T* items = begin();
        const T inserted = items[count - 1];
        for (int i = count - 1; i > index; --i)
            items[i] = items[i - 1];
        items[index] = inserted;
    }

    // Sets count to n; new slots hold T().
    void resize(int n)
    {
        while (count < n)
            append(T());
        while (count > n)
            removeAt(count - 1);
    }

    // Removes the element at index, moving later elements down by one.
    void removeAt(int index)
    {
        T* items = begin();
        for (int i = index; i + 1 < count; ++i)
            items[i] = items[i + 1];
        items[--count] = T();
        if (count == kInside)
            moveInside();
    }

    // Whether the values lie in a buffer of their own rather than inside.
    bool spilled() const { return count > kInside; }
    // Slots of the spilled buffer; 0 while the values lie inside.
    int spilledCapacity() const { return spilled() ? room.spill.capacity : 0; }

    T& operator[](int i) { return begin()[i]; }
    const T& operator[](int i) const { return begin()[i]; }

    T* begin() { return spilled() ? room.spill.items : room.inside; }
    T* end() { return begin() + count; }
    const T* begin() const { return spilled() ? room.spill.items : room.inside; }
    const T* end() const { return begin() + count; }

private:
    static constexpr int kInside = 2;

    struct Spill {
        T* items;
        int capacity;
    };
    union Room {
        T inside[kInside] = {};
        Spill spill;
    } room;

    // The third element spills into a buffer of four; later ones double it.
    T& appendSpilling(const T& element)
    {
        // The element may live in our own slots; copy it before they move.
        const T copy = element;
        if (count == kInside) {
            T* items = Array<T>::takeBuffer(2 * kInside);
            items[0] = room.inside[0];
            items[1] = room.inside[1];
            room.spill = Spill{ items, 2 * kInside };
        } else if (count == room.spill.capacity) {
            T* items = Array<T>::takeBuffer(2 * count);
            for (int i = 0; i < count; ++i)
                items[i] = room.spill.items[i];
            Array<T>::giveBuffer(room.spill.items, room.spill.capacity);
            room.spill = Spill{ items, 2 * count };
        }
        room.spill.items[count] = copy;
        return room.spill.items[count++];
    }

    // Called once count has dropped to what the room inside holds.
    void moveInside()
    {
        const Spill spill = room.spill;
        room.inside[0] = spill.items[0];
        room.inside[1] = spill.items[1];
        Array<T>::giveBuffer(spill.items, spill.capacity);
    }
};
