// Sections: class list and hooks; start-up; loading the global managers;
// validation and the slot refill; clean-up; destroying the world.
#include "Runtime/Misc/EngineInitialization.h"
#include "Runtime/Misc/GameManagerAssignment.h"

#include <algorithm>
#include <map>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RendererServices.h"
#include "Runtime/GfxDevice/ShaderRuntime.h"
#include "Runtime/GfxDevice/TextMeshCache.h"
#include "Runtime/GfxDevice/TextureServices.h"
#include "Runtime/Misc/ApplicationShell.h"
#include "Runtime/Misc/CaptureScreenshot.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/SoftwareCursor.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedFileFormat.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"

// ---- Class list and hooks ---------------------------------------------------------------
namespace
{
// Only the pointer is kept, so the caller's array must stay alive until InitializeEngineNoGraphics
// has registered the classes.
const ClassEntryFunction* gNativeClasses = nullptr;
int gNativeClassCount = 0;
bool gEngineGraphicsInitialized = false;
// Negative means no count was chosen and the scheduler uses its own default; 0 is passed on as a
// real count.
int gJobWorkerCount = -1;

// Hide flag of objects that survive the first destruction passes.
const int kHideFlagDontSave = 4;

// The five managers the app shell and the device need before the device exists.
const int kPreloadSlots[] = {kPlayerSettings, kInputManager, kBuildSettings, kRenderManager, kQualitySettings};
} // namespace

void SetNativeClassList(const ClassEntryFunction* entries, int count)
{
    gNativeClasses = entries;
    gNativeClassCount = count;
}

// ---- Start-up ---------------------------------------------------------------------------------
bool InitializeEngineNoGraphics()
{
    // Temporary memory, the log's main thread and the object main thread are set up first, so
    // class registration already runs with all three in place.
    GetMemoryManager().ThreadInitialize(MemoryManager::kMainThreadTempSize);
    SetLogMainThreadToCurrent();
    RecordObjectMainThread();

    RegisterAllClasses(gNativeClasses, gNativeClassCount);
    // Register functions in class ID order, message IDs, the slot class IDs
    // and the built-in tags and layers.
    InitializeObjectModel();

    // The pool and the two shell managers are created before the class initialize functions run,
    // so those functions find them present.
    GetTextureServices().CreateRenderTexturePool();
    GetApplicationShell().CreateScreenManager();
    GetApplicationShell().CreateGUIManager();

    CallClassInitializeFunctions();
    InstallDelayedObjectDestruction();
    return true;
}

namespace
{
// A plain function, because the registration takes a function pointer. It answers 0 when there is
// no persistent manager.
int32_t BuiltinResourceInstanceID(const std::string& path, int32_t localID)
{
    PersistentManager* manager = GetPersistentManagerPtr();
    return manager != nullptr ? manager->PathAndLocalIDToInstanceID(path, localID) : 0;
}
} // namespace

// Takes effect only if called before InitializeEngineGraphics creates the scheduler.
void SetJobWorkerCount(int workers) { gJobWorkerCount = workers; }

bool InitializeEngineGraphics()
{
    // Repeated calls succeed without creating the scheduler or the shaders again.
    if (gEngineGraphicsInitialized)
        return true;
    PrintfConsole("Initialize engine version: %s\n", kSerializedFileEngineVersion);
    if (gJobWorkerCount >= 0)
        CreateJobScheduler(gJobWorkerCount);
    else
        CreateJobScheduler();
    GetShaderRuntime().InitializeShaders();
    CallClassGraphicsInitializeFunctions();
    BuildMessageHandlerTable();
    RegisterBuiltinResources(&BuiltinResourceInstanceID);
    // Comes after the registration, so the built-in resource table is already filled when the
    // default shader is created.
    GetShaderRuntime().CreateDefaultShader();
    gEngineGraphicsInitialized = true;
    return true;
}

bool IsEngineGraphicsInitialized()
{
    return gEngineGraphicsInitialized;
}

// ---- Loading the global managers ------------------------------------------------------------
namespace
{
// The object stored at (path, local ID), from memory or loaded from the file.
Object* ResolveStoredObject(const std::string& path, int32_t localID)
{
    PersistentManager* manager = GetPersistentManagerPtr();
    if (manager == nullptr)
        return nullptr;
    const int32_t instanceID = manager->PathAndLocalIDToInstanceID(path, localID);
    // Memory is checked first, so an object that is already loaded is reused instead of read
    // again.
    if (Object* object = Object::IDToPointer(instanceID))
        return object;
    return LoadObjectFromPersistentManager(instanceID);
}

// The class ID stored at (path, local ID); -1 when the file or the object is absent.
int StoredClassID(const std::string& path, int32_t localID)
{
    PersistentManager* manager = GetPersistentManagerPtr();
    if (manager == nullptr)
        return -1;
    // The lock is held until the class ID has been read, since the file pointer belongs to the
    // manager. Nothing is loaded: the ID comes from the file's own records.
    manager->Lock();
    SerializedFile* file = manager->GetSerializedFileForPath(path);
    const int classID = file != nullptr && file->IsAvailable(localID) ? file->GetClassID(localID) : -1;
    manager->Unlock();
    return classID;
}

GameManager* AsManagerOfSlot(Object* object, int slot)
{
    // A class derived from the slot's class is accepted too. The check is what makes the
    // static_cast below valid; null and objects of other classes both give null.
    const int expected = GetManagerContext().classIDs[slot];
    if (object == nullptr || !Object::IsDerivedFromClassID(object->GetClassIDVirtual(), expected))
        return nullptr;
    return static_cast<GameManager*>(object);
}

} // namespace

