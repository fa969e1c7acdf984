#pragma once
// MonoScript: the asset that names a script class (class name, namespace,
// assembly, execution order). Awoken, it resolves its managed class and
// builds the method cache every component of the script shares: one entry
// per name of the script method table, then one per built-in message a
// script may receive, each checked against fixed signature rules.
//
// Sections: the script method table; the asset; its transfer; access.

#include <map>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Scripting/ScriptingTypes.h"

struct MethodHandle;

// ---- The script method table -------------------------------------------------------------------
// The index is the cache index.
enum ScriptMethodIndex : int
{
    kUpdate = 0,
    kLateUpdate = 1,
    kFixedUpdate = 2,
    kAwake = 3,
    kStart = 4,
    kMain = 5,
    kOnRenderObject = 6,
    kOnEnable = 7,
    kOnDisable = 8,
    kOnDisableINTERNAL = 9,
    kCoroutineStart = 10,
    kCoroutineMain = 11,
    kOnRenderImage = 12,
    kOnDrawGizmos = 13,
    kOnGUI = 14,
    kOnValidate = 15,
    kOnSerializeNetworkView = 16,
    kOnNetworkInstantiate = 17,
    kOnDestroy = 18,
    kOnAudioFilterRead = 19,
    kScriptMethodCount = 20,
};

// Script kinds.
enum ScriptType : int
{
    kScriptTypeNotInitialized = -1,
    kScriptTypeMonoBehaviourDerived = 0,
    kScriptTypeScriptableObjectDerived = 1,
    kScriptTypeEditorScriptableObjectDerived = 2, // derives from neither base
    kScriptTypeClassNotFound = 4,
    kScriptTypeClassIsAbstract = 5,
};

extern const char* const kScriptMethodNames[kScriptMethodCount];

// ---- The asset -----------------------------------------------------------------------------------
class MonoScript : public TextAsset
{
    DECLARE_OBJECT_CLASS(MonoScript, kMonoScriptClassID, TextAsset)
public:
    using MethodMap = std::map<std::string, const MethodHandle*>;

    MonoScript(MemoryLabel label, ObjectCreationMode mode) : TextAsset(label, mode) {}
    ~MonoScript() override;

    DECLARE_OBJECT_SERIALIZE()

    void FinishLoad(int mode) override;
    void FinishLoadThreaded() override;
    const std::string& GetScriptClassName() const override { return m_ClassName; }

    // Resolves the class from assembly, namespace and name, then SetClass.
    void Rebuild();
    // False when the script cannot be used (kind 2, 4 or 5: no caches).
    bool SetClass(MonoClass* klass);
    const MethodHandle* FindMethodByName(const char* name) const;

    MonoClass* GetClass() const { return m_Class; }
    int GetScriptType() const { return m_ScriptType; }
    // 20 script-method entries, then one per message ID; null where refused.
    const std::vector<const MethodHandle*>& GetMethodCache() const { return m_MethodCache; }
    const std::vector<void*>& GetDirectCode() const { return m_DirectCode; }
    const MethodMap& GetMethodMap() const { return m_Methods; }

    std::string GetScriptFullClassName() const;
    const std::string& GetNameSpace() const { return m_Namespace; }
    const std::string& GetAssemblyName() const { return m_AssemblyName; }
    int GetExecutionOrder() const { return m_ExecutionOrder; }
    bool IsEditorScript() const { return m_IsEditorScript; }
    void Init(const std::string& className, const std::string& nameSpace, const std::string& assemblyName);

private:
    void ReleaseInstancesOfComponents();
    void BuildMethodCache();
    void ScriptError(const std::string& text) const;

    int32_t m_ExecutionOrder = 0;
    uint32_t m_PropertiesHash = 0;
    MonoClass* m_Class = nullptr;
    std::vector<const MethodHandle*> m_MethodCache;
    std::vector<void*> m_DirectCode;
    MethodMap m_Methods;
    std::string m_ClassName;
    std::string m_Namespace;
    std::string m_AssemblyName;
    int32_t m_ScriptType = kScriptTypeNotInitialized;
    bool m_IsEditorScript = false;
};

DECLARE_CLASS_ENTRY(MonoScript)

// ---- Transfer ------------------------------------------------------------------------------------
template <class TransferFunction>
void MonoScript::Transfer(TransferFunction& transfer)
{
    // The name alone of the text asset's fields.
    TransferTextAssetBase(transfer);
    if (transfer.IsRemapping())
        return;
    transfer.SetVersion(4);
    transfer.Transfer("m_ExecutionOrder", m_ExecutionOrder, 16);
    transfer.Transfer("m_PropertiesHash", m_PropertiesHash, 16);
    transfer.Transfer("m_ClassName", m_ClassName, 16);
    transfer.Transfer("m_Namespace", m_Namespace, 16);
    transfer.Transfer("m_AssemblyName", m_AssemblyName, 16);
    transfer.Transfer("m_IsEditorScript", m_IsEditorScript, 1);
}

// ---- Access ----------------------------------------------------------------------------------------
// A new script asset for a class that has none, entered in the manager's set
// and awoken (which resolves the class).
MonoScript* CreateMonoScriptForClass(MonoClass* klass);
