// Sections: construction; loading the assemblies; class mapping and common
// classes; lookups; access.

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptFieldPlan.h"

#include <chrono>

#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Mono/ManagedImageBounds.h"
#include "Runtime/Mono/ManagedSymbolFileBounds.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingValueTypeLayouts.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FolderOperations.h"
#include "Runtime/Utilities/LogAssert.h"

// Loads the listed managed assemblies into the Mono runtime and answers lookups of their classes,
// methods and images. FinishLoad builds a mask of available assemblies and hands it to
// ReloadAssembly, which detaches old wrappers, fills assemblyImages through LoadAssemblies, then
// rebuilds the class tables and common classes. The lookups read assemblyImages, whose indices
// match m_AssemblyNames and whose slots are null where nothing was loaded, so they find engine and
// script classes only after a load. Object creation by class ID goes through a table of vtables
// that is rebuilt on each successful reload and dropped when the engine image is missing.
IMPLEMENT_OBJECT_CLASS(MonoManager, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(MonoManager)

namespace
{
// Borrowed pointer to the storage of the manager's classFactories, indexed by class ID. It must be
// reset or taken again whenever that vector is cleared or reassigned.
MonoVTable* const* gObjectFactoryTable = nullptr;

// The order is the search order of FindStaticMethodInEngineNamespaces: the first namespace that
// has the class wins.
const char* const kEngineNamespaces[] = {"OvanaEngine", "OvanaEditor", "OvanaEditorInternal"};

mono_bool PlatformAssemblyCallback(const char* path)
{
    return IsPlatformAssembly(path);
}

// Folders count too, so a folder that bears a symbol file's name is noticed and warned about
// instead of passing for an absent file.
bool IsFileOrFolder(const std::string& path)
{
    return IsFileCreated(path) || IsDirectoryCreated(path);
}

// Gives an image a name beside which its own symbol file is not found: "Managed/A.dll" becomes
// "Managed/A", and a path without the ending, such as "Managed/B", becomes "Managed/B.image". A
// path that is nothing but ".dll" also takes the second form.
std::string PathWithoutDllEnding(const std::string& path)
{
    const std::string ending = ".dll";
    if (path.size() > ending.size() && path.compare(path.size() - ending.size(), ending.size(), ending) == 0)
        return path.substr(0, path.size() - ending.size());
    return path + ".image";
}

// The debug symbols beside an image ("<image>.mdb") when they can be used.
// They are debug information: symbols that cannot be read or are damaged are
// ignored with a warning, and the traces go without line numbers.
bool ReadUsableSymbols(const std::string& imagePath, std::string& symbols)
{
    const std::string symbolPath = imagePath + ".mdb";
    // Absent symbols are an ordinary case and give no warning.
    if (!IsFileOrFolder(symbolPath))
        return false;
    // Preset for the first two conditions below, which can fail before the format check has run;
    // that check receives the string to put its own reason in.
    std::string reason = "it cannot be read";
    if (!IsDirectoryCreated(symbolPath) && ReadFileToString(symbols, symbolPath) &&
        ManagedSymbolFileFitsItsBytes(reinterpret_cast<const unsigned char*>(symbols.data()), symbols.size(), reason))
        return true;
    WarningString("The debug symbols " + symbolPath + " are ignored (" + reason +
                  "): exception traces of its image have no line numbers");
    return false;
}

// A log entry that also counts as an error of the assembly load.
const unsigned kScriptAssemblyFailureMode = 0x44;
}

// ---- Construction ----------------------------------------------------------------------------
MonoManager::MonoManager(MemoryLabel label, ObjectCreationMode mode)
    : ScriptingManager(label, mode, static_cast<IScriptingTypeProvider*>(this), new ScriptingMethodFactory_Mono())
{
    gObjectFactoryTable = nullptr;
}

MonoManager::~MonoManager()
{
    // The class cache releases its classes through this manager, so it is
    // emptied while the manager is whole.
    ClearLookupCaches();
    // The table points into classFactories, which is destroyed with this object.
    gObjectFactoryTable = nullptr;
    RegisterLogPreprocessor(nullptr);
}

// ---- Loading the assemblies --------------------------------------------------------------------
std::string MonoManager::GetAssemblyPath(int index) const
{
    // The index is not checked here; callers must pass one below m_AssemblyNames.size().
    return "Managed/" + m_AssemblyNames[static_cast<size_t>(index)];
}

void MonoManager::FinishLoad(int)
{
    // Tools and tests that read the data without starting the runtime keep
    // the manager as data: there is nothing to load the images into.
    if (!IsManagedRuntimeRunning())
        return;
    // The result can be dropped because ReloadAssembly has already logged each wanted assembly
    // that failed.
    ReloadAssembly(GetAvailableAssemblyMask());
}

// The engine assembly is wanted even when its file is absent, so that its loss is reported as a
// failure. Script assemblies are wanted only if their file exists, so an absent one is passed over
// silently. Other indices stay false.
MonoManager::AssemblyMask MonoManager::GetAvailableAssemblyMask() const
{
    AssemblyMask mask(m_AssemblyNames.size(), false);
    for (size_t i = 0; i < m_AssemblyNames.size(); ++i)
    {
        if (i == kEngineAssembly)
            mask[i] = true;
        else if (i >= kScriptAssemblies)
            mask[i] = IsFileCreated(PathToAbsolutePath(GetAssemblyPath(static_cast<int>(i))));
    }
    return mask;
}

void MonoManager::LoadAssemblies(const AssemblyMask& mask)
{
    for (size_t i = 0; i < m_AssemblyNames.size(); ++i)
    {
        // A mask shorter than the name list leaves the remaining assemblies unwanted.
        const bool wanted = i < mask.size() && mask[i];
        if (!wanted)
        {
            if (i < assemblyImages.size())
                assemblyImages[i] = nullptr;
            continue;
        }
        // Grown to the assembly's own index, not appended to, so that skipped assemblies leave
        // null slots: with only 0 and 2 wanted, the vector ends as {image, null, image}.
        if (assemblyImages.size() < i + 1)
            assemblyImages.resize(i + 1, nullptr);
        // Cleared first, so that every early continue below leaves null, which ReloadAssembly
        // takes as the sign of failure.
        assemblyImages[i] = nullptr;

        const std::string relativePath = GetAssemblyPath(static_cast<int>(i));
        const std::string absolutePath = PathToAbsolutePath(relativePath);
        std::string bytes;
        if (!ReadFileToString(bytes, absolutePath))
            continue;
        // The runtime opens "<image name>.mdb" by itself when the assembly
        // loads, unchecked: an image whose symbols cannot be used is named
        // without its ending, so that no symbol file is found beside it.
        std::string symbols;
        // Must be settled before the image is opened, because the answer decides the name the
        // image is given.
        const bool symbolsUsable = ReadUsableSymbols(absolutePath, symbols);
        const std::string imageName =
            symbolsUsable || !IsFileOrFolder(absolutePath + ".mdb") ? absolutePath : PathWithoutDllEnding(absolutePath);
        MonoImageOpenStatus status = MONO_IMAGE_OK;
        MonoImage* image = nullptr;
        // The bytes are checked before the runtime parses them. The first true asks the runtime to
        // copy the data, since the local buffer ends with this iteration.
        if (IsManagedRuntimeRunning() &&
            ManagedImageFitsItsBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()))
            image = mono_image_open_from_data_with_name(&bytes[0], static_cast<uint32_t>(bytes.size()), true,
                                                        &status, false, imageName.c_str());
        if (image == nullptr)
        {
            PrintfConsole("Failed loading assembly %s\n", relativePath.c_str());
            continue;
        }
        PrintfConsole("Loading %s into Ovana Child Domain\n", absolutePath.c_str());
        MonoAssembly* assembly = mono_assembly_load_from_full(image, imageName.c_str(), &status, false);
        if (assembly == nullptr)
        {
            PrintfConsole("Failed loading assembly '%s'\n", relativePath.c_str());
            // No assembly took the image over, so the reference from opening it is given back
            // here.
            mono_image_close(image);
            continue;
        }
        assemblyImages[i] = mono_assembly_get_image(assembly);
        if (symbolsUsable)
            LoadSymbols(assemblyImages[i], std::move(symbols));
    }
}