void PlayerPreloadGlobalManagers(std::string& error, const std::string& path)
{
    error.clear();
    for (int slot : kPreloadSlots)
    {
        // A manager whose class this program does not build is never loaded
        // (its slot stays empty, as the full load leaves it).
        if (GetManagerContext().classIDs[slot] == -1)
            continue;
        // Local IDs start at 1 while slots start at 0, so slot 0 is stored under ID 1 and slot 5
        // under ID 6.
        GameManager* manager = AsManagerOfSlot(ResolveStoredObject(path, slot + 1), slot);
        // Stored before the test, so a failed slot ends up null rather than keeping an older
        // manager.
        SetManagerPtrInContext(slot, manager);
        if (manager == nullptr)
        {
            error = Format("Could not preload global game manager #%i", slot);
            return;
        }
    }
}

void PlayerLoadGlobalManagers(std::string& error, const std::string& path)
{
    error.clear();
    ManagerSlotTable& slots = GetManagerContext();
    for (int slot = 0; slot < kGlobalManagerCount; ++slot)
    {
        // Only the global slots are read from this file; the slots from kGlobalManagerCount up are
        // handled by the validation below.
        const int expected = slots.classIDs[slot];
        if (expected == -1)
        {
            SetManagerPtrInContext(slot, nullptr);
            continue;
        }
        const int storedClassID = StoredClassID(path, slot + 1);
        // The stored class decides. A global manager in the file must load and fit its slot, or
        // the whole load stops with an error; with anything else there, the slot gets a default
        // manager.
        if (Object::IsDerivedFromClassID(storedClassID, GlobalGameManager::kClassID))
        {
            GameManager* manager = AsManagerOfSlot(ResolveStoredObject(path, slot + 1), slot);
            if (manager == nullptr)
            {
                error = Format("Could not load global game manager #%i\n", slot);
                return;
            }
            SetManagerPtrInContext(slot, manager);
        }
        else
        {
            SetManagerPtrInContext(slot, CreateDefaultManager(expected));
        }
    }

    // Refills the slots from the live objects, which also reveals a second instance of a manager
    // that the loop above can't notice.
    std::string problems;
    ValidateGlobalManagers(problems);
    if (!problems.empty())
    {
        error = Format("PlayerLoadGlobalManagers: %s\n", problems.c_str());
        return;
    }
    // Reached only when validation found no problem.
    if (PersistentManager* manager = GetPersistentManagerPtr())
        manager->SetInstanceIDLimits();
}

// ---- Validation and the slot refill ---------------------------------------------------------------
void ValidateGlobalManagers(std::string& error)
{
    // Collected once for all slots; the inner loop below then picks out each slot's class.
    std::vector<Object*> managers;
    Object::FindObjectsOfType(GameManager::kClassID, &managers, true);
    ManagerSlotTable& slots = GetManagerContext();
    for (int slot = 0; slot < kManagerSlotCount; ++slot)
    {
        // Emptied first, so a slot with no match or several matches stays null instead of keeping
        // a stale pointer.
        SetManagerPtrInContext(slot, nullptr);
        const int expected = slots.classIDs[slot];
        if (expected == -1)
            continue;
        GameManager* found = nullptr;
        int count = 0;
        for (Object* object : managers)
        {
            if (!Object::IsDerivedFromClassID(object->GetClassIDVirtual(), expected))
                continue;
            found = static_cast<GameManager*>(object);
            ++count;
        }
        // Only a single match fills the slot. With two, found holds just the later one and is not
        // used. For slots beyond the global ones a wrong count is no error and adds no text.
        if (count == 1)
            SetManagerPtrInContext(slot, found);
        else if (slot < kGlobalManagerCount)
            error += (count == 0 ? " Missing " : " Too many instances of ") + ClassIDToString(expected);
    }
}

