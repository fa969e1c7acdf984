// Reads one mutated script-field record into a demo script's fresh
// instance: the first byte picks the class, the rest is the record. Nothing
// may crash, and no array may come out longer than the record has bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "Fuzz/Mono/ScriptFieldsFuzzing.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Utilities/LogAssert.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetConsoleStream(std::fopen("/dev/null", "w"));
    StartScriptFieldsRuntime();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    MonoBehaviour& behaviour = FreshScriptComponent(data[0]);
    ReadScriptFields(behaviour, data + 1, size - 1);
    if (LongestScriptArray(behaviour) > size)
        std::abort();
    return 0;
}
