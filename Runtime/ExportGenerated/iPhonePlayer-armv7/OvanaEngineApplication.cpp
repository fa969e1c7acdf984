// The application family (OvanaEngine.Application, all static) and the
// background-operation handles (OvanaEngine.AsyncOperation).
//
// Sections: operation handles; platform constants; folders and settings;
// levels; quitting and frame rate; logging; authorization; termination;
// the tables.

#include <cstdlib>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ObjectBindings.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ManagedAsyncOperation.h"
#include "Runtime/Misc/ApplicationShell.h"
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/CaptureScreenshot.h"
#include "Runtime/Misc/LoadOperations.h"
#include "Runtime/Misc/PlayerValues.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/UserAuthorizationManager.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Runtime/Scripting/ScriptingThreadAttachment.h"
#include "Runtime/Serialize/SerializedFileFormat.h"
#include "Runtime/Utilities/ApplicationPaths.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"
#include "Runtime/Utilities/VersionNumber.h"

// ---- Operation handles ---------------------------------------------------------------------------
MonoObject* CreateManagedAsyncOperation(AsyncOperation* operation)
{
    // Takes over the caller's reference to the operation. On success the managed handle holds it
    // until AsyncOperation_InternalDestroy releases it; on failure it is released here, so callers
    // must not release it in either case.
    MonoManager* manager = GetMonoManagerPtr();
    MonoClass* klass = manager != nullptr ? manager->GetCommonClasses().Class(kCommonAsyncOperation) : nullptr;
    MonoObject* handle = klass != nullptr ? ScriptingObjectNew(klass) : nullptr;
    // A missing manager, a missing class and a failed allocation all end up here. Without a handle
    // no finaliser would ever run for this operation, so its reference has to be dropped now.
    if (handle == nullptr)
    {
        operation->Release();
        return nullptr;
    }
    // From here on the handle's pointer field is the link that the AsyncOperation calls below
    // follow back to the operation.
    SetNativePointerField(handle, operation);
    return handle;
}

