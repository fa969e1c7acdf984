#pragma once
// An array of pairs that the stored form names a "map": kept in file order
// (duplicates and all), but typed "map" in the type tree.

#include <utility>
#include <vector>

#include "Runtime/Serialize/SerializeTraits.h"

template <class Key, class Value>
class MapStoredArray : public std::vector<std::pair<Key, Value>>
{
};

// Stored and read exactly as the vector it is; only the type name differs.
template <class Key, class Value>
struct ContainerTraits<MapStoredArray<Key, Value>> : ContainerTraits<std::vector<std::pair<Key, Value>>>
{
    static const char* GetTypeString() { return "map"; }
};