void MonoManager::LoadSymbols(MonoImage* image, std::string&& symbols)
{
    // The runtime reads the symbols in place for as long as the image lives.
    m_SymbolFiles.push_back(std::move(symbols));
    // The address is taken from the stored string, not from the parameter, whose contents have
    // been moved away.
    std::string& kept = m_SymbolFiles.back();
    mono_debug_open_image_from_memory(image, reinterpret_cast<const mono_byte*>(kept.data()),
                                      static_cast<int>(kept.size()));
}

void MonoManager::ForgetAssemblies()
{
    // The slots are emptied but the vector keeps its size, so a later ReloadAssembly still sees
    // that a load has taken place.
    for (MonoImage*& image : assemblyImages)
        image = nullptr;
    GetClassIDToScriptingClass().clear();
    classFactories.clear();
    // Clearing classFactories has invalidated the pointer; null makes CreateObjectForClassID
    // return null.
    gObjectFactoryTable = nullptr;
    ClearCommonClasses();
    ClearScriptFieldPlans();
}

int MonoManager::ReloadAssembly(const AssemblyMask& mask)
{
    PrintfConsole("Begin MonoManager ReloadAssembly\n");
    // Pending background loads are finished, and the preload manager stopped, before wrappers and
    // class tables are taken apart below.
    if (PreloadManager* preload = GetPreloadManagerPtr())
        preload->WaitForAllAsyncOperationsToComplete();
    StopPreloadManager();
    const auto start = std::chrono::steady_clock::now();

    // This only reports the repeated call; the reload still goes on.
    if (!assemblyImages.empty())
        ErrorStringObject("Reload Assembly may not be called multiple times in the player", GetInstanceID());

    // No wrapper made from the old classes may outlive them.
    std::vector<Object*> live;
    Object::FindObjectsOfType(Object::kClassID, &live);
    for (Object* object : live)
        object->SetCachedScriptingObject(nullptr);

    ClearCommonClasses();
    ClearLookupCaches();
    // Registered before LoadAssemblies, so that the runtime can already ask which paths are
    // platform code when the images come in.
    if (IsManagedRuntimeRunning())
        mono_security_set_core_clr_platform_callback(&PlatformAssemblyCallback);
    mono_legacy::SecuritySetMode(0);
    mono_legacy::VerifierSetMode(0);
    mono_legacy::SocketSecurityEnabledSet(false);

    LoadAssemblies(mask);

    bool scriptAssemblyFailed = false;
    for (size_t i = 0; i < mask.size() && i < m_AssemblyNames.size(); ++i)
    {
        // Only an assembly that was wanted and has no image counts as failed. With mask {true,
        // false, true} and images {E, null, null}, index 1 is skipped and index 2 is logged.
        if (!mask[i] || (i < assemblyImages.size() && assemblyImages[i] != nullptr))
            continue;
        LogMessageString("Loading script assembly \"" + GetAssemblyPath(static_cast<int>(i)) + "\" failed!", 0,
                         OVANA_SOURCE_FILE, __LINE__, kScriptAssemblyFailureMode,
                         GetInstanceID());
        scriptAssemblyFailed = true;
    }

    // A full collection, run after the wrappers were detached above so that those no longer
    // referenced can go.
    if (IsManagedRuntimeRunning())
        mono_gc_collect(mono_gc_max_generation());

    // A missing engine image outranks a script failure: nothing below can work without it, so the
    // tables are emptied and its own code is returned.
    if (GetEngineImage() == nullptr)
    {
        ForgetAssemblies();
        return kReloadEngineImageMissing;
    }

    RebuildClassIDToScriptingClass();
    SetupCommonClasses();
    // No script components or script assets are expected to exist at this point. A nonzero answer
    // is logged and does not change the result.
    if (Object::FindAllDerivedObjects(kMonoBehaviourClassID, nullptr) != 0)
        ErrorString("Object::FindAllDerivedObjects (ClassID(MonoBehaviour), NULL) != 0");
    if (Object::FindAllDerivedObjects(kMonoScriptClassID, nullptr) != 0)
        ErrorString("Object::FindAllDerivedObjects (ClassID(MonoScript), NULL) != 0");

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    PrintfConsole("- Completed reload, in %6.3f seconds\n", seconds);
    return scriptAssemblyFailed ? kReloadScriptAssemblyFailed : kReloadSucceeded;
}

