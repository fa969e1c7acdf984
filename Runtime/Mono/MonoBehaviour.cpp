// Sections: construction and class start-up; binding; waking and the
// managers; per-frame calls and the delayed start; calling script methods;
// messages; deactivation and destruction.

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptCollisionConverter.h"

#include <cmath>
#include <atomic>
#include <cstring>
#include <limits>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/ObjectMutex.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// The delayed start: before anything else of the first frame it is due in
// (start-up, fixed and frame passes).
const float kDelayedStartTime = -10.0f;
const int kDelayedStartPasses = kRunStartupFrame | kRunFixedFrameRate | kRunDynamicFrameRate;

// Ties the two static functions to the class ID, one to ask whether a component takes a message
// and one to deliver it.
void RegisterMessagesHandler()
{
    RegisterAllMessagesHandler(kMonoBehaviourClassID, &MonoBehaviour::CallMethodWithArgument,
                               &MonoBehaviour::CanHandleMessage);
}

void DelayedStart(Object* object, void*)
{
    // The cast holds because AddToManager queues this callback with a MonoBehaviour. A per-frame
    // call may have started the component already; CallStart then does nothing more.
    static_cast<MonoBehaviour*>(object)->CallStart();
}

// Bumped by every script component's destructor: a call into a script after
// which it did not change destroyed no component, so the caller's component
// is still there without a look-up of its instance ID.
std::atomic<uint32_t> gScriptComponentsDestroyed{0};

// Null while there is no manager. Callers treat that like a class the table does not hold.
const CommonScriptingClasses* CommonClasses()
{
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr ? &manager->GetCommonClasses() : nullptr;
}

void RenderImageCallback(Behaviour& component, Object* source, Object* destination)
{
    // The address of this function also identifies the filter: RemoveFromManager passes the same
    // one to take out what AddToManager put in.
    static_cast<MonoBehaviour&>(component).RenderImage(source, destination);
}

// The attribute classes are those of the common table, found once when the
// assemblies load; one the engine image does not declare is carried by no method.
bool MethodHasEngineAttribute(const MethodHandle& method, CommonScriptingPosition attributePosition)
{
    const CommonScriptingClasses* common = CommonClasses();
    MonoClass* attribute = common != nullptr ? common->Class(attributePosition) : nullptr;
    if (attribute == nullptr)
        return false;
    MonoCustomAttrInfo* attributes = mono_custom_attrs_from_method(method.method);
    if (attributes == nullptr)
        return false;
    // The answer is taken before the attribute info is freed, since the query reads from it.
    const bool has = mono_custom_attrs_has_attr(attributes, attribute) != 0;
    mono_custom_attrs_free(attributes);
    return has;
}
}

