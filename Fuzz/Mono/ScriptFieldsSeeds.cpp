// Writes the seeds for ScriptFieldsFuzzer into the folder given: each demo
// class's fields as constructed, and the demo behaviour's fields as the data
// builder sets them.
#include <cstdio>
#include <string>
#include <vector>

#include "DataTools/DataBuilder/DemoScriptFields.h"
#include "Fuzz/Mono/ScriptFieldsFuzzing.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Fuzz/FuzzSeedFile.h"

namespace
{
bool WriteSeed(const std::string& path, uint8_t classIndex, const std::vector<uint8_t>& record)
{
    return WriteSeedFile(path, {classIndex}, record.data(), record.size());
}
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        PrintfConsole("usage: %s <seed folder>\n", argc > 0 ? argv[0] : "ScriptFieldsFuzzer-seeds");
        return 2;
    }
    SetConsoleStream(std::fopen("/dev/null", "w"));
    StartScriptFieldsRuntime();
    const std::string folder = argv[1];
    for (int i = 0; i < kFuzzedScriptClassCount; ++i)
        if (!WriteSeed(folder + "/constructed-" + kFuzzedScriptClasses[i], static_cast<uint8_t>(i),
                       WriteScriptFields(FreshScriptComponent(i))))
            return 1;
    MonoBehaviour& demo = FreshScriptComponent(0);
    SetDemoBehaviourFields(demo, nullptr);
    return WriteSeed(folder + "/demo-fields", 0, WriteScriptFields(demo)) ? 0 : 1;
}
