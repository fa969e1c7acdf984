#pragma once
// MonoManager: the global manager in slot 5 that loads the managed images
// (the engine's script interface image, then the game's script images),
// finds managed classes by namespace and name and keeps the script assets.
//
// Sections: the manager; its transfer; access.

#include <deque>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Serialize/SerializeTraits.h"

// ---- The manager -------------------------------------------------------------------------------
class MonoManager : public ScriptingManager, public IScriptingTypeProvider
{
    DECLARE_OBJECT_CLASS(MonoManager, kMonoManagerClassID, GlobalGameManager)
public:
    enum AssemblyIndex : int
    {
        kEngineAssembly = 0,
        // Reserved; never loaded in the player.
        kEditorAssembly = 1,
        kScriptAssemblies = 2,
    };
    // One bit per entry of m_AssemblyNames.
    using AssemblyMask = std::vector<bool>;
    enum ReloadResult : int
    {
        kReloadSucceeded = 0,
        kReloadScriptAssemblyFailed = 1,
        kReloadEngineImageMissing = 2,
    };

    MonoManager(MemoryLabel label, ObjectCreationMode mode);
    ~MonoManager() override;

    // Loads the assemblies of GetAvailableAssemblyMask.
    void FinishLoad(int mode) override;
    DECLARE_OBJECT_SERIALIZE()

    // Bit 0 always; bit 1 never; bit i >= 2 when "Managed/<name i>" is a file.
    AssemblyMask GetAvailableAssemblyMask() const;
    int ReloadAssembly(const AssemblyMask& mask);

    void RebuildClassIDToScriptingClass() override;
    virtual void SetupCommonClasses();

    // The class library first, then each loaded image in index order.
    MonoClass* FindClass(const char* nameSpace, const char* name) override;
    MonoClass* ClassForRuntimeClass(MonoClass* runtimeClass) override { return runtimeClass; }
    void ReleaseClass(MonoClass*) override {}

    // A class of namespace "OvanaEngine" in the engine image; a missing one
    // is logged unless optional.
    MonoClass* GetEngineClass(const char* name, bool optional = false);
    // A method of any parameter count of an engine class; a miss is logged.
    MonoMethod* GetEngineMethod(const char* className, const char* methodName);
    // In "OvanaEngine", then "OvanaEditor", then "OvanaEditorInternal".
    MonoMethod* FindStaticMethodInEngineNamespaces(const char* className, const char* methodName);
    MonoClass* GetAssemblyClass(const std::string& assemblyName, const std::string& nameSpace,
                                const std::string& className);
    int GetAssemblyIndexOfImage(MonoImage* image) const;
    // A managed object of the class ID's class, its constructor not run.
    MonoObject* CreateObjectForClassID(int classID) const;

    MonoImage* GetEngineImage() const { return assemblyImages.empty() ? nullptr : assemblyImages[kEngineAssembly]; }
    const std::vector<MonoImage*>& GetAssemblyImages() const { return assemblyImages; }
    std::vector<std::string>& GetAssemblyNames() { return m_AssemblyNames; }
    // "Managed/<name>".
    std::string GetAssemblyPath(int index) const;

private:
    void LoadAssemblies(const AssemblyMask& mask);
    void ForgetAssemblies();
    // Hands checked debug symbols to the runtime, which keeps reading them.
    void LoadSymbols(MonoImage* image, std::string&& symbols);

    std::vector<MonoImage*> assemblyImages;
    std::vector<std::string> m_AssemblyNames;
    std::vector<MonoVTable*> classFactories;
    std::deque<std::string> m_SymbolFiles;
};

// ---- Access -------------------------------------------------------------------------------------
// The manager in slot 5, which must exist; the second form may give null.
MonoManager& GetMonoManager();
MonoManager* GetMonoManagerPtr();

// The object-factory table: per class ID, the runtime vtable managed wrappers
// are made from; null before the assemblies load.
MonoVTable* const* GetObjectFactoryTable();

DECLARE_CLASS_ENTRY(MonoManager)

// ---- Transfer ------------------------------------------------------------------------------------
template <class TransferFunction>
void MonoManager::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer("m_Scripts", m_Scripts);
    transfer.Transfer("m_AssemblyNames", m_AssemblyNames);
}