// ---- Construction and class start-up -----------------------------------------------------------
IMPLEMENT_OBJECT_CLASS_FULL(MonoBehaviour, kConcreteClass, &RegisterMessagesHandler, nullptr, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(MonoBehaviour)

MonoBehaviour::MonoBehaviour(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_Class(nullptr), m_MethodCache(nullptr), m_MethodMap(nullptr), m_Coroutines(nullptr),
      m_UpdateNode(this), m_FixedUpdateNode(this), m_LateUpdateNode(this), m_GUINode(this), m_RenderObjectNode(this),
      m_ScriptType(kScriptTypeNotInitialized), m_AwakeCalled(false), m_StartCalled(false), m_UseGUILayout(true),
      m_Destroying(false), m_AudioCustomFilter(nullptr), m_GUIState(nullptr)
{
    // The list head must be set up before a coroutine is linked or the list is tested for being
    // empty.
    ListNode<Coroutine>::InitializeHead(m_Coroutines);
}

MonoBehaviour::~MonoBehaviour()
{
    // CallMethod compares this count before and after a script call. Relaxed order is enough for a
    // destruction on the calling thread, which sees its own writes in order.
    gScriptComponentsDestroyed.fetch_add(1, std::memory_order_relaxed);
    // The audio filter goes first: the kit's mixer may be running it, and
    // reads the instance released below until its unit is released.
    if (m_AudioCustomFilter != nullptr)
        GetAudioScriptServices().DestroyFilter(m_AudioCustomFilter);
    m_AudioCustomFilter = nullptr;
    // Object creation stays locked while the managed instance is cut loose and the coroutines are
    // stopped.
    LockObjectCreation();
    ReleaseScriptInstance();
    StopAllCoroutines(*this);
    UnlockObjectCreation();
    if (m_GUIState != nullptr)
        GetGUIScriptServices().DestroyObjectGUIState(m_GUIState);
    // The nodes are members of this object, so a list still linking one would point into freed
    // memory.
    UnlinkListNodes();
    // Records of stopped coroutines are no longer in the list; the head goes.
    while (!ListNode<Coroutine>::IsEmpty(m_Coroutines))
        m_Coroutines.GetNext()->RemoveFromList();
    m_Coroutines.RemoveFromList();
}

const char* MonoBehaviour::GetName() const
{
    // An attached component goes by its game object's name; m_Name serves only one without a game
    // object, such as a ScriptableObject.
    if (GameObject* gameObject = GetGameObjectPtr())
        return gameObject->GetName();
    return m_Name.c_str();
}

void MonoBehaviour::SetName(const char* name)
{
    // Renames the whole game object when there is one. Without one, a null name is stored as an
    // empty string.
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->SetName(name);
    else
        m_Name = name != nullptr ? name : "";
}

bool MonoBehaviour::IsGameObjectActive() const
{
    // A component without a game object counts as inactive, which also holds for every
    // ScriptableObject without one.
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActive();
}

// ---- Binding ----------------------------------------------------------------------------------------
std::string MonoBehaviour::GetScriptClassName() const
{
    MonoScript* script = m_Script.Resolve();
    return script != nullptr ? script->GetScriptClassName() : std::string();
}

void MonoBehaviour::ReleaseScriptInstance()
{
    if (MonoObject* instance = GetInstance())
    {
        // Scripts may still hold the managed object after the component is gone. Its ID and native
        // pointer are cleared before the link is dropped, or it would go on pointing at a freed
        // component.
        ScriptingObjectOfEngineObject& fields = *reinterpret_cast<ScriptingObjectOfEngineObject*>(instance);
        fields.instanceID = 0;
        fields.cachedPtr = nullptr;
        SetCachedScriptingObject(nullptr);
    }
    // The method tables belong to the script asset, so the pointers are cleared and nothing is
    // freed. From here on GetMethod and FindMethod give null.
    m_ScriptType = kScriptTypeNotInitialized;
    m_Class = nullptr;
    m_MethodCache = nullptr;
    m_MethodMap = nullptr;
}

// Drops the old instance, takes the kind from the script asset, warns when that kind can't be
// bound, then attaches the given instance or builds a new one. On each early return the method
// tables stay null, so no script method can be found through them.
void MonoBehaviour::RebuildScriptInstance(MonoObject* given)
{
    ReleaseScriptInstance();
    // An ID that leads to an object of another class gives null here and is reported as a missing
    // script.
    MonoScript* script = DynamicCast<MonoScript>(ResolveInstanceIDThreadSafe(m_Script.GetInstanceID()));
    int kind = kScriptTypeNotInitialized;
    if (script != nullptr)
    {
        // A script asset read but not yet awoken resolves its class now.
        if (script->GetScriptType() == kScriptTypeNotInitialized && IsManagedRuntimeRunning())
            script->Rebuild();
        kind = script->GetScriptType();
    }
    const int instanceID = GetInstanceID();
    if (script == nullptr)
        WarningStringObject("The referenced script on this Behaviour is missing!", instanceID);
    else if (kind == kScriptTypeNotInitialized)
        WarningStringObject(Format("The class in script file named '%s' is not yet initialized!",
                                   script->GetScriptClassName().c_str()),
                            instanceID);
    else if (kind == kScriptTypeEditorScriptableObjectDerived)
        WarningStringObject(Format("The class defined in the script file named '%s' is not derived from "
                                   "MonoBehaviour or ScriptableObject!",
                                   script->GetName()),
                            instanceID);
    else if (kind == kScriptTypeClassNotFound)
        WarningStringObject(
            Format("The class defined in script file named '%s' does not match the file name!", script->GetName()),
            instanceID);
    else if (kind == kScriptTypeClassIsAbstract)
        WarningStringObject(Format("The class in script file named '%s' is abstract. Change script to be not abstract!",
                                   script->GetScriptClassName().c_str()),
                            instanceID);
    // The kind is kept even when binding fails. FinishLoad tries to bind only while it is
    // kScriptTypeNotInitialized, so a script found to be abstract, for one, is not tried and
    // warned about again.
    m_ScriptType = kind;
    if (script == nullptr || (kind != kScriptTypeMonoBehaviourDerived && kind != kScriptTypeScriptableObjectDerived))
        return;

    // Set before there is an instance, so GetScriptFieldClass still knows the class when creating
    // the instance fails.
    m_Class = script->GetClass();
    if (given != nullptr)
    {
        // Fields and cached methods are the script class's: an instance of
        // an unrelated class would be read and called through them.
        if (m_Class == nullptr || mono_object_isinst(given, m_Class) == nullptr)
        {
            ErrorStringObject(Format("The script instance given to the behaviour is of class '%s', not of the class "
                                     "'%s' of its script; the behaviour gets no instance.",
                                     mono_class_get_name(mono_object_get_class(given)),
                                     script->GetScriptClassName().c_str()),
                              instanceID);
            return;
        }
        // A given instance is only attached. Its constructor is not run here, unlike that of a new
        // one below.
        AttachManagedWrapper(*this, given);
    }
    else
    {
        MonoObject* instance = m_Class != nullptr ? ScriptingObjectNew(m_Class) : nullptr;
        if (instance == nullptr)
        {
            WarningStringObject(Format("The script behaviour '%s' could not be instantiated!",
                                       script->GetScriptClassName().c_str()),
                                instanceID);
            return;
        }
        // Attached before the constructor runs, so constructor code that reaches for the engine
        // object already finds it.
        instance = AttachManagedWrapper(*this, instance);
        MonoException* exception = nullptr;
        ScriptingInvokeDefaultConstructor(instance, &exception);
        // An exception in the constructor is logged, but the instance stays attached and the
        // method tables are still set below.
        if (exception != nullptr)
            LogScriptingException(reinterpret_cast<MonoObject*>(exception), GetInstanceIDFromScriptingWrapper(instance),
                                  "");
    }
    // Set last, once an instance is in place. Both point into tables held by the script asset,
    // which components of the same script share.
    m_MethodCache = &script->GetMethodCache();
    m_MethodMap = &script->GetMethodMap();
}

void MonoBehaviour::SetScriptFromTransfer(const PPtr<MonoScript>& script)
{
    // Without the runtime only the reference is stored, so the data can be read and written with
    // no script class behind it.
    if (!IsManagedRuntimeRunning())
    {
        m_Script = script;
        return;
    }
    SetScript(script);
}

MonoClass* MonoBehaviour::GetScriptFieldClass() const
{
    // The bound class wins; the instance's own class is the fallback when no class has been set.
    if (m_Class != nullptr)
        return m_Class;
    MonoObject* instance = GetInstance();
    return instance != nullptr ? mono_object_get_class(instance) : nullptr;
}

void MonoBehaviour::SetScript(const PPtr<MonoScript>& script, MonoObject* instance)
{
    // Setting the same script again keeps the current instance, and an instance passed along with
    // it is then not used.
    if (script != m_Script)
    {
        m_Script = script;
        // Which manager lists the component sits in depends on the methods of its class. It
        // therefore leaves them while the old instance is still bound, so that OnDisable runs on
        // that one, and joins again by the new class's methods.
        const bool added = IsAddedToManager();
        if (added)
            RemoveFromManager();
        RebuildScriptInstance(instance);
        if (added)
            AddToManager();
    }
    else if (script.GetInstanceID() == 0)
    {
        WarningStringObject("The referenced script on this Behaviour is missing!", GetInstanceID());
    }
}

// ---- Waking and the managers ---------------------------------------------------------------------------
const MethodHandle* MonoBehaviour::GetMethod(int index) const
{
    // Null stands both for an unbound component and for a method the script does not have. Callers
    // rely on this and pass unchecked indices, including message IDs added to kScriptMethodCount.
    if (m_MethodCache == nullptr || index < 0 || static_cast<size_t>(index) >= m_MethodCache->size())
        return nullptr;
    return (*m_MethodCache)[static_cast<size_t>(index)];
}

void MonoBehaviour::FinishLoad(int mode)
{
    // A component read from a file binds here, once its script asset is in.
    // Tools and tests that read the data without the runtime keep it as data.
    if (!IsInstanceBound() && m_Script.GetInstanceID() != 0 && m_ScriptType == kScriptTypeNotInitialized &&
        IsManagedRuntimeRunning())
        RebuildScriptInstance();
    // The script's messages join the game object's mask before anything of it
    // runs, so a renderer beside it asks for OnWillRenderObject from the start.
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr)
        gameObject->UpdateSupportedMessages();
    // Without an instance no script method can run, so only the base class's part is done.
    if (!IsInstanceBound())
    {
        Super::FinishLoad(mode);
        return;
    }
    // An odd mode skips OnValidate. A MonoBehaviour also needs its game object for it, while a
    // ScriptableObject is validated without one.
    if ((mode & 1) == 0 && GetMethod(kOnValidate) != nullptr &&
        (m_ScriptType != kScriptTypeMonoBehaviourDerived || gameObject != nullptr))
    {
        // False means that the component or its instance is gone. No member may be touched then,
        // so the base class's part is left out as well.
        if (!CallMethod(GetMethod(kOnValidate)))
            return;
    }
    const bool active = gameObject != nullptr && gameObject->IsActive();
    // An enabled component on an active object gets its Awake in AddToManager, and a MonoBehaviour
    // on an inactive object has to wait. What falls through is a disabled MonoBehaviour on an
    // active object, or a ScriptableObject, for which Awake runs right here.
    if ((GetEnabled() && active) || m_AwakeCalled ||
        (m_ScriptType == kScriptTypeMonoBehaviourDerived && !active))
    {
        Super::FinishLoad(mode);
        return;
    }
    // Set before the call, so that nothing the script sets off inside Awake can run Awake a second
    // time.
    m_AwakeCalled = true;
    if (!CallMethod(GetMethod(kAwake)))
        return;
    // A ScriptableObject gets OnEnable directly after Awake; for a MonoBehaviour, AddToManager
    // makes that call.
    if (m_ScriptType == kScriptTypeScriptableObjectDerived && !CallMethod(GetMethod(kOnEnable)))
        return;
    Super::FinishLoad(mode);
}

namespace
{
// The messages a game object's other components ask for only when some
// component handles them (a renderer's render-object callback, the physics'
// stay and contact reports, the animator's root motion and IK).
const struct
{
    // Kept as a pointer, so the message's ID is read when the mask is built and not while static
    // objects are still being set up.
    const MessageIdentifier* message;
    std::uint32_t bit;
} kSupportedMessageBits[] = {
    {&kOnCollisionStay, 1},       {&kOnCollisionEnter, 2}, {&kOnCollisionExit, 2},
    {&kOnWillRenderObject, 16},   {&kOnAnimatorMove, 64},  {&kOnAnimatorIK, 128},
};
} // namespace

uint32_t MonoBehaviour::GetSupportedMessages()
{
    if (!IsInstanceBound())
        return 0;
    uint32_t mask = 0;
    for (const auto& entry : kSupportedMessageBits)
    {
        // The method table holds the fixed methods first and the messages behind them, hence the
        // added kScriptMethodCount. Bits are combined with OR: a script with OnCollisionEnter,
        // OnCollisionExit and OnAnimatorIK gives 2 | 2 | 128 = 130.
        if (GetMethod(kScriptMethodCount + entry.message->messageID) != nullptr)
            mask |= entry.bit;
    }
    return mask;
}

// Joins the lists for the methods the script has, then runs Awake and OnEnable, then hooks up the
// image filter and the audio. The lists come first, so a script that disables itself in Awake is
// already linked and can be unlinked by RemoveFromManager.
void MonoBehaviour::AddToManager()
{
    if (!IsInstanceBound())
        return;
    // Makes sure that a script with no per-frame method is started too. If a frame call comes
    // first, m_StartCalled turns the delayed one into a no-op.
    if (GetMethod(kCoroutineStart) != nullptr || GetMethod(kCoroutineMain) != nullptr)
        CallDelayed(&DelayedStart, PPtr<Object>(this), kDelayedStartTime, nullptr, 0.0f, nullptr, kDelayedStartPasses);
    MonoScript* script = m_Script.Resolve();
    // A script asset that can't be found gives the default order 0.
    const int order = script != nullptr ? script->GetExecutionOrder() : 0;
    // A component is listed only for the methods its script has, so an absent one costs nothing
    // per frame.
    if (GetMethod(kUpdate) != nullptr)
        GetBehaviourManager().AddBehaviour(m_UpdateNode, order);
    if (GetMethod(kFixedUpdate) != nullptr)
        GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, order);
    if (GetMethod(kLateUpdate) != nullptr)
        GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, order);
    if (GetMethod(kOnRenderObject) != nullptr)
        GetCameraScriptServices().AddRenderObject(m_RenderObjectNode);
    if (GetMethod(kOnGUI) != nullptr)
        GetGUIScriptServices().AddGUIScript(m_GUINode);
    if (!m_AwakeCalled)
    {
        m_AwakeCalled = true;
        // Awake may destroy or disable the component. The call's result is tested first, because
        // GetEnabled may not be read on a destroyed component.
        if (!CallMethod(GetMethod(kAwake)) || !GetEnabled())
            return;
    }
    // The game object is tested here, after Awake, because Awake may have deactivated it.
    if (GetMethod(kOnEnable) != nullptr && IsGameObjectActive())
    {
        if (!CallMethod(GetMethod(kOnEnable)) || !GetEnabled())
            return;
    }
    const MethodHandle* renderImage = GetMethod(kOnRenderImage);
    if (renderImage != nullptr && IsCameraScriptServicesInstalled())
    {
        // The filter goes to a camera on the same game object; without one, OnRenderImage is not
        // hooked up.
        if (Component* found = FindCamera())
        {
            // The two attributes are looked up once, on registration, and travel with the filter.
            const ImageFilter filter = {this, &RenderImageCallback,
                                        MethodHasEngineAttribute(*renderImage, kCommonImageEffectTransformsToLDR),
                                        MethodHasEngineAttribute(*renderImage, kCommonImageEffectOpaque)};
            GetCameraScriptServices().AddImageFilter(*found, filter);
        }
    }
    GetOrCreateAudioCustomFilter();
    // Undoes the bypass that RemoveFromManager sets, so a filter kept from an earlier time is
    // heard again.
    SetAudioFilterBypass(false);
}