namespace
{
// The lines the generated unit logs from.
const int kFatalErrorLine = 392;
const int kExternalCallLine = 150;
const int kOpenURLLine = 160;

const int kPlatformOfThisPlayer = 8;

// The operation behind a handle; raises for a null handle or one the engine
// did not make.
AsyncOperation* GetAsyncOperation(MonoObject* self)
{
    // The null is also returned after the raise, and the callers test for it: isDone then answers
    // false, progress answers 0, and the activation setter does nothing.
    AsyncOperation* operation = static_cast<AsyncOperation*>(GetNativePointerField(self));
    if (operation == nullptr)
        RaiseNullException("%s", "");
    return operation;
}

MonoBoolean AsyncOperation_get_isDone(MonoObject* self)
{
    AsyncOperation* operation = GetAsyncOperation(self);
    return operation != nullptr && operation->IsDone();
}

float AsyncOperation_get_progress(MonoObject* self)
{
    AsyncOperation* operation = GetAsyncOperation(self);
    return operation != nullptr ? operation->GetProgress() : 0.0f;
}

void AsyncOperation_set_allowSceneActivation(MonoObject* self, MonoBoolean allow)
{
    // The managed boolean is compared with 0, so any non-zero value counts as true.
    if (AsyncOperation* operation = GetAsyncOperation(self))
        operation->SetAllowSceneActivation(allow != 0);
}

// From the finaliser thread: Release takes the operation's own lock. A
// handle without an operation has nothing to release; raising there would
// throw out of a finaliser.
void AsyncOperation_InternalDestroy(MonoObject* self)
{
    // The field is read directly because GetAsyncOperation would raise on an empty handle.
    AsyncOperation* operation = static_cast<AsyncOperation*>(GetNativePointerField(self));
    if (operation == nullptr)
        return;
    // The field is cleared before the release, so a second call finds null and returns without
    // releasing twice, and the handle never points at an operation that Release may have
    // destroyed.
    SetNativePointerField(self, nullptr);
    operation->Release();
}

// ---- Platform constants ------------------------------------------------------------------------------
MonoBoolean Application_get_isPlaying() { return IsWorldPlaying(); }
// Shared by three table entries: get_isEditor, get_isWebPlayer and get_webSecurityEnabled.
// Changing the answer for one of them needs a function of its own.
MonoBoolean Application_get_false() { return false; }
// Scripts get this number unchanged, so it has to agree with the managed platform enumeration.
int Application_get_platform() { return kPlatformOfThisPlayer; }
// The version shown to scripts is the same constant that the serialized file code uses, so a
// change to it affects both.
MonoString* Application_get_ovanaVersion() { return CreateScriptingString(kSerializedFileEngineVersion); }
MonoString* Application_get_webSecurityHostUrl() { return CreateScriptingString(""); }
int Application_get_streamedBytes() { return 0; }

int Application_GetBuildOvanaVersion()
{
    BuildSettings* build = GetBuildSettingsPtr();
    // Returns 0 while no build settings exist.
    return build != nullptr ? static_cast<int>(build->GetVersionNumber()) : 0;
}

int Application_GetNumericOvanaVersion(MonoString* version)
{
    // The temporary UTF-8 string lives until the end of the full expression, so the pointer from
    // c_str stays valid while PackVersionNumber reads it.
    return static_cast<int>(PackVersionNumber(ScriptingStringToUTF8(version).c_str()));
}

// ---- Folders and settings -----------------------------------------------------------------------------
MonoString* Application_get_dataPath() { return CreateScriptingString(GetApplicationDataPath()); }
// The folder calls ask their path helper again on each call and convert the result to a managed
// string; nothing is cached here.
MonoString* Application_get_streamingAssetsPath() { return CreateScriptingString(GetStreamingAssetsPath()); }
MonoString* Application_get_persistentDataPath() { return CreateScriptingString(GetApplicationPersistentDataPath()); }
MonoString* Application_get_temporaryCachePath() { return CreateScriptingString(GetApplicationTemporaryCachePath()); }

MonoString* Application_get_absoluteURL()
{
    // Player settings may not exist yet. In that case the script gets an empty string and no
    // exception, and get_srcValue below follows the same rule.
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return CreateScriptingString(settings != nullptr ? settings->absoluteURL : std::string());
}

MonoString* Application_get_srcValue()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return CreateScriptingString(settings != nullptr ? settings->srcValue : std::string());
}

MonoBoolean Application_get_runInBackground() { return GetRunInBackground(); }
void Application_set_runInBackground(MonoBoolean run) { SetRunInBackground(run != 0); }
// The shell's number goes to the script without translation, so it must already follow the managed
// enumeration. The same holds for the system language.
int Application_get_internetReachability() { return GetApplicationShell().GetInternetReachability(); }
int Application_get_systemLanguage() { return GetApplicationShell().GetSystemLanguage(); }

void Application_CaptureScreenshot(MonoString* fileName, int superSize)
{
    QueueScreenshot(ScriptingStringToUTF8(fileName), superSize);
}

// The request is logged, then handed to the shell, which opens only a URL.
void Application_OpenURL(MonoString* url)
{
    // The text is converted once and kept in a local, because both the log line and the shell need
    // it.
    const std::string text = ScriptingStringToUTF8(url);
    LogMessageString(Format("OpenURL: %s", text.c_str()), 0, OVANA_SOURCE_FILE, kOpenURLLine, kLogModeLog);
    GetApplicationShell().OpenURL(text);
}

// There is no hosting web page to call.
void Application_Internal_ExternalCall(MonoString* script)
{
    // The script text is only written to the log. It is not run, and the caller gets no result
    // back.
    LogMessageString(Format("External Call: %s", ScriptingStringToUTF8(script).c_str()), 0, OVANA_SOURCE_FILE,
                     kExternalCallLine, kLogModeLog);
}

