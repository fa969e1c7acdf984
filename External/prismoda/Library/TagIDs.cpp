/*
 * Interns strings in a map from text to ID, and mirrors it with a vector indexed by ID for the way
 * back.
 */
#include "External/prismoda/Library/TagIDs.h"

#include <map>
#include <vector>

#include "Runtime/Utilities/TextUtilities.h"

namespace
{
struct CaseInsensitiveLess
{
    bool operator()(const std::string& a, const std::string& b) const { return StrICmp(a, b) < 0; }
};

struct TagTable
{
    std::map<std::string, int, CaseInsensitiveLess> ids;
    // The string of each ID: the reverse lookup without a walk.
    std::vector<const std::string*> names;
};

TagTable& Tags()
{
    static TagTable* table = new TagTable();
    return *table;
}
} // namespace

int TagNameToID(const char* name)
{
    TagTable& table = Tags();
    // The size is taken before inserting: with two tags stored, a new one gets 2, and a known one
    // keeps its ID.
    auto inserted = table.ids.emplace(name, int(table.ids.size()));
    // Map nodes stay put as others are added, so the key's address remains valid.
    if (inserted.second)
        table.names.push_back(&inserted.first->first);
    return inserted.first->second;
}

const char* TagIDToName(int id)
{
    const TagTable& table = Tags();
    if (id < 0 || std::size_t(id) >= table.names.size())
        return "<unknown tag>";
    return table.names[std::size_t(id)]->c_str();
}

void CleanupTagIDs()
{
    TagTable& table = Tags();
    table.ids.clear();
    table.names.clear();
}
