// The damage the mutation tests do to a file's bytes, drawn from a seeded
// random stream so that every run makes the same mutants.
#pragma once

#include <algorithm>
#include <random>
#include <string>

namespace byte_damage {

inline size_t randomPosition(std::mt19937& random, size_t size)
{
    return size == 0 ? 0 : static_cast<size_t>(random() % size);
}

// Kind 0 flips a few bits, 1 cuts the bytes short, 2 copies a stretch of
// up to longestStretch bytes to another place.
inline void damage(std::string& bytes, int kind, std::mt19937& random, size_t longestStretch)
{
    switch (kind) {
    case 0:
        for (int flips = 1 + int(random() % 4); flips > 0 && !bytes.empty(); --flips)
            bytes[randomPosition(random, bytes.size())] ^= static_cast<char>(1u << (random() % 8));
        break;
    case 1:
        bytes.resize(randomPosition(random, bytes.size()));
        break;
    default: {
        const size_t from = randomPosition(random, bytes.size());
        const size_t length = std::min<size_t>(1 + random() % longestStretch, bytes.size() - from);
        bytes.insert(randomPosition(random, bytes.size()), bytes.substr(from, length));
        break;
    }
    }
}

// One of the values in place of the number at a random place (digits and
// points), or appended where no digit follows that place.
template <size_t N> void replaceNumber(std::string& bytes, std::mt19937& random, const char* const (&values)[N])
{
    size_t at = randomPosition(random, bytes.size());
    while (at < bytes.size() && !(bytes[at] >= '0' && bytes[at] <= '9'))
        ++at;
    size_t end = at;
    while (end < bytes.size() && ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == '.'))
        ++end;
    bytes.replace(at, end - at, values[random() % N]);
}

// A damaged copy of a text file: flipped bits, a cut, a copied stretch of
// up to 200 bytes or a telling value in place of a number, in equal shares.
template <size_t N>
std::string mutatedText(const std::string& original, std::mt19937& random, const char* const (&values)[N])
{
    std::string text = original;
    const int kind = int(random() % 4);
    if (kind < 3)
        damage(text, kind, random, 200);
    else
        replaceNumber(text, random, values);
    return text;
}

} // namespace byte_damage