void Application_DontDestroyOnLoad(MonoObject* object)
{
    // An object with no native counterpart is passed over without an exception, unlike the
    // operation handles above. The call inside goes to the engine's own function, not back to this
    // one.
    if (Object* native = TryGetNativeFromManaged<Object>(object))
        DontDestroyOnLoad(native);
}

// ---- Levels ------------------------------------------------------------------------------------------------
int Application_get_levelCount() { return GetLevelCount(); }
int Application_get_loadedLevel() { return GetLoadedLevelIndex(); }
MonoString* Application_get_loadedLevelName() { return CreateScriptingString(GetLoadedLevelName()); }
MonoBoolean Application_get_isLoadingLevel() { return IsLoadingLevel(); }

MonoBoolean Application_CanStreamedLevelBeLoaded(int levelIndex)
{
    // In a build with three levels, indices 0 to 2 answer true, while -1 and 3 answer false.
    return levelIndex >= 0 && levelIndex < GetLevelCount();
}

MonoBoolean Application_CanStreamedLevelBeLoadedByName(MonoString* levelName)
{
    const std::string name = ScriptingStringToUTF8(levelName);
    BuildSettings* build = GetBuildSettingsPtr();
    // The build's own list is asked first, where -1 means the name was not found. A name missing
    // there, or any name while no build settings exist, is decided by the wider check below, so a
    // level outside the build list can still be reported as loadable.
    if (build != nullptr && build->GetLevelIndexByName(name) != -1)
        return true;
    return CanStreamedLevelBeLoaded(name);
}

float Application_GetStreamProgressForLevel(int levelIndex)
{
    // There is no partial progress: the result is 1 for exactly those indices that
    // Application_CanStreamedLevelBeLoaded accepts, and 0 for the rest.
    return levelIndex >= 0 && levelIndex < GetLevelCount() ? 1.0f : 0.0f;
}

// The name is ignored and even an unknown one gives 1, so this cannot tell whether a level exists;
// Application_CanStreamedLevelBeLoadedByName answers that.
float Application_GetStreamProgressForLevelByName(MonoString*) { return 1.0f; }

MonoObject* Application_LoadLevelAsync(MonoString* levelName, int levelIndex, MonoBoolean additive,
                                       MonoBoolean mustCompleteNextFrame)
{
    // The level may be given by name or by index. Both go to GetLevelAndAssetPath, which settles
    // the paths and the index before any load is started.
    const std::string name = ScriptingStringToUTF8(levelName);
    std::string levelPath;
    std::string assetPath;
    // Starts as the requested index and is passed along with the two paths for the lookup to fill
    // in. The load below uses this value and not levelIndex, which need not be the final index
    // when the level was named.
    int resolvedIndex = levelIndex;
    // A level outside the build is reported there.
    if (!GetLevelAndAssetPath(name, levelIndex, levelPath, assetPath, resolvedIndex))
        return nullptr;
    // The additive flag only selects the mode; both kinds of load take the same path through the
    // preload manager.
    const int loadMode = additive ? PreloadLevelOperation::kLoadAdditiveLevel : PreloadLevelOperation::kLoadLevel;
    AsyncOperation* operation =
        GetPreloadManager().LoadLevel(levelPath, assetPath, resolvedIndex, loadMode, mustCompleteNextFrame != 0);
    // The new operation's reference passes to the handle. A script therefore sees null in two
    // cases: the level could not be resolved, or no handle could be made.
    return CreateManagedAsyncOperation(operation);
}

int Application_get_backgroundLoadingPriority() { return GetPreloadManager().GetThreadPriority(); }
// The number is passed on unchecked, so any limit on it is up to the preload manager.
void Application_set_backgroundLoadingPriority(int priority) { GetPreloadManager().SetThreadPriority(priority); }