Component* MonoBehaviour::FindCamera() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? FindComponentOfClass(*gameObject, kCameraClassID) : nullptr;
}

void MonoBehaviour::SetAudioFilterBypass(bool bypass)
{
    // Uses the getter that creates nothing, so a component without a filter is left as it is.
    void* dsp = GetAudioCustomFilterDSP();
    if (dsp != nullptr)
        GetAudioScriptServices().SetDSPBypass(dsp, bypass);
}

void* MonoBehaviour::GetAudioCustomFilterDSP() const
{
    // Only looks up an existing filter; GetOrCreateAudioCustomFilter is the one that makes it.
    return m_AudioCustomFilter != nullptr ? GetAudioScriptServices().GetDSP(*m_AudioCustomFilter) : nullptr;
}

void* MonoBehaviour::GetOrCreateAudioCustomFilter()
{
    AudioScriptServices& audio = GetAudioScriptServices();
    // A filter is made only for a script with OnAudioFilterRead on an active game object. Once
    // made, it is used again even if the object is inactive by then, and the destructor gives it
    // back.
    if (m_AudioCustomFilter == nullptr && GetMethod(kOnAudioFilterRead) != nullptr && IsGameObjectActive())
        m_AudioCustomFilter = audio.CreateFilter(*this);
    return m_AudioCustomFilter != nullptr ? audio.GetOrCreateDSP(*m_AudioCustomFilter) : nullptr;
}

