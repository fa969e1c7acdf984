/*
 * Sets up one managed runtime for a test process and hands out its manager and test classes. The
 * Use functions only set flags, collect class entries and register an environment, whose start
 * function later reads them all, so they must be called before it runs. Starting registers the
 * classes, fills a temporary data folder with good and damaged assemblies and starts Mono on it;
 * stopping undoes this. The manager itself is made on first request and destroyed before Mono is
 * cleaned up.
 */
#include "Tests/TestSupport/ManagedRuntimeFixture.h"

#include <cstdlib>

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/RenderLayers/GUILayer.h"
#include "Runtime/Filters/Misc/FontRegistration.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/FiltersRegistration.h"
#include "Runtime/GameCode/GameCodeRegistration.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/InputRegistration.h"
#include "Runtime/Misc/MiscRegistration.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoModule.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/TestSupport/ObjectModelFixture.h"
#include "Classes/ClassRegistration.h"
#include "Tests/TestSupport/TemporaryFolder.h"
#include "Tests/TestSupport/TestEnvironment.h"

const char* const kTruncatedAssembly = "Truncated.dll";
const char* const kEmptyAssembly = "Empty.dll";
const char* const kRandomAssembly = "Random.dll";
const char* const kClippedAssembly = "Clipped.dll";
const char* const kTestAssembly = "OvanaTests.dll";

namespace
{
TemporaryFolder& Bundle()
{
    static TemporaryFolder folder;
    return folder;
}

// Copies at most limit bytes. The default limit is the largest size_t, so the file is copied
// whole, while 1000 keeps the first 1000 bytes of a longer file.
bool Copy(const std::string& from, const std::string& to, size_t limit = std::string::npos)
{
    std::string bytes;
    if (!ReadFileToString(bytes, from))
        return false;
    if (bytes.size() > limit)
        bytes.resize(limit);
    return WriteFileBytes(bytes.data(), bytes.size(), to);
}

// Reads the file only to learn its size, then copies one byte less: 5000 bytes become 4999. An
// empty source fails here, since its size minus one would wrap round to the largest size and clip
// nothing.
bool ClipLastByte(const std::string& from, const std::string& to)
{
    std::string bytes;
    return ReadFileToString(bytes, from) && !bytes.empty() && Copy(from, to, bytes.size() - 1);
}

void WriteManagedFolder(const std::string& managed)
{
    const std::string engine = std::string(OVANA_ENGINE_MANAGED_FOLDER) + "/OvanaEngine.dll";
    const std::string tests = std::string(OVANA_TEST_MANAGED_FOLDER) + "/OvanaTests.dll";
    std::string random(4096, '\0');
    // A fixed seed gives the same bytes on each run with the same C library, so a failure on the
    // random image can be repeated.
    srand(21);
    for (char& c : random)
        c = static_cast<char>(rand());
    // The first failed write ends the chain and the process, since tests would otherwise run
    // against an incomplete folder. OvanaEditor.dll is the test assembly under another name, and
    // both real assemblies bring their .mdb files along.
    if (!Copy(engine, managed + "/OvanaEngine.dll") || !Copy(tests, managed + "/" + kTestAssembly) ||
        !Copy(engine + ".mdb", managed + "/OvanaEngine.dll.mdb") ||
        !Copy(tests + ".mdb", managed + "/" + kTestAssembly + ".mdb") ||
        !Copy(tests, managed + "/OvanaEditor.dll") || !Copy(tests, managed + "/" + kTruncatedAssembly, 1000) ||
        !WriteFileBytes("", 0, managed + "/" + kEmptyAssembly) || !ClipLastByte(tests, managed + "/" + kClippedAssembly) ||
        !WriteFileBytes(random.data(), random.size(), managed + "/" + kRandomAssembly))
    {
        fprintf(stderr, "cannot write the test Managed folder %s\n", managed.c_str());
        abort();
    }
}

// The physics module's collider class, abstract here, so that script message
// checks see its place in the class tree.
void RegisterColliderRecord()
{
    RegisterNativeClass(kColliderClassID, kComponentClassID, "Collider", sizeof(Component), nullptr, true);
}

// An entry function only announces the class; the record itself is made when the registry calls
// the function passed here.
int RegisterColliderStandIn()
{
    RegisterInitializeClass(kColliderClassID, &RegisterColliderRecord, nullptr, nullptr, nullptr);
    return 0;
}

// The renderers' classes, plain components here, so that searches by the
// renderer base class find a mesh renderer.
const ClassDoubleRecord kRendererStandIns[] = {
    {kRendererClassID, "Renderer", kComponentClassID, nullptr},
    {kMeshRendererClassID, "MeshRenderer", kRendererClassID, &ProduceDouble<ComponentDouble<kMeshRendererClassID>>},
};

// The real renderer, mesh and texture classes instead of the stand-ins.
bool gRenderingClasses = false;
// The caller registers the real collider classes (the physics area's).
bool gPhysicsClasses = false;

// A local static is built on first use. Set-ups run from initialisers at namespace scope in
// several source files, whose order across files is not fixed, so a plain global might not be
// constructed yet when the first entries arrive.
std::vector<ClassEntryFunction>& ExtraEntries()
{
    static std::vector<ClassEntryFunction> entries;
    return entries;
}

void StartRuntime()
{
    ClassEntryTable entries;
    entries.Add(kInputEntries, kInputEntryCount)
        .Add(kGameCodeEntries, kGameCodeEntryCount)
        .Add(kMiscEntries, kMiscEntryCount)
        .Add(kMonoEntries, kMonoEntryCount)
        .Add(&RegisterClass_Transform)
        .Add(&RegisterClass_Texture2D)
        .Add(&RegisterClass_Material)
        .Add(kFontEntries, kFontEntryCount)
        .Add(&RegisterClass_GUILayer)
        // The real cameras and their manager, for the camera bindings; script
        // components with image filters find a camera on their game object.
        .Add(&RegisterClass_Camera)
        .Add(&RegisterClass_RenderManager);
    if (!gPhysicsClasses)
        entries.Add(&RegisterColliderStandIn);
    if (gRenderingClasses)
        entries.Add(kFiltersEntries, kFiltersEntryCount);
    else
        entries.Add(ClassDoubleEntries<kRendererStandIns, 2>());
    entries.Add(ExtraEntries());
    entries.RegisterAndInitialize();
    CallClassInitializeFunctions();
    // Script assets cache one entry per built-in message.
    BuildMessageHandlerTable();
    InitializeManagerClassIDs();
    if (!Bundle().Create("ovana-managed"))
        abort();
    const std::string data = Bundle().Path() + "/Data";
    const std::string managed = data + "/Managed";
    if (system(("mkdir -p '" + managed + "'").c_str()) != 0)
        abort();
    // The folder has to be complete before InitializeMono, which is given it as its assembly path.
    WriteManagedFolder(managed);
    SetDataFolder(data);
    InstallPlayerScriptBindings();
    if (!InitializeMono({managed}, managed))
        abort();
    SetManagedImagesRegisteredForDirectCalls(true);
    SetScriptingHost(&GetMonoScriptingHost());
}

void StopRuntime()
{
    // The manager goes while the runtime is still up, and the folder goes last, after Mono has
    // been cleaned up. There is no manager in the slot if no test asked for one.
    if (GameManager* manager = GetManagerFromSlot(kMonoManager))
        DestroyEngineObject(manager);
    SetScriptingHost(nullptr);
    CleanupMono();
    UninstallPlayerScriptBindings();
    Bundle().Remove();
}
}