// ---- Quitting and frame rate ------------------------------------------------------------------------------
void Application_Quit() { SetQuitRequested(true); }
// A shutdown already under way goes on: the flag is only read between frames.
void Application_CancelQuit() { SetQuitRequested(false); }
int Application_get_targetFrameRate() { return GetTargetFrameRate(); }
// No range check is made here; the value goes to the engine as the script gave it.
void Application_set_targetFrameRate(int framesPerSecond) { SetTargetFrameRate(framesPerSecond); }

// ---- Logging -------------------------------------------------------------------------------------------------
void CallLogCallbackInScripts(const char* message, const char* stackTrace, int logType)
{
    // Expects a thread that the managed runtime already knows. LogCallbackToScripts, its caller,
    // makes sure of that.
    MonoManager* manager = GetMonoManagerPtr();
    if (manager == nullptr)
        return;
    const MethodHandle* method = manager->GetCommonClasses().Method(kCommonCallLogCallback);
    // If the managed callback method was not found, the line is dropped without an error. Logging
    // one from here could lead straight back into this function.
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    // Arguments go in by position, as message, stack trace and type, so this order must match the
    // managed method. A null text is replaced by an empty one before it is added.
    invocation.arguments.AddString(message != nullptr ? message : "");
    invocation.arguments.AddString(stackTrace != nullptr ? stackTrace : "");
    invocation.arguments.AddInt(logType);
    invocation.Invoke();
}

// A threaded callback may come from a thread the runtime does not know: it
// is attached for the call, and skipped when it cannot be.
void LogCallbackToScripts(const char* message, const char* stackTrace, int logType)
{
    // The callback can stay registered while the managed runtime is not running. Such lines are
    // dropped before any managed call is attempted.
    if (!IsManagedRuntimeRunning() || GetMonoManagerPtr() == nullptr)
        return;
    // mono_domain_get gives the domain of the current thread, and null means the thread is not
    // attached. An attached thread calls straight through and needs no attachment of its own.
    if (mono_domain_get() != nullptr)
    {
        CallLogCallbackInScripts(message, stackTrace, logType);
        return;
    }
    // The attachment is a local object so that it covers the whole callback and ends with this
    // function. The root domain is used because an unknown thread has no current domain to offer.
    ScopedScriptingThreadAttachment attachment(mono_get_root_domain());
    if (attachment.CanRunManagedCode())
        CallLogCallbackInScripts(message, stackTrace, logType);
}

void Application_SetLogCallbackDefined(MonoBoolean defined, MonoBoolean threaded)
{
    // There is one native callback for all scripts: defined registers it, and undefined registers
    // null in its place.
    RegisterLogCallback(defined ? &LogCallbackToScripts : nullptr, threaded != 0);
}

// ---- Authorization ------------------------------------------------------------------------------------------------
MonoObject* Application_RequestUserAuthorization(int mode)
{
    // The returned operation's reference goes to the handle, just as for a level load. The cast
    // keeps the bits of the managed int, so -1 would arrive as 4294967295.
    return CreateManagedAsyncOperation(GetUserAuthorizationManager().RequestUserAuthorization(static_cast<uint32_t>(mode)));
}

MonoBoolean Application_HasUserAuthorization(int mode)
{
    return GetUserAuthorizationManager().HasUserAuthorization(static_cast<uint32_t>(mode));
}

int Application_GetUserAuthorizationRequestMode_Internal()
{
    // The reverse of the cast used when requesting: the manager's unsigned value goes back to the
    // script as a signed int with the same bits.
    return static_cast<int>(GetUserAuthorizationManager().GetAuthorizationRequest());
}

void Application_ReplyToUserAuthorizationRequest(MonoBoolean reply, MonoBoolean remember)
{
    GetUserAuthorizationManager().ReplyToUserAuthorizationRequest(reply != 0, remember != 0);
}

// ---- Termination ------------------------------------------------------------------------------------------------------
enum SuicideMode : int
{
    // Scripts pass these values as plain integers, so the numbers are part of the interface and
    // must not be reordered.
    kSuicideNullPointer = 0,
    kSuicideFatalError = 1,
    kSuicideAbort = 2,
};

