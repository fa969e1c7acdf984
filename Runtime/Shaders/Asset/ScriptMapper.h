#pragma once
// ScriptMapper: the global manager that maps shader names to the build's
// shaders (slot 4). Read from the data file and never changed at run time.
// Several shaders may share a name; the last one not flagged as the
// engine's own (hide flags 13) wins.

#include <map>
#include <string>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Serialize/MapStoredArray.h"

class Shader;

// The stored "m_Shaders": shader to name, and the name index rebuilt after
// every read.
struct NameToObjectMap
{
    static const char* GetTypeString() { return "NameToObjectMap"; }

    std::map<PPtr<Shader>, std::string> objectToName;
    std::multimap<std::string, PPtr<Shader>> nameToObject;

    void RebuildNameIndex();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        MapStoredArray<PPtr<Shader>, std::string> pairs;
        if (!transfer.IsReading())
            pairs.assign(objectToName.begin(), objectToName.end());
        transfer.Transfer("m_ObjectToName", pairs);
        if (transfer.IsReading())
        {
            objectToName.clear();
            for (const auto& entry : pairs)
                objectToName.insert(entry);
            RebuildNameIndex();
        }
    }
};

class ScriptMapper : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(ScriptMapper, kScriptMapperClassID, GlobalGameManager)
public:
    ScriptMapper(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
    ~ScriptMapper() override {}

    DECLARE_OBJECT_SERIALIZE()

    // Null when no shader of the name (nor of its current name) resolves.
    Shader* FindShader(const std::string& name) const;
    // For builders and tests: registers a shader under a name.
    void AddShader(Shader* shader, const std::string& name);

private:
    Shader* FindExactly(const std::string& name) const;

    NameToObjectMap m_Shaders;
};

DECLARE_CLASS_ENTRY(ScriptMapper)

ScriptMapper* GetScriptMapperPtr();
// The current name of an old shader name, or null.
const char* GetCompatibleShaderName(const std::string& name);

template <class TransferFunction>
void ScriptMapper::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer("m_Shaders", m_Shaders);
}