// ---- Class mapping and common classes -------------------------------------------------------------
void MonoManager::RebuildClassIDToScriptingClass()
{
    // The base class fills the map from class ID to class first; the vtables below are derived
    // from it.
    ScriptingManager::RebuildClassIDToScriptingClass();
    const std::vector<MonoClass*>& classes = GetClassIDToScriptingClass();
    // Class IDs without a class keep a null factory: classes {null, A, null} give {null, vtable of
    // A, null}. The assignment may move the storage, so the global pointer is taken only after it.
    classFactories.assign(classes.size(), nullptr);
    gObjectFactoryTable = classFactories.data();
    for (size_t classID = 0; classID < classes.size(); ++classID)
    {
        if (classes[classID] != nullptr)
            classFactories[classID] = mono_class_vtable(mono_domain_get(), classes[classID]);
    }
}

void MonoManager::SetupCommonClasses()
{
    FillCommonScriptingClasses(GetCommonClasses(), GetClassCache(), GetMethodCache(), *this);
    CheckScriptValueTypeLayouts(GetEngineImage());

    // Frames inside the data folder are shown relative to it.
    MonoMethod* setProjectFolder = GetEngineMethod("StackTraceUtility", "SetProjectFolder");
    // GetEngineMethod has already logged the error; stack traces merely keep their full paths.
    if (setProjectFolder == nullptr)
        return;
    std::string folder = GetDataFolder();
    // The slash makes the prefix end at a folder boundary: "/Games/Demo" becomes "/Games/Demo/".
    // An empty folder stays empty, since "/" alone would name the root.
    if (!folder.empty())
        folder += "/";
    // Mono takes reference-type arguments as the object pointer itself, not as the address of a
    // variable holding it.
    void* arguments[] = {CreateScriptingString(folder)};
    MonoObject* thrown = nullptr;
    mono_runtime_invoke(setProjectFolder, nullptr, arguments, &thrown);
    // A managed exception here is logged and does not stop the reload.
    if (thrown != nullptr)
        LogScriptingException(thrown, 0, nullptr);
}