ObjectGUIState* MonoBehaviour::GetObjectGUIState()
{
    // Made on first use, so components that draw no GUI carry no state. The destructor releases
    // it.
    if (m_GUIState == nullptr)
        m_GUIState = GetGUIScriptServices().CreateObjectGUIState();
    return m_GUIState;
}

// Runs from both RemoveFromManager and the destructor, so it also meets nodes that have already
// left their lists. The GUI node goes through its service, while the others unlink themselves.
void MonoBehaviour::UnlinkListNodes()
{
    m_UpdateNode.RemoveFromList();
    m_FixedUpdateNode.RemoveFromList();
    m_LateUpdateNode.RemoveFromList();
    GetGUIScriptServices().RemoveGUIScript(m_GUINode);
    m_RenderObjectNode.RemoveFromList();
}

void MonoBehaviour::CancelDelayedStart()
{
    // The component and function must be the ones AddToManager queued, or the call would not
    // match. With no manager there is nothing to cancel.
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelCallDelayedMatching(PPtr<Object>(this), &DelayedStart, nullptr, nullptr);
}

bool MonoBehaviour::CallOnDisable()
{
    // The second method runs only if the component outlived the first.
    return CallMethod(GetMethod(kOnDisable)) && CallMethod(GetMethod(kOnDisableINTERNAL));
}

void MonoBehaviour::RemoveFromManager()
{
    // Done before the test for an instance, so a component that has lost its instance still leaves
    // the lists, and before OnDisable, so no pass reaches it through them afterwards.
    UnlinkListNodes();
    if (!IsInstanceBound())
        return;
    if (GetMethod(kOnRenderImage) != nullptr && IsCameraScriptServicesInstalled())
        if (Component* camera = FindCamera())
            GetCameraScriptServices().RemoveImageFilter(*camera, *this, &RenderImageCallback);
    // OnDisable is called only for a component whose Awake has run. If the script destroys the
    // component there, the rest is skipped, since it reads members.
    if (m_AwakeCalled && !CallOnDisable())
        return;
    // A component taken out before its first frame must not start while it is out. AddToManager
    // queues the start again when it returns.
    if (GetMethod(kCoroutineStart) != nullptr || GetMethod(kCoroutineMain) != nullptr)
        CancelDelayedStart();
    // The filter is kept and merely bypassed, so joining again need not build a new one.
    if (IsInstanceBound())
        SetAudioFilterBypass(true);
}

// ---- Per-frame calls and the delayed start -----------------------------------------------------------------
bool MonoBehaviour::CallStart()
{
    // Later calls only report whether there is still an instance, which callers take as leave to
    // go on.
    if (m_StartCalled)
        return IsInstanceBound();
    // Set before the script runs, so a start method that leads back here does not start twice.
    m_StartCalled = true;
    const int32_t instanceID = GetInstanceID();
    // The ID is looked up first and compared with the bare pointer, which reads nothing of the
    // object. Members are read only once that shows the component still exists.
    auto alive = [this, instanceID] { return Object::IDToPointer(instanceID) == this && IsInstanceBound(); };
    if (const MethodHandle* main = GetMethod(kCoroutineMain))
    {
        // Either method may return an enumerator, which then runs on as a coroutine. Main goes
        // before Start, and Start is skipped if Main destroyed the component.
        CallAndStartEnumerator(main, nullptr);
        if (!alive())
            return false;
    }
    if (const MethodHandle* start = GetMethod(kCoroutineStart))
    {
        CallAndStartEnumerator(start, nullptr);
        if (!alive())
            return false;
    }
    return true;
}