// Mode 0 announces a write through null; the process ends by abort() instead,
// which gives the same abnormal end without undefined behaviour.
void Application_CommitSuicide(int mode)
{
    // The switch is on the raw int and not on the enumeration, so a number outside 0 to 2 is
    // possible; it reaches the default case and does nothing.
    switch (mode)
    {
    case kSuicideNullPointer:
        // The message has to come first, because nothing after abort() runs. Since abort() does
        // not return, this case needs no break and cannot run on into the next.
        PrintfConsole("Committing suicide -- Intentionally Dereferencing NULL pointer\n");
        abort();
    case kSuicideFatalError:
        // Nothing in this case ends the process directly. The line is logged in the out-of-memory
        // mode, and if the log call returns, so does this function and the script carries on.
        LogMessageString("Intentionally caused fatal error", 0, OVANA_SOURCE_FILE, kFatalErrorLine,
                         kLogModeOutOfMemory);
        return;
    case kSuicideAbort:
        // Ends the process like mode 0, but without a console line beforehand.
        abort();
    default:
        return;
    }
}

// ---- The tables ---------------------------------------------------------------------------------------------------------
const InternalCallEntry kAsyncOperationCalls[] = {
    {"OvanaEngine.AsyncOperation::InternalDestroy", InternalCall(&AsyncOperation_InternalDestroy)},
    {"OvanaEngine.AsyncOperation::get_isDone", InternalCall(&AsyncOperation_get_isDone)},
    {"OvanaEngine.AsyncOperation::get_progress", InternalCall(&AsyncOperation_get_progress)},
    {"OvanaEngine.AsyncOperation::set_allowSceneActivation", InternalCall(&AsyncOperation_set_allowSceneActivation)},
};

