#include "Runtime/Shaders/Properties/FastPropertyName.h"

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
struct InternedNames
{
    std::mutex lock;
    // Map nodes never move, so the index table can point at their keys.
    std::unordered_map<std::string, std::int32_t> indices;
    std::vector<const std::string*> names;
};

InternedNames& Names()
{
    static InternedNames* names = new InternedNames();
    return *names;
}

std::int32_t Tagged(std::uint32_t tag, int index) { return static_cast<std::int32_t>(tag | std::uint32_t(index)); }
} // namespace

void FastPropertyName::Init(const char* name)
{
    int builtin = 0;
    if (IsBuiltinVectorParam(name, builtin))
        index = Tagged(kBuiltinTagVector, builtin);
    else if (IsBuiltinMatrixParam(name, builtin))
        index = Tagged(kBuiltinTagMatrix, builtin);
    else if (IsBuiltinTexEnvParam(name, builtin))
        index = Tagged(kBuiltinTagTexEnv, builtin);
    else
    {
        InternedNames& names = Names();
        std::lock_guard<std::mutex> lock(names.lock);
        auto inserted = names.indices.emplace(name, std::int32_t(names.names.size()));
        if (inserted.second)
            names.names.push_back(&inserted.first->first);
        index = inserted.first->second;
    }
}

const char* FastPropertyName::GetName() const
{
    const char* builtin = nullptr;
    if (IsBuiltinVector())
        builtin = GetBuiltinVectorParamName(BuiltinIndex());
    else if (IsBuiltinMatrix())
        builtin = GetBuiltinMatrixParamName(BuiltinIndex());
    else if (IsBuiltinTexEnv())
        builtin = GetBuiltinTexEnvParamName(BuiltinIndex());
    else if (IsValid())
    {
        InternedNames& names = Names();
        std::lock_guard<std::mutex> lock(names.lock);
        if (std::size_t(index) < names.names.size())
            return names.names[index]->c_str();
    }
    return builtin != nullptr ? builtin : "";
}

void CleanupFastPropertyNames()
{
    {
        InternedNames& names = Names();
        std::lock_guard<std::mutex> lock(names.lock);
        names.indices.clear();
        names.names.clear();
    }
    CleanupBuiltinShaderParamNames();
}