void MonoBehaviour::CallUpdateMethod(int index)
{
    // The start always comes before the first per-frame call, whichever pass reaches the component
    // first.
    if (!IsInstanceBound() || !CallStart())
        return;
    // Fetched after CallStart, because the start method may have given the component another
    // script or deactivated its game object.
    const MethodHandle* method = GetMethod(index);
    if (method != nullptr && IsGameObjectActive())
        CallMethod(method);
}

void MonoBehaviour::Update()
{
    CallUpdateMethod(kUpdate);
}

void MonoBehaviour::LateUpdate()
{
    CallUpdateMethod(kLateUpdate);
}

void MonoBehaviour::FixedUpdate()
{
    CallUpdateMethod(kFixedUpdate);
}

void MonoBehaviour::RenderObject()
{
    // Rendering may reach a component before any update pass does, so the start is ensured here
    // too.
    if (!IsInstanceBound() || !CallStart())
        return;
    const MethodHandle* method = GetMethod(kOnRenderObject);
    if (method != nullptr && IsGameObjectActive())
        CallMethod(method);
}

void MonoBehaviour::RenderImage(Object* source, Object* destination)
{
    if (!IsInstanceBound() || !CallStart())
        return;
    const MethodHandle* method = GetMethod(kOnRenderImage);
    // Taken after CallStart, which runs script code that can replace the instance.
    MonoObject* instance = GetInstance();
    if (method == nullptr || instance == nullptr)
        return;
    void* arguments[2] = {GetManagedWrapper(source), GetManagedWrapper(destination)};
    MonoException* exception = nullptr;
    ScriptingMethodInvoke(*method, instance, arguments, &exception);
    if (exception != nullptr)
        LogScriptingException(reinterpret_cast<MonoObject*>(exception), GetInstanceID(), "");
}

namespace
{
const int kUsedEventType = 12;

// A static method of the managed GUIUtility; none when the engine image has no such class.
MonoObject* CallGUIUtility(const char* name, void** arguments, int count, MonoException** exception)
{
    MonoManager* manager = GetMonoManagerPtr();
    MonoClass* utility = manager != nullptr ? manager->GetEngineClass("GUIUtility", true) : nullptr;
    // The parameter count is part of the look-up, so an overload with another number of parameters
    // is not picked.
    MonoMethod* method = utility != nullptr ? mono_class_get_method_from_name(utility, name, count) : nullptr;
    if (method == nullptr)
        return nullptr;
    MonoObject* thrown = nullptr;
    MonoObject* result = mono_runtime_invoke(method, nullptr, arguments, &thrown);
    // An exception already held is kept and the later one dropped. With a null exception pointer,
    // whatever the method throws is dropped.
    if (thrown != nullptr && exception != nullptr && *exception == nullptr)
        *exception = reinterpret_cast<MonoException*>(thrown);
    return result;
}
}

// Wraps the script's OnGUI in the native and the managed begin and end calls and tells whether the
// current event was used up. Each managed step runs only while no exception is held; once there is
// one, the other pair of end calls cleans up.
bool MonoBehaviour::DoGUI(int layout, int skin)
{
    if (!IsGUIScriptServicesInstalled() || !IsInstanceBound() || GetMethod(kOnGUI) == nullptr)
        return false;
    if (!CallStart())
        return false;
    // Looked up again after CallStart, since the test at the top was made before the start method
    // ran.
    const MethodHandle* method = GetMethod(kOnGUI);
    ObjectGUIState* state = GetObjectGUIState();
    MonoObject* instance = GetInstance();
    if (method == nullptr || state == nullptr || instance == nullptr)
        return false;
    // Copied now, because the exception may have to be logged after OnGUI has destroyed the
    // component.
    const int32_t instanceID = GetInstanceID();
    GUIScriptServices& gui = GetGUIScriptServices();
    gui.BeginOnGUI(*state);
    MonoException* exception = nullptr;
    int32_t skinArgument = skin;
    int32_t idArgument = instanceID;
    int32_t layoutArgument = layout;
    // Mono takes value-type arguments as pointers to them, so these point at local copies, in the
    // order skin, ID, layout.
    void* begin[3] = {&skinArgument, &idArgument, &layoutArgument};
    CallGUIUtility("BeginGUI", begin, 3, &exception);
    if (exception == nullptr)
        ScriptingMethodInvoke(*method, instance, nullptr, &exception);
    if (exception == nullptr)
    {
        void* end[1] = {&layoutArgument};
        CallGUIUtility("EndGUI", end, 1, &exception);
    }
    // Called after the matching end call, so it reports the event as the whole GUI pass left it.
    auto eventUsed = [&gui] { return gui.CurrentEventType() == kUsedEventType; };
    if (exception == nullptr)
    {
        gui.EndOnGUI();
        return eventUsed();
    }
    void* fromException[1] = {exception};
    // The managed side decides whether the exception belongs to the GUI's own control flow.
    // Anything this call itself throws is dropped, and the first exception is then logged.
    MonoObject* handled = CallGUIUtility("EndGUIFromException", fromException, 1, nullptr);
    gui.EndOnGUIThroughException();
    // The result is a boxed bool. True means the exception was dealt with, so it is not logged and
    // the event counts as usual; null, as when the method does not exist, counts as not dealt
    // with.
    if (handled != nullptr && *static_cast<MonoBoolean*>(mono_object_unbox(handled)) != 0)
        return eventUsed();
    LogScriptingException(reinterpret_cast<MonoObject*>(exception), instanceID, "");
    return false;
}