// ---- Clean-up -----------------------------------------------------------------------------------------
void CleanupEngine()
{
    // Lets the device finish its work before the objects it draws with are destroyed.
    if (IsGfxDevice())
        GetGfxDevice().FinishRendering();
    FlushTextMeshCache();
    DestroyWorld();

    std::vector<MessageForwarder> noClasses;
    // Empties the message table before the class clean-up functions run, so no forwarder of a
    // cleaned-up class remains in it.
    GetMessageHandler().Initialize(noClasses);
    CleanupAllClasses();

    // The shader runtime and the texture pool go only now, because DestroyWorld still calls both.
    GetShaderRuntime().DeleteShaderRuntime();
    GetTextureServices().DeleteRenderTexturePool();
    GetApplicationShell().DeleteGUIManager();
    DestroyJobScheduler();
    CleanupCursors();
    GetApplicationShell().DeleteScreenManager();
    // Last, so that the steps above can still log to the listeners.
    ClearLogListeners();
}

// ---- Destroying the world -------------------------------------------------------------------------------
namespace
{
// Every pass collects the live objects anew: an earlier destruction may have
// taken others with it. Lookups never load.
template <class Action>
void ForEachLiveObject(int classID, Action action)
{
    // IDs are collected before the first action runs: an object destroyed along with an earlier
    // one then resolves to null, where a stored pointer would dangle.
    std::vector<int32_t> instanceIDs;
    Object::FindAllDerivedObjects(classID, &instanceIDs, true);
    for (int32_t instanceID : instanceIDs)
        if (Object* object = Object::IDToPointer(instanceID))
            action(*object);
}

void DestroySceneGameObjects(bool keepDontSave)
{
    ForEachLiveObject(GameObject::kClassID, [keepDontSave](Object& object) {
        // Objects bound to a file are left for DeleteObjectsOtherThanManagers. The hide flags are
        // a bit mask: 12 & 4 is 4, so that object is kept, while one with flags 8 goes.
        if (object.IsPersistent() || (keepDontSave && (object.GetHideFlags() & kHideFlagDontSave) != 0))
            return;
        DestroyObjectChecked(&object);
    });
}

void DeleteObjectsOtherThanManagers(bool keepDontSave)
{
    ForEachLiveObject(Object::kClassID, [keepDontSave](Object& object) {
        // Managers are passed over in both passes; DestroyWorld deletes them itself once the other
        // objects are gone.
        if (Object::IsDerivedFromClassID(object.GetClassIDVirtual(), GameManager::kClassID))
            return;
        if (keepDontSave && (object.GetHideFlags() & kHideFlagDontSave) != 0)
            return;
        DeleteObjectInternal(&object);
    });
}
} // namespace

void DestroyWorld()
{
    // Two passes: ordinary scene objects go first, then those marked to survive, so the latter are
    // still alive while the former are destroyed.
    DestroySceneGameObjects(true);
    DestroySceneGameObjects(false);

    GetRendererServices().DestroySharedHiddenTransform();
    // The managers leave their files before the object-creation lock is
    // taken: detaching takes the file mutex, which comes first in the lock order.
    if (PersistentManager* persistent = GetPersistentManagerPtr())
        for (int slot = kManagerSlotCount - 1; slot >= 1; --slot)
            if (GameManager* manager = GetManagerFromSlot(slot))
                persistent->UnpersistObject(manager->GetInstanceID(), 0);

    // Held until the deletions are done, so everything down to UnlockObjectCreation runs under
    // this lock.
    LockObjectCreation();
    // Caches and pools let go of their objects before the general deletion reaches them.
    // CleanupEngine flushed this cache already, but DestroyWorld can also be called on its own.
    FlushTextMeshCache();
    GetShaderRuntime().ForgetGrabTextures();
    GetTextureServices().DestroyPooledRenderTextures();
    GetShaderRuntime().ResetShaderState();

    // The same order as for the scene objects, now covering file-bound objects and everything else
    // except managers.
    DeleteObjectsOtherThanManagers(true);
    DeleteObjectsOtherThanManagers(false);

    // From the highest slot down, so managers in lower slots outlive those above them. Slot 0 is
    // not visited and falls to the sweep below.
    for (int slot = kManagerSlotCount - 1; slot >= 1; --slot)
    {
        GameManager* manager = GetManagerFromSlot(slot);
        if (manager == nullptr)
            continue;
        // The destructor empties every slot that holds the manager.
        DeleteObjectInternal(manager);
        SetManagerPtrInContext(slot, nullptr);
    }
    // Takes what is left, such as managers that never held a slot because validation found too
    // many of their class.
    ForEachLiveObject(Object::kClassID, [](Object& object) { DeleteObjectInternal(&object); });

    GetShaderRuntime().DropMaterialShaderCaches();
    // Waits for a PNG still being written, so its image and job are freed before the thread's
    // memory is cleaned up.
    WaitForScreenshotWriter();
    UnlockObjectCreation();
    GetMemoryManager().ThreadCleanup();
}