// ---- Lookups -----------------------------------------------------------------------------------------
MonoClass* MonoManager::FindClass(const char* nameSpace, const char* name)
{
    if (!IsManagedRuntimeRunning())
        return nullptr;
    // The core library is searched first, then the images in index order, so a full name present
    // in several places resolves to the earliest.
    if (MonoClass* klass = mono_class_from_name(mono_get_corlib(), nameSpace, name))
        return klass;
    for (MonoImage* image : assemblyImages)
    {
        if (image == nullptr)
            continue;
        if (MonoClass* klass = mono_class_from_name(image, nameSpace, name))
            return klass;
    }
    return nullptr;
}

// Looks in the engine image alone, unlike FindClass. A missing class gives null even after the
// error is logged, so callers must check; optional only silences the message.
MonoClass* MonoManager::GetEngineClass(const char* name, bool optional)
{
    MonoImage* engine = GetEngineImage();
    MonoClass* klass = engine != nullptr ? mono_class_from_name(engine, "OvanaEngine", name) : nullptr;
    if (klass == nullptr && !optional)
        ErrorString(std::string("Mono Class ") + name + " couldn't be found! This might lead to random crashes later on!");
    return klass;
}

MonoMethod* MonoManager::GetEngineMethod(const char* className, const char* methodName)
{
    MonoClass* klass = FindClass("OvanaEngine", className);
    // A parameter count of -1 matches any signature, so for an overloaded name the caller cannot
    // choose which overload comes back.
    MonoMethod* method = klass != nullptr ? mono_class_get_method_from_name(klass, methodName, -1) : nullptr;
    if (method == nullptr)
        ErrorString(std::string("Mono Class ") + className + " and method " + methodName +
                    " couldn't be found! This might lead to random crashes later on!");
    return method;
}