// These forwarders let code that knows only Behaviour reach the script component. The casts are
// unchecked, so a caller must pass a MonoBehaviour.
void MonoBehaviourCallbacks::RenderObject(Behaviour& component)
{
    static_cast<MonoBehaviour&>(component).RenderObject();
}

bool MonoBehaviourCallbacks::DoGUI(Behaviour& component, int layout, int skin)
{
    return static_cast<MonoBehaviour&>(component).DoGUI(layout, skin);
}

bool MonoBehaviourCallbacks::UsesGUILayout(Behaviour& component)
{
    return static_cast<MonoBehaviour&>(component).UsesGUILayout();
}

ObjectGUIState* MonoBehaviourCallbacks::GetObjectGUIState(Behaviour& component)
{
    return static_cast<MonoBehaviour&>(component).GetObjectGUIState();
}

MonoBehaviourCallbacks& GetMonoBehaviourCallbacks()
{
    // Built on the first call, so use during start-up does not depend on the order in which static
    // objects are set up.
    static MonoBehaviourCallbacks callbacks;
    return callbacks;
}

// ---- Calling script methods ----------------------------------------------------------------------------------
const MethodHandle* MonoBehaviour::FindMethod(const char* name) const
{
    // Finds any method in the script's map by its name, where GetMethod reaches only the table of
    // fixed methods and messages by index.
    if (!IsInstanceBound() || m_MethodMap == nullptr || name == nullptr)
        return nullptr;
    auto found = m_MethodMap->find(name);
    return found != m_MethodMap->end() ? found->second : nullptr;
}

// Tells whether the component is still there and bound, not whether a method ran: an absent method
// gives true as long as there is an instance. After false, callers must not touch any member.
bool MonoBehaviour::CallMethod(const MethodHandle* method)
{
    MonoObject* instance = GetInstance();
    if (method == nullptr || instance == nullptr)
        return instance != nullptr;
    const int32_t instanceID = GetInstanceID();
    // Read before the script runs, to be compared with the count afterwards.
    const uint32_t destroyedBefore = gScriptComponentsDestroyed.load(std::memory_order_relaxed);
    // The invocation layer's call and logging without its argument block: a
    // parameterless method on the per-frame path.
    MonoException* exception = nullptr;
    ScriptingMethodInvoke(*method, instance, nullptr, &exception);
    // A thrown exception is logged under the copied ID and does not make the result false.
    if (exception != nullptr)
        LogScriptingException(reinterpret_cast<MonoObject*>(exception), instanceID, "");
    // The script may have destroyed this component: nothing of it may be read then.
    if (gScriptComponentsDestroyed.load(std::memory_order_relaxed) != destroyedBefore &&
        Object::IDToPointer(instanceID) != this)
        return false;
    return IsInstanceBound();
}

