#include "Runtime/Mono/MonoRuntime.h"

#include <cstdlib>

#include "Runtime/Scripting/ScriptingThreadAttachment.h"

#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Utilities/LogAssert.h"

// The installed class library and runtime configuration (from the build).
#ifndef OVANA_MONO_LIBRARY_DIR
#define OVANA_MONO_LIBRARY_DIR "/usr/lib"
#endif
#ifndef OVANA_MONO_CONFIG_DIR
#define OVANA_MONO_CONFIG_DIR "/etc"
#endif

namespace
{
enum class RuntimeState
{
    kNotStarted,
    kRunning,
    kShutDown,
};
RuntimeState gState = RuntimeState::kNotStarted;
std::vector<std::string> gPlatformAssemblyFolders;
std::vector<std::pair<const InternalCallEntry*, int>> gInternalCallTables;
bool gImagesRegisteredForDirectCalls = false;

void RegisterInternalCalls(const InternalCallEntry* entries, int count)
{
    for (int i = 0; i < count; ++i)
        mono_add_internal_call(entries[i].name, entries[i].function);
}
}

// ---- Start-up and shutdown ---------------------------------------------------------------
bool InitializeMono(const std::vector<std::string>& assemblyFolders, const std::string& configFolder)
{
    if (gState != RuntimeState::kNotStarted)
        return gState == RuntimeState::kRunning;
    SetScriptingMainThreadToCurrent();
    std::string searchPath;
    for (size_t i = 0; i < assemblyFolders.size(); ++i)
    {
        PrintfConsole("Mono path[%d] = '%s'\n", static_cast<int>(i), assemblyFolders[i].c_str());
        if (i > 0)
            searchPath += ':';
        searchPath += assemblyFolders[i];
    }
    // The class library is the installed one; the engine's own images are
    // found on the search path. The configuration folder of the caller is
    // where the runtime would read a config file of the application, which
    // this engine does not ship.
    (void)configFolder;
    mono_set_dirs(OVANA_MONO_LIBRARY_DIR, OVANA_MONO_CONFIG_DIR);
    mono_set_assemblies_path(searchPath.c_str());
    gPlatformAssemblyFolders = assemblyFolders;
    mono_config_parse(nullptr);

    // Script stack traces name the script's file and line: the symbol files
    // beside the images are read (MonoManager).
    mono_debug_init(MONO_DEBUG_FORMAT_MONO);
    mono_set_defaults(0, mono_parse_default_optimizations(nullptr));
    // Threads are stopped for a collection by signals wherever they are, as the
    // engine's threads expect: an attached thread that waits in native code
    // (the loading thread between operations, a job worker) never reaches a
    // safepoint, so under the runtime's default cooperative or hybrid modes a
    // collection on the main thread would wait for it forever. A choice made
    // in the environment is kept.
    setenv("MONO_THREADS_SUSPEND", "preemptive", 0);
    // The installed class library is the 4.5 profile only; it accepts this
    // version silently (an older one falls back to it with a warning).
    MonoDomain* domain = mono_jit_init_version("Ovana Root Domain", "v4.0.30319");
    if (domain == nullptr)
        return false;
    mono_thread_set_main(mono_thread_current());
    mono_legacy::UnhandledExceptionPolicySet(0);

    gState = RuntimeState::kRunning;
    for (const auto& table : gInternalCallTables)
        RegisterInternalCalls(table.first, table.second);
    return true;
}

void CleanupMono()
{
    if (gState != RuntimeState::kRunning)
        return;
    RegisterLogPreprocessor(nullptr);
    mono_runtime_set_shutting_down();
    mono_legacy::ThreadsSetShuttingDown();
    mono_legacy::ThreadPoolCleanup();
    mono_legacy::ThreadSuspendAllOtherThreads();
    mono_jit_cleanup(mono_get_root_domain());
    gState = RuntimeState::kShutDown;
    DeleteCoroutinesOfUnfinalizedHandles();
}

bool IsManagedRuntimeRunning()
{
    return gState == RuntimeState::kRunning;
}

// ---- Internal calls -------------------------------------------------------------------------
void AddInternalCalls(const InternalCallEntry* entries, int count)
{
    gInternalCallTables.emplace_back(entries, count);
    if (gState == RuntimeState::kRunning)
        RegisterInternalCalls(entries, count);
}

void AddInternalCallFamilies(const InternalCallFamily* const* families, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const InternalCallFamily* family = families[i];
        if (family == nullptr)
            continue;
        bool added = false;
        for (const auto& table : gInternalCallTables)
            added = added || table.first == family->entries;
        if (!added)
            AddInternalCalls(family->entries, family->count);
    }
}

// ---- Compiled code ---------------------------------------------------------------------------
void SetManagedImagesRegisteredForDirectCalls(bool registered)
{
    gImagesRegisteredForDirectCalls = registered;
}

void* GetCompiledCode(MonoDomain*, MonoMethod* method)
{
    if (!gImagesRegisteredForDirectCalls || method == nullptr || gState != RuntimeState::kRunning)
        return nullptr;
    return mono_method_get_unmanaged_thunk(method);
}

// ---- Platform assemblies -----------------------------------------------------------------------
const std::vector<std::string>& GetPlatformAssemblyFolders()
{
    return gPlatformAssemblyFolders;
}

bool IsPlatformAssembly(const char* path)
{
    std::string folder = path != nullptr ? path : "";
    for (char& c : folder)
    {
        if (c == '\\')
            c = '/';
    }
    const size_t slash = folder.rfind('/');
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash);
    bool platform = false;
    for (const std::string& candidate : gPlatformAssemblyFolders)
        platform = platform || candidate == folder;
    PrintfConsole(platform ? "Platform assembly: %s (this message is harmless)\n"
                           : "Non platform assembly: %s (this message is harmless)\n",
                  path != nullptr ? path : "");
    return platform;
}