// Functions with different signatures share one entry type here, so the compiler cannot check them
// against the managed declarations. When a parameter is added or its type changes, both sides must
// be changed together. The Application entries take no receiver because the managed class is
// static, while the AsyncOperation functions above take the handle first.
const InternalCallEntry kApplicationCalls[] = {
    {"OvanaEngine.Application::Quit", InternalCall(&Application_Quit)},
    {"OvanaEngine.Application::CancelQuit", InternalCall(&Application_CancelQuit)},
    {"OvanaEngine.Application::get_loadedLevel", InternalCall(&Application_get_loadedLevel)},
    {"OvanaEngine.Application::get_loadedLevelName", InternalCall(&Application_get_loadedLevelName)},
    {"OvanaEngine.Application::LoadLevelAsync", InternalCall(&Application_LoadLevelAsync)},
    {"OvanaEngine.Application::get_isLoadingLevel", InternalCall(&Application_get_isLoadingLevel)},
    {"OvanaEngine.Application::get_levelCount", InternalCall(&Application_get_levelCount)},
    {"OvanaEngine.Application::GetStreamProgressForLevelByName",
     InternalCall(&Application_GetStreamProgressForLevelByName)},
    {"OvanaEngine.Application::GetStreamProgressForLevel", InternalCall(&Application_GetStreamProgressForLevel)},
    {"OvanaEngine.Application::get_streamedBytes", InternalCall(&Application_get_streamedBytes)},
    {"OvanaEngine.Application::CanStreamedLevelBeLoadedByName",
     InternalCall(&Application_CanStreamedLevelBeLoadedByName)},
    {"OvanaEngine.Application::CanStreamedLevelBeLoaded", InternalCall(&Application_CanStreamedLevelBeLoaded)},
    {"OvanaEngine.Application::get_isPlaying", InternalCall(&Application_get_isPlaying)},
    {"OvanaEngine.Application::get_isEditor", InternalCall(&Application_get_false)},
    {"OvanaEngine.Application::get_isWebPlayer", InternalCall(&Application_get_false)},
    {"OvanaEngine.Application::get_platform", InternalCall(&Application_get_platform)},
    {"OvanaEngine.Application::CaptureScreenshot", InternalCall(&Application_CaptureScreenshot)},
    {"OvanaEngine.Application::get_runInBackground", InternalCall(&Application_get_runInBackground)},
    {"OvanaEngine.Application::set_runInBackground", InternalCall(&Application_set_runInBackground)},
    {"OvanaEngine.Application::DontDestroyOnLoad", InternalCall(&Application_DontDestroyOnLoad)},
    {"OvanaEngine.Application::get_dataPath", InternalCall(&Application_get_dataPath)},
    {"OvanaEngine.Application::get_streamingAssetsPath", InternalCall(&Application_get_streamingAssetsPath)},
    {"OvanaEngine.Application::get_persistentDataPath", InternalCall(&Application_get_persistentDataPath)},
    {"OvanaEngine.Application::get_temporaryCachePath", InternalCall(&Application_get_temporaryCachePath)},
    {"OvanaEngine.Application::get_srcValue", InternalCall(&Application_get_srcValue)},
    {"OvanaEngine.Application::get_absoluteURL", InternalCall(&Application_get_absoluteURL)},
    {"OvanaEngine.Application::Internal_ExternalCall", InternalCall(&Application_Internal_ExternalCall)},
    {"OvanaEngine.Application::get_ovanaVersion", InternalCall(&Application_get_ovanaVersion)},
    {"OvanaEngine.Application::GetBuildOvanaVersion", InternalCall(&Application_GetBuildOvanaVersion)},
    {"OvanaEngine.Application::GetNumericOvanaVersion", InternalCall(&Application_GetNumericOvanaVersion)},
    {"OvanaEngine.Application::get_webSecurityEnabled", InternalCall(&Application_get_false)},
    {"OvanaEngine.Application::get_webSecurityHostUrl", InternalCall(&Application_get_webSecurityHostUrl)},
    {"OvanaEngine.Application::OpenURL", InternalCall(&Application_OpenURL)},
    {"OvanaEngine.Application::CommitSuicide", InternalCall(&Application_CommitSuicide)},
    {"OvanaEngine.Application::get_targetFrameRate", InternalCall(&Application_get_targetFrameRate)},
    {"OvanaEngine.Application::set_targetFrameRate", InternalCall(&Application_set_targetFrameRate)},
    {"OvanaEngine.Application::get_systemLanguage", InternalCall(&Application_get_systemLanguage)},
    {"OvanaEngine.Application::SetLogCallbackDefined", InternalCall(&Application_SetLogCallbackDefined)},
    {"OvanaEngine.Application::get_backgroundLoadingPriority",
     InternalCall(&Application_get_backgroundLoadingPriority)},
    {"OvanaEngine.Application::set_backgroundLoadingPriority",
     InternalCall(&Application_set_backgroundLoadingPriority)},
    {"OvanaEngine.Application::get_internetReachability", InternalCall(&Application_get_internetReachability)},
    {"OvanaEngine.Application::RequestUserAuthorization", InternalCall(&Application_RequestUserAuthorization)},
    {"OvanaEngine.Application::HasUserAuthorization", InternalCall(&Application_HasUserAuthorization)},
    {"OvanaEngine.Application::ReplyToUserAuthorizationRequest",
     InternalCall(&Application_ReplyToUserAuthorizationRequest)},
    {"OvanaEngine.Application::GetUserAuthorizationRequestMode_Internal",
     InternalCall(&Application_GetUserAuthorizationRequestMode_Internal)},
};
}

// Each family covers one managed class, and its name matches the part before the double colon in
// its table's entries. A new call belongs in the table of its own class.
const InternalCallFamily kAsyncOperationInternalCalls =
    MakeInternalCallFamily("OvanaEngine.AsyncOperation", kAsyncOperationCalls);
const InternalCallFamily kApplicationInternalCalls =
    MakeInternalCallFamily("OvanaEngine.Application", kApplicationCalls);