void UseManagedRuntimeWithRenderingClasses()
{
    gRenderingClasses = true;
    UseManagedRuntime();
}

void UseManagedRuntimeWithPhysicsClasses(const ClassEntryFunction* entries, int count)
{
    gPhysicsClasses = true;
    AddManagedRuntimeClassEntries(entries, count);
    UseManagedRuntimeWithRenderingClasses();
}

void AddManagedRuntimeClassEntries(const ClassEntryFunction* entries, int count)
{
    ExtraEntries().insert(ExtraEntries().end(), entries, entries + count);
}

void UseManagedRuntime()
{
    // The static makes later calls do nothing, so many test files can ask for the runtime and
    // still share one environment. Flags and entries from all of them add up, as they are read
    // only at the start.
    static const ::testing::Environment* const environment =
        AddTestEnvironment(EnvironmentStart::kOncePerProcess, &StartRuntime, &StopRuntime);
    (void)environment;
}

MonoManager* CreateMonoManager(const std::vector<std::string>& names)
{
    MonoManager* manager =
        static_cast<MonoManager*>(CreateObjectFromClassID(MonoManager::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    manager->GetAssemblyNames() = names;
    return manager;
}

MonoManager& GetTestMonoManager()
{
    // Whatever manager already sits in the slot is returned as it is, so the assemblies are loaded
    // once and later callers share their state.
    if (GameManager* existing = GetManagerFromSlot(kMonoManager))
        return *static_cast<MonoManager*>(existing);
    MonoManager* manager = CreateMonoManager({"OvanaEngine.dll", "OvanaEditor.dll", kTestAssembly});
    SetManagerPtrInContext(kMonoManager, manager);
    // Console output is sent to /dev/null during the load. The stream opened here is closed again
    // afterwards, and the earlier one is put back, with null standing for standard output.
    FILE* previous = GetConsoleStream();
    SetConsoleStream(fopen("/dev/null", "w"));
    manager->ReloadAssembly(manager->GetAvailableAssemblyMask());
    fclose(GetConsoleStream());
    SetConsoleStream(previous == stdout ? nullptr : previous);
    return *manager;
}

MonoClass* GetTestClass(const char* name)
{
    return GetTestMonoManager().FindClass("OvanaTests", name);
}
