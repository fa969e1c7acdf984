/*
 * Turns property names into integers and back through one lock-guarded store. Interning searches
 * the table first; only a miss is classified, against the built-in tables and then by taking the
 * next counter value, and the result is stored so later calls repeat it. The reverse lookup reads
 * the tag to choose a built-in table, or takes the lock and reads the sequential list.
 */
#include "Runtime/Shaders/Properties/FastPropertyName.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace
{
const char kNotInitialised[] = "<noninit>";

struct InternedNames
{
    std::mutex lock;
    bool created = false;
    // Byte-wise ordered, with its own copy of every name, built-ins included.
    std::map<std::string, std::int32_t> table;
    // The string of each sequential index: a name lookup without a walk
    // over the table (map nodes never move).
    std::vector<const std::string*> sequential;
    std::int32_t counter = 0;
};

InternedNames& Names()
{
    // Allocated at the first call and never deleted, so names can still be interned while other
    // static objects are constructed or destroyed.
    static InternedNames* names = new InternedNames();
    return *names;
}

// Vector 8 becomes 0x40000008. Matrix 3 becomes 0x80000003, which is negative as a signed number,
// so matrix and texture names sort before all others in maps.
std::int32_t Tagged(std::uint32_t tag, int position) { return static_cast<std::int32_t>(tag | std::uint32_t(position)); }

std::int32_t Classify(const char* name, InternedNames& names)
{
    int position = 0;
    if (IsBuiltinVectorParam(name, position))
        return Tagged(kBuiltinTagVector, position);
    if (IsBuiltinMatrixParam(name, position))
        return Tagged(kBuiltinTagMatrix, position);
    if (IsBuiltinTexEnvParam(name, position))
        return Tagged(kBuiltinTagTexEnv, position);
    // The caller holds the lock. Only names outside the three tables advance the counter, so
    // built-ins leave no gaps in the sequence.
    return names.counter++;
}
} // namespace

void FastPropertyName::Init(const char* name)
{
    InternedNames& names = Names();
    std::lock_guard<std::mutex> lock(names.lock);
    if (!names.created)
    {
        InitializeBuiltinShaderParamNames();
        names.created = true;
    }
    auto found = names.table.find(name);
    if (found != names.table.end())
    {
        index = found->second;
        return;
    }
    index = Classify(name, names);
    auto inserted = names.table.emplace(name, index).first;
    if ((Bits() & kBuiltinTagMask) == 0)
    {
        // The counter survives a cleanup but this list does not: if the next index is 40, the list
        // grows to 41 entries and 0 to 39 stay null, which GetName reports as not initialised.
        if (names.sequential.size() <= std::size_t(index))
            names.sequential.resize(std::size_t(index) + 1, nullptr);
        names.sequential[std::size_t(index)] = &inserted->first;
    }
}

const char* FastPropertyName::GetName() const
{
    if (!IsValid())
        return kNotInitialised;
    const char* builtin = nullptr;
    switch (Bits() & kBuiltinTagMask)
    {
    case kBuiltinTagMatrix: builtin = GetBuiltinMatrixParamName(BuiltinIndex()); break;
    case kBuiltinTagTexEnv: builtin = GetBuiltinTexEnvParamName(BuiltinIndex()); break;
    case kBuiltinTagVector: builtin = GetBuiltinVectorParamName(BuiltinIndex()); break;
    default:
    {
        InternedNames& names = Names();
        std::lock_guard<std::mutex> lock(names.lock);
        if (std::size_t(index) < names.sequential.size() && names.sequential[std::size_t(index)] != nullptr)
            return names.sequential[std::size_t(index)]->c_str();
        return kNotInitialised;
    }
    }
    return builtin != nullptr ? builtin : kNotInitialised;
}

void CleanupFastPropertyNames()
{
    {
        InternedNames& names = Names();
        std::lock_guard<std::mutex> lock(names.lock);
        // The list points at the table's keys, so both are emptied under the same lock.
        names.table.clear();
        names.sequential.clear();
        names.created = false;
    }
    CleanupBuiltinShaderParamNames();
}
