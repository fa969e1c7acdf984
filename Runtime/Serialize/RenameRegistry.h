#pragma once
// The process-wide record of renamed serialized types and fields, so data
// written under an old name can be matched to the new one. The strings are
// not copied: callers pass literals.

#include <cstring>
#include <map>
#include <set>
#include <utility>

struct RenameNameLess
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};
struct RenameFieldKeyLess
{
    bool operator()(const std::pair<const char*, const char*>& a, const std::pair<const char*, const char*>& b) const
    {
        const int byClass = std::strcmp(a.first, b.first);
        return byClass != 0 ? byClass < 0 : std::strcmp(a.second, b.second) < 0;
    }
};

// Old type name -> new type name; equal keys keep their insertion order.
typedef std::multimap<const char*, const char*, RenameNameLess> TypeRenameTable;
// (class name, new field name) -> old field names.
typedef std::map<std::pair<const char*, const char*>, std::set<const char*, RenameNameLess>, RenameFieldKeyLess>
    FieldRenameTable;

void RegisterTypeRename(const char* oldTypeName, const char* newTypeName);
void RegisterFieldRename(const char* className, const char* oldFieldName, const char* newFieldName);
// The engine's own type renames; the persistent manager registers them when it is created.
void RegisterBuiltinTypeRenames();

const TypeRenameTable& GetTypeRenames();
const FieldRenameTable& GetFieldRenames();