namespace
{
// Null when the common table or the class is missing, which AdaptArgument passes on as an argument
// that could not be adapted.
MonoObject* Box(int position, const void* value)
{
    const CommonScriptingClasses* common = CommonClasses();
    MonoClass* klass = common != nullptr ? common->Class(static_cast<CommonScriptingPosition>(position)) : nullptr;
    return klass != nullptr ? mono_value_box(mono_domain_get(), klass, const_cast<void*>(value)) : nullptr;
}

// Float to int truncates toward zero; values beyond the range saturate and
// NaN gives 0, where a plain conversion would be undefined.
int32_t SaturatingToInt(double value)
{
    // NaN is tested first, because it fails both comparisons below and would reach the cast.
    // Examples: -3.7 gives -3 and 3000000000.0 gives 2147483647.
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

double NumericValue(int elementType, MonoObject* argument)
{
    // The object must be a boxed int, float or double, since any other type would be read as a
    // double; the numeric test in AdaptArgument sees to that.
    void* value = mono_object_unbox(argument);
    switch (elementType)
    {
    case MONO_TYPE_I4:
        return *static_cast<int32_t*>(value);
    case MONO_TYPE_R4:
        return *static_cast<float*>(value);
    default:
        return *static_cast<double*>(value);
    }
}

// The argument as the parameter takes it, or null when no rule applies.
MonoObject* AdaptArgument(MonoType* parameter, MonoObject* argument)
{
    const int want = mono_type_get_type(parameter);
    MonoClass* argumentClass = mono_object_get_class(argument);
    const int have = mono_type_get_type(mono_class_get_type(argumentClass));
    const bool numeric = have == MONO_TYPE_I4 || have == MONO_TYPE_R4 || have == MONO_TYPE_R8;
    // The same primitive type passes unchanged. Only int, float and double are converted into each
    // other below, so a boxed byte for an int parameter ends in null.
    if (want >= MONO_TYPE_BOOLEAN && want <= MONO_TYPE_R8 && want == have)
        return argument;
    if (want == MONO_TYPE_R4 && numeric && have != MONO_TYPE_R4)
    {
        // An int 3 arrives as 3.0f; a double is rounded to the nearest float.
        const float converted = static_cast<float>(NumericValue(have, argument));
        return Box(kCommonSystemSingle, &converted);
    }
    if (want == MONO_TYPE_R8 && numeric && have != MONO_TYPE_R8)
    {
        const double converted = NumericValue(have, argument);
        return Box(kCommonSystemDouble, &converted);
    }
    if (want == MONO_TYPE_I4 && numeric && have != MONO_TYPE_I4)
    {
        // A float 7.9 arrives as 7, cut off and not rounded.
        const int32_t converted = SaturatingToInt(NumericValue(have, argument));
        return Box(kCommonSystemInt32, &converted);
    }
    if (want == MONO_TYPE_STRING && have == MONO_TYPE_STRING)
        return argument;
    MonoClass* parameterClass = mono_class_from_mono_type(parameter);
    // Structs and enums must match exactly, as the value is handed over by its raw bytes.
    if (want == MONO_TYPE_VALUETYPE && argumentClass == parameterClass)
        return argument;
    if (want == MONO_TYPE_CLASS &&
        (argumentClass == parameterClass || ScriptingClassIsSubclassOf(argumentClass, parameterClass)))
        return argument;
    if (want == MONO_TYPE_OBJECT)
        return argument;
    // Makes InvokeMethod leave the call to the managed helper.
    return nullptr;
}
}

MonoObject* MonoBehaviour::InvokeMethodWithNull(const MethodHandle* method, MonoException** exception)
{
    MonoObject* instance = GetInstance();
    if (method == nullptr || instance == nullptr)
        return nullptr;
    MonoMethodSignature* signature = mono_method_signature(method->method);
    // A handler without parameters gets no argument array. The array below has a single slot, so
    // this suits methods with at most one parameter.
    if (mono_signature_get_param_count(signature) == 0)
        return ScriptingMethodInvoke(*method, instance, nullptr, exception);
    void* arguments[1] = {nullptr};
    return ScriptingMethodInvoke(*method, instance, arguments, exception);
}

// Calls a method with at most one argument. A parameterless method is called without it, a fitting
// or converted argument is passed directly, one that fits no rule goes through a managed helper,
// and a wrong number of parameters is logged. Exceptions go back to the caller, who logs them.
MonoObject* MonoBehaviour::InvokeMethod(const MethodHandle* method, MonoObject* argument, MonoException** exception)
{
    MonoObject* instance = GetInstance();
    if (method == nullptr || instance == nullptr)
        return nullptr;
    MonoMethodSignature* signature = mono_method_signature(method->method);
    const int parameters = static_cast<int>(mono_signature_get_param_count(signature));
    // A surplus argument is dropped without an error, so a handler may leave out a parameter it
    // does not need.
    if (parameters == 0)
        return ScriptingMethodInvoke(*method, instance, nullptr, exception);
    if (parameters == 1 && argument != nullptr)
    {
        // A null iterator starts at the first parameter, the only one here.
        void* iterator = nullptr;
        MonoType* parameter = mono_signature_get_params(signature, &iterator);
        MonoObject* adapted = AdaptArgument(parameter, argument);
        if (adapted != nullptr)
        {
            const int want = mono_type_get_type(parameter);
            // Value types are passed by their value, references as themselves.
            void* arguments[1] = {mono_class_is_valuetype(mono_class_from_mono_type(parameter)) && want != MONO_TYPE_OBJECT
                                      ? mono_object_unbox(adapted)
                                      : adapted};
            return ScriptingMethodInvoke(*method, instance, arguments, exception);
        }
        const CommonScriptingClasses* common = CommonClasses();
        // No rule fitted, so a static managed method gets the instance, the method's name and the
        // unchanged argument and makes the call from there. If the table lacks that method, the
        // call is dropped.
        const MethodHandle* invokeMember = common != nullptr ? common->Method(kCommonSetupCoroutineInvokeMember) : nullptr;
        if (invokeMember == nullptr)
            return nullptr;
        void* arguments[3] = {instance, CreateScriptingString(ScriptingMethodGetName(*method)), argument};
        return ScriptingMethodInvoke(*invokeMember, nullptr, arguments, exception);
    }
    // Reached with two or more parameters, or with one parameter and no argument. The two messages
    // differ only in how many arguments were offered.
    const std::string header = Format("Failed to call function %s of class %s\n", ScriptingMethodGetName(*method),
                                      GetScriptClassName().c_str());
    if (argument == nullptr)
        ErrorStringObject(header + Format("Calling function %s with no parameters but the function requires %d.",
                                          ScriptingMethodGetName(*method), parameters),
                          GetInstanceID());
    else
        ErrorStringObject(header + Format("Calling function %s with 1 parameter but the function requires %d.",
                                          ScriptingMethodGetName(*method), parameters),
                          GetInstanceID());
    return nullptr;
}

Coroutine* MonoBehaviour::CallAndStartEnumerator(const MethodHandle* method, MonoObject* argument)
{
    // Copied first, because the method may destroy the component and its ID is needed both for the
    // log and for the look-up.
    const int32_t instanceID = GetInstanceID();
    MonoException* exception = nullptr;
    MonoObject* returned = InvokeMethod(method, argument, &exception);
    if (exception != nullptr)
    {
        LogScriptingException(reinterpret_cast<MonoObject*>(exception), instanceID, "");
        return nullptr;
    }
    // A method that destroyed its own component starts nothing on it.
    if (returned == nullptr || Object::IDToPointer(instanceID) != this || !IsInstanceBound())
        return nullptr;
    return HandleCoroutineReturnValue(method, returned);
}

Coroutine* MonoBehaviour::HandleCoroutineReturnValue(const MethodHandle* method, MonoObject* returned)
{
    const CommonScriptingClasses* common = CommonClasses();
    MonoClass* enumerator = common != nullptr ? common->Class(kCommonIEnumerator) : nullptr;
    // The declared return type must be IEnumerator itself. A method declared to return object
    // starts no coroutine, even if it hands back an enumerator.
    if (enumerator == nullptr || ScriptingMethodGetReturnClass(*method) != enumerator)
        return nullptr;
    return StartCoroutine(*this, returned, method);
}

// ---- Messages ---------------------------------------------------------------------------------------------------
namespace
{
// A managed message argument for a method whose parameter is a class the
// engine knows must be of that class.
bool ManagedArgumentFits(const MethodHandle& method, MonoObject* argument)
{
    // A null argument, or a method that takes none, has nothing to compare.
    if (argument == nullptr || ScriptingMethodGetArgumentCount(method) < 1)
        return true;
    MonoClass* expected = ScriptingMethodGetFirstArgumentClass(method);
    MonoManager* manager = GetMonoManagerPtr();
    // A parameter class without an engine class ID is let through here, and InvokeMethod then
    // decides by its own rules.
    if (expected == nullptr || manager == nullptr || manager->ScriptingClassToClassID(expected) < 0)
        return true;
    MonoClass* actual = mono_object_get_class(argument);
    if (actual == expected || ScriptingClassIsSubclassOf(actual, expected))
        return true;
    ErrorString(Format("%s couldn't be called because the expected parameter %s doesn't match %s.",
                       ScriptingMethodGetName(method), mono_class_get_name(expected), mono_class_get_name(actual)));
    return false;
}
}

bool MonoBehaviour::CanHandleMessage(Object* receiver, int messageID, MessageData&)
{
    MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(receiver);
    // Asks only whether the script has the method. Whether a disabled component may get the
    // message is decided on delivery.
    return behaviour.IsInstanceBound() && behaviour.GetMethod(kScriptMethodCount + messageID) != nullptr;
}

// Turns the message's data into a managed argument, calls the script's handler with it and starts
// a coroutine if the handler returned an enumerator.
void MonoBehaviour::CallMethodWithArgument(Object* receiver, int messageID, MessageData& data)
{
    MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(receiver);
    const MethodHandle* method = behaviour.GetMethod(kScriptMethodCount + messageID);
    if (!behaviour.IsInstanceBound() || method == nullptr)
        return;
    const MessageIdentifier message = GetMessageHandler().MessageIDToMessageIdentifier(messageID);
    // Whether a disabled component is passed over depends on the message's own options.
    if (!behaviour.GetEnabled() && (message.options & MessageIdentifier::kDontSendToDisabled) != 0)
        return;
    MonoObject* argument = nullptr;
    switch (data.type)
    {
    case kNoMessageParameter:
        break;
    case kIntMessageParameter:
    {
        const int32_t value = static_cast<int32_t>(data.data);
        argument = Box(kCommonSystemInt32, &value);
        break;
    }
    case kBoolMessageParameter:
    {
        // Any value but zero becomes 1, so the script sees a proper bool.
        const MonoBoolean value = data.data != 0;
        MonoClass* boolean = mono_get_boolean_class();
        argument = mono_value_box(mono_domain_get(), boolean, const_cast<MonoBoolean*>(&value));
        break;
    }
    case kFloatMessageParameter:
    {
        // The float travels as its bit pattern, so the bits are copied and not converted:
        // 0x3F800000 must arrive as 1.0, where a conversion would give 1065353216.0.
        const uint32_t bits = static_cast<uint32_t>(data.data);
        float value;
        std::memcpy(&value, &bits, sizeof(value));
        argument = Box(kCommonSystemSingle, &value);
        break;
    }
    case kManagedObjectMessageParameter:
        argument = reinterpret_cast<MonoObject*>(data.scriptParameter);
        // An object of the wrong class ends the delivery, with the error already logged, before
        // InvokeMethod could try the managed helper.
        if (!ManagedArgumentFits(*method, argument))
            return;
        break;
    case kCollisionMessageParameter:
        argument = GetScriptCollisionConverter().ConvertCollision(reinterpret_cast<const void*>(data.data));
        if (argument == nullptr)
        {
            // Without a managed form a handler with a parameter is called with null.
            MonoException* thrown = nullptr;
            const int32_t id = behaviour.GetInstanceID();
            // InvokeMethod would log a null argument as a wrong parameter count, so this path uses
            // the call that passes null on purpose.
            behaviour.InvokeMethodWithNull(method, &thrown);
            if (thrown != nullptr)
                LogScriptingException(reinterpret_cast<MonoObject*>(thrown), id, "");
            return;
        }
        break;
    default:
        // Any other type is taken to carry a pointer to an engine object, which the script gets as
        // its managed wrapper.
        argument = GetManagedWrapper(reinterpret_cast<Object*>(data.data));
        break;
    }
    // Copied before the handler runs, since the handler may destroy the component.
    const int32_t instanceID = behaviour.GetInstanceID();
    MonoException* exception = nullptr;
    MonoObject* returned = behaviour.InvokeMethod(method, argument, &exception);
    if (exception != nullptr)
    {
        LogScriptingException(reinterpret_cast<MonoObject*>(exception), instanceID, "");
        return;
    }
    // The look-up comes first and compares addresses only, so a destroyed component is not read
    // and starts no coroutine.
    if (returned != nullptr && Object::IDToPointer(instanceID) == &behaviour && behaviour.IsInstanceBound())
        behaviour.HandleCoroutineReturnValue(method, returned);
}

// ---- Deactivation and destruction ------------------------------------------------------------------------------
void MonoBehaviour::Deactivate(int operation)
{
    // Operation 1 leaves the coroutines running; any other value stops them before the base class
    // deactivates.
    if (operation != 1)
        StopAllCoroutines(*this);
    Super::Deactivate(operation);
}

void MonoBehaviour::WillDestroyComponent()
{
    // Catches a script that destroys the component again while its destruction is under way, for
    // example from OnDestroy, which would otherwise run twice.
    if (m_Destroying)
    {
        ErrorStringObject("DestroyImmediate should not be called on the same game object when destroying a MonoBehaviour",
                          GetInstanceID());
        return;
    }
    m_Destroying = true;
    // A script that was never woken gets no OnDestroy either.
    if (!IsInstanceBound() || !m_AwakeCalled)
        return;
    // A ScriptableObject gets OnDisable here, before OnDestroy; a MonoBehaviour gets it from
    // RemoveFromManager. If the instance is lost in OnDisable, OnDestroy is left out.
    if (m_ScriptType == kScriptTypeScriptableObjectDerived && !CallOnDisable())
        return;
    CallMethod(GetMethod(kOnDestroy));
}

bool MonoBehaviour::PrepareForUnload()
{
    // With no script or no instance there is nothing to call, and the answer is true.
    if (m_Script.GetInstanceID() == 0 || m_Script.Resolve() == nullptr || !IsInstanceBound())
        return true;
    if (m_ScriptType == kScriptTypeScriptableObjectDerived)
        return CallOnDisable();
    return true;
}