MonoMethod* MonoManager::FindStaticMethodInEngineNamespaces(const char* className, const char* methodName)
{
    for (const char* nameSpace : kEngineNamespaces)
    {
        // The first namespace holding the class decides. If that class lacks the method the answer
        // is null, and the later namespaces are not tried.
        if (MonoClass* klass = FindClass(nameSpace, className))
            return mono_class_get_method_from_name(klass, methodName, -1);
    }
    return nullptr;
}

MonoClass* MonoManager::GetAssemblyClass(const std::string& assemblyName, const std::string& nameSpace,
                                         const std::string& className)
{
    if (!IsManagedRuntimeRunning())
        return nullptr;
    MonoImage* image = nullptr;
    bool listed = false;
    for (size_t i = 0; i < m_AssemblyNames.size(); ++i)
    {
        // The whole string is compared, so a name stored as "Game.dll" is not matched by "Game".
        if (m_AssemblyNames[i] == assemblyName)
        {
            image = i < assemblyImages.size() ? assemblyImages[i] : nullptr;
            // A listed assembly without an image ends in null; the runtime is asked only about
            // names that are not in the list.
            listed = true;
            break;
        }
    }
    if (!listed)
    {
        // The runtime parses the display name; this runtime has no separate parse call.
        if (MonoAssemblyName* name = mono_assembly_name_new(assemblyName.c_str()))
        {
            // Finds an assembly the runtime has already loaded and does not load one.
            if (MonoAssembly* assembly = mono_assembly_loaded(name))
                image = mono_assembly_get_image(assembly);
            // This call frees the strings inside the name but not the structure, which needs the
            // separate mono_free.
            mono_assembly_name_free(name);
            mono_free(name);
        }
    }
    return image != nullptr ? mono_class_from_name(image, nameSpace.c_str(), className.c_str()) : nullptr;
}

int MonoManager::GetAssemblyIndexOfImage(MonoImage* image) const
{
    for (size_t i = 0; i < assemblyImages.size(); ++i)
    {
        // The null test keeps a null argument from matching an empty slot.
        if (image != nullptr && assemblyImages[i] == image)
            return static_cast<int>(i);
    }
    return -1;
}

MonoObject* MonoManager::CreateObjectForClassID(int classID) const
{
    // The table carries no length, so the range check uses classFactories, whose storage it points
    // to.
    if (gObjectFactoryTable == nullptr || classID < 0 || static_cast<size_t>(classID) >= classFactories.size())
        return nullptr;
    MonoVTable* factory = gObjectFactoryTable[classID];
    // Only allocates: the object's fields are zero and no managed constructor has run.
    return factory != nullptr ? mono_object_new_specific(factory) : nullptr;
}

// ---- Access ---------------------------------------------------------------------------------------------
MonoManager& GetMonoManager()
{
    // Dereferences without a check, so the manager must exist; callers that may run without one
    // use GetMonoManagerPtr.
    return *GetMonoManagerPtr();
}

MonoManager* GetMonoManagerPtr()
{
    return static_cast<MonoManager*>(GetManagerFromSlot(kMonoManager));
}

// Callers must not keep the pointer across a reload, and must check it for null and bound the
// class ID themselves.
MonoVTable* const* GetObjectFactoryTable()
{
    return gObjectFactoryTable;
}
