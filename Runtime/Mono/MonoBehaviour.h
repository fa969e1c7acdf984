#pragma once
// MonoBehaviour: the native component behind every script on a game object
// (and the native side of a scriptable object). It binds to its script asset,
// owns the script's managed instance, calls the script's methods at the
// engine's life-cycle points, delivers messages to script methods and owns the
// coroutines started on it (Coroutine.h). Every call into the script is a
// logged invocation: a script exception is logged against the component and
// the engine goes on.
//
// Sections: the component; transfer.

#include <string>
#include <vector>

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/ScriptComponentAreaHooks.h"
#include "Runtime/Mono/MonoBehaviourSerialization.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/LinkedList.h"

struct Coroutine;
struct MethodHandle;
struct MessageData;

// ---- The component ----------------------------------------------------------------------
class MonoBehaviour : public Behaviour
{
    DECLARE_OBJECT_CLASS(MonoBehaviour, kMonoBehaviourClassID, Behaviour)
public:
    MonoBehaviour(MemoryLabel label, ObjectCreationMode mode);
    ~MonoBehaviour() override;

    DECLARE_OBJECT_SERIALIZE()

    void FinishLoad(int mode) override;
    const char* GetName() const override;
    void SetName(const char* name) override;
    void WillDestroyComponent() override;
    void Deactivate(int operation) override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    uint32_t GetSupportedMessages() override;

    // Binding.
    void SetScript(const PPtr<MonoScript>& script, MonoObject* instance = nullptr);
    void RebuildScriptInstance(MonoObject* instance = nullptr);
    void ReleaseScriptInstance();
    PPtr<MonoScript> GetScript() const { return m_Script; }
    // A script read or remapped by a transfer: bound when the runtime runs,
    // kept as data otherwise (FinishLoad binds it then).
    void SetScriptFromTransfer(const PPtr<MonoScript>& script);
    // The class whose fields the instance serializes.
    MonoClass* GetScriptFieldClass() const;
    // The reference alone, nothing bound: for tools that write data files.
    void SetScriptReferenceInternal(const PPtr<MonoScript>& script) { m_Script = script; }
    MonoObject* GetInstance() const { return ToMonoObject(GetCachedScriptingObject()); }
    int GetScriptType() const { return m_ScriptType; }
    std::string GetScriptClassName() const;
    bool IsDestroying() const { return m_Destroying; }
    bool IsAwakeCalled() const { return m_AwakeCalled; }
    bool IsStartCalled() const { return m_StartCalled; }

    // Script methods.
    const MethodHandle* GetMethod(int index) const;
    const MethodHandle* FindMethod(const char* name) const;
    // A logged call of a parameterless method on the instance; false when
    // the component is gone or unbound afterwards (nothing of it may be used).
    bool CallMethod(const MethodHandle* method);
    MonoObject* InvokeMethod(const MethodHandle* method, MonoObject* argument, MonoException** exception);
    // A one-parameter method gets null (a reference parameter); none, nothing.
    MonoObject* InvokeMethodWithNull(const MethodHandle* method, MonoException** exception);
    Coroutine* CallAndStartEnumerator(const MethodHandle* method, MonoObject* argument);
    Coroutine* HandleCoroutineReturnValue(const MethodHandle* method, MonoObject* returned);
    // The delayed start: Main then Start, once; false when the component is
    // gone or unbound afterwards.
    bool CallStart();

    // Messages: the catch-all handler and its test.
    static void CallMethodWithArgument(Object* receiver, int messageID, MessageData& data);
    static bool CanHandleMessage(Object* receiver, int messageID, MessageData& data);

    // The cameras', render manager's, GUI's and audio's calls (through the
    // areas' services, ScriptComponentAreaHooks.h; idle while an area's Null answers).
    void RenderObject();
    void RenderImage(Object* source, Object* destination);
    // Whether the current event was used; false while the GUI's Null answers.
    bool DoGUI(int layout, int skin);
    bool UsesGUILayout() const { return m_UseGUILayout; }
    // Made on first use; null while the GUI's Null answers.
    ObjectGUIState* GetObjectGUIState();
    // The filter's DSP, the filter made first when the script has
    // "OnAudioFilterRead" and the game object is active; null otherwise.
    void* GetOrCreateAudioCustomFilter();
    void* GetAudioCustomFilterDSP() const;

    // True while the script component may be unloaded; runs the scriptable
    // object's disable callbacks.
    bool PrepareForUnload();

    ListNode<Coroutine>& GetCoroutineList() { return m_Coroutines; }
    bool IsInstanceBound() const { return GetCachedScriptingObject() != nullptr; }
    bool IsGameObjectActive() const;

private:
    void CallUpdateMethod(int index);
    bool CallOnDisable();
    void CancelDelayedStart();
    void UnlinkListNodes();
    Component* FindCamera() const;
    void SetAudioFilterBypass(bool bypass);

    PPtr<MonoScript> m_Script;
    std::string m_Name;
    MonoClass* m_Class;
    const std::vector<const MethodHandle*>* m_MethodCache;
    const MonoScript::MethodMap* m_MethodMap;
    ListNode<Coroutine> m_Coroutines;
    ListNode<Behaviour> m_UpdateNode;
    ListNode<Behaviour> m_FixedUpdateNode;
    ListNode<Behaviour> m_LateUpdateNode;
    ListNode<Behaviour> m_GUINode;
    ListNode<Behaviour> m_RenderObjectNode;
    int32_t m_ScriptType;
    bool m_AwakeCalled;
    bool m_StartCalled;
    bool m_UseGUILayout;
    bool m_Destroying;
    AudioCustomFilter* m_AudioCustomFilter;
    ObjectGUIState* m_GUIState;
};

// What the render manager and the GUI call on a listed script component;
// the Mono module installs it in both slots.
class MonoBehaviourCallbacks : public ScriptRenderCallbacks, public ScriptGUICallbacks
{
public:
    void RenderObject(Behaviour& component) override;
    bool DoGUI(Behaviour& component, int layout, int skin) override;
    bool UsesGUILayout(Behaviour& component) override;
    ObjectGUIState* GetObjectGUIState(Behaviour& component) override;
};
MonoBehaviourCallbacks& GetMonoBehaviourCallbacks();

DECLARE_CLASS_ENTRY(MonoBehaviour)

// ---- Transfer -------------------------------------------------------------------------------
// The component's own fields, then, when it has a managed instance, the
// script's fields (MonoBehaviourSerialization.h). A read binds the script it
// read first, so that the fields land in an instance of that script.
template <class TransferFunction>
void MonoBehaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsReading())
    {
        PPtr<MonoScript> script;
        transfer.Transfer("m_Script", script);
        transfer.Transfer("m_Name", m_Name);
        SetScriptFromTransfer(script);
    }
    else if constexpr (TransferFunction::IsRemapping())
    {
        PPtr<MonoScript> script = m_Script;
        transfer.Transfer("m_Script", script);
        if (transfer.IsWritingBack())
            SetScriptFromTransfer(script);
    }
    else
    {
        transfer.Transfer("m_Script", m_Script);
        transfer.Transfer("m_Name", m_Name);
    }
    if (MonoObject* instance = GetInstance())
        TransferScriptFields(ScriptFieldTransferContext{instance, GetScriptFieldClass(), 0}, transfer);
}
