#pragma once

// Hash helpers for the records: an optional hashes its presence first, a
// list its length before its elements, so equal records hash alike.

#include <QHash>
#include <QList>
#include <optional>

template <typename T>
size_t hashOptional(const std::optional<T>& v, size_t seed = 0)
{
    return v ? qHashMulti(seed, true, *v) : qHash(false, seed);
}

template <typename T>
size_t hashList(const QList<T>& items, size_t seed = 0)
{
    seed = qHash(items.size(), seed);
    for (const T& item : items)
        seed = qHashMulti(seed, item);
    return seed;
}
