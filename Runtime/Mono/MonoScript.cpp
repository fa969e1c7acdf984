// Sections: the script method table; resolving the class; the method cache;
// the asset's life; creation for a class.

#include "Runtime/Mono/MonoScript.h"

#include <functional>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"

IMPLEMENT_OBJECT_CLASS(MonoScript, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(MonoScript)

// ---- The script method table -------------------------------------------------------------------
const char* const kScriptMethodNames[kScriptMethodCount] = {
    "Update",    "LateUpdate",     "FixedUpdate", "Awake",      "Start",
    "Main",      "OnRenderObject", "OnEnable",    "OnDisable",  "OnDisableINTERNAL",
    "Start",     "Main",           "OnRenderImage", "OnDrawGizmos", "OnGUI",
    "OnValidate", "OnSerializeNetworkView", "OnNetworkInstantiate", "OnDestroy", "OnAudioFilterRead",
};

namespace
{
// How an entry's method is checked.
enum class MethodForm : unsigned char
{
    kNoParameters,          // a coroutine is an error
    kNoParametersSilent,    // a coroutine leaves the entry null without a message
    // Entries 10 and 11 repeat the names of entries 4 and 5 in this form, so a coroutine Start
    // leaves entry 4 null and fills entry 10, while a Start returning void fills both.
    kCoroutineAllowed,
    kSignature,             // the parameter classes below
};

// One row per script method: how BuildMethodCache judges the method found under the name at the
// same index. The parameter list is read for kSignature rows alone.
struct ScriptMethodRule
{
    MethodForm form;
    // Common-class positions of the expected parameters; -1 ends the list.
    int parameters[2];
};

// Rows are matched by position with ScriptMethodIndex and kScriptMethodNames. A row inserted or
// moved in one of the three without the others would check a method by another method's rule.
const ScriptMethodRule kScriptMethodRules[kScriptMethodCount] = {
    /*  0 Update */ {MethodForm::kNoParameters, {-1, -1}},
    /*  1 LateUpdate */ {MethodForm::kNoParameters, {-1, -1}},
    /*  2 FixedUpdate */ {MethodForm::kNoParameters, {-1, -1}},
    /*  3 Awake */ {MethodForm::kNoParameters, {-1, -1}},
    /*  4 Start */ {MethodForm::kNoParametersSilent, {-1, -1}},
    /*  5 Main */ {MethodForm::kNoParametersSilent, {-1, -1}},
    /*  6 OnRenderObject */ {MethodForm::kNoParameters, {-1, -1}},
    /*  7 OnEnable */ {MethodForm::kNoParameters, {-1, -1}},
    /*  8 OnDisable */ {MethodForm::kNoParameters, {-1, -1}},
    /*  9 OnDisableINTERNAL */ {MethodForm::kNoParameters, {-1, -1}},
    /* 10 Start */ {MethodForm::kCoroutineAllowed, {-1, -1}},
    /* 11 Main */ {MethodForm::kCoroutineAllowed, {-1, -1}},
    /* 12 OnRenderImage */ {MethodForm::kSignature, {kCommonRenderTexture, kCommonRenderTexture}},
    /* 13 OnDrawGizmos */ {MethodForm::kNoParameters, {-1, -1}},
    /* 14 OnGUI */ {MethodForm::kNoParameters, {-1, -1}},
    /* 15 OnValidate */ {MethodForm::kNoParameters, {-1, -1}},
    /* 16 OnSerializeNetworkView: one parameter form chosen below */
    {MethodForm::kSignature, {kCommonBitStream, kCommonNetworkMessageInfo}},
    /* 17 OnNetworkInstantiate */ {MethodForm::kSignature, {kCommonNetworkMessageInfo, -1}},
    /* 18 OnDestroy */ {MethodForm::kNoParameters, {-1, -1}},
    /* 19 OnAudioFilterRead */ {MethodForm::kSignature, {kCommonSingleArray, kCommonSystemInt32}},
};

// The ECMA-335 abstract flag. Interfaces carry it too, so SetClass files them under
// kScriptTypeClassIsAbstract as well.
const uint32_t kTypeAttributeAbstract = 0x80;

// Script errors: mode bits 0x804, the script as object, the manager as identifier.
const unsigned kScriptErrorMode = 0x804;

struct Signature
{
    MonoMethodSignature* signature;
    std::vector<MonoType*> parameters;
    MonoType* returnType;
};

// Collects the parameter types through Mono's iterator, which starts as null and is advanced by
// each call until a null type ends the list. The receiver is not part of that list, so an instance
// method declared without arguments gives an empty vector.
Signature SignatureOf(const MethodHandle& handle)
{
    Signature out;
    out.signature = mono_method_signature(handle.method);
    out.returnType = mono_signature_get_return_type(out.signature);
    void* iterator = nullptr;
    while (MonoType* parameter = mono_signature_get_params(out.signature, &iterator))
        out.parameters.push_back(parameter);
    return out;
}

const CommonScriptingClasses* CommonClasses()
{
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr ? &manager->GetCommonClasses() : nullptr;
}

// Null when there is no manager, so a caller has to treat null as "no such class" before using the
// result for a subclass test.
MonoClass* CommonClass(int position)
{
    const CommonScriptingClasses* common = CommonClasses();
    return common != nullptr ? common->Class(static_cast<CommonScriptingPosition>(position)) : nullptr;
}

// Matches System.Object itself, not classes derived from it. A parameter of that type can take any
// managed object, which is why both parameter checks below accept it.
bool IsSystemObject(MonoClass* klass)
{
    return klass == mono_get_object_class();
}
}

// ---- Resolving the class -----------------------------------------------------------------------
void MonoScript::Init(const std::string& className, const std::string& nameSpace, const std::string& assemblyName)
{
    // Stores the names and nothing else: the class, the kind and the caches stay as they were
    // until Rebuild runs.
    m_ClassName = className;
    m_Namespace = nameSpace;
    m_AssemblyName = assemblyName;
}

std::string MonoScript::GetScriptFullClassName() const
{
    // Class "Door" in namespace "Game" gives "Game.Door"; without a namespace the result is
    // "Door", with no leading dot.
    return m_Namespace.empty() ? m_ClassName : m_Namespace + "." + m_ClassName;
}

void MonoScript::Rebuild()
{
    // Names from a damaged file that are not text name no class; the runtime
    // is not asked about them.
    MonoManager* manager = GetMonoManagerPtr();
    const bool textual = IsValidUTF8(m_AssemblyName) && IsValidUTF8(m_Namespace) && IsValidUTF8(m_ClassName);
    MonoClass* klass = manager != nullptr && textual
                           ? manager->GetAssemblyClass(m_AssemblyName, m_Namespace, m_ClassName)
                           : nullptr;
    // Called with null as well, so that a failed lookup also empties the caches and records
    // kScriptTypeClassNotFound instead of leaving the result of an earlier resolve.
    SetClass(klass);
}

bool MonoScript::SetClass(MonoClass* klass)
{
    // The class and both caches are dropped before any test, so every early return below leaves
    // the caches empty.
    m_Class = nullptr;
    m_MethodCache.clear();
    m_DirectCode.clear();
    if (klass == nullptr)
    {
        m_ScriptType = kScriptTypeClassNotFound;
        return false;
    }
    // Kept even if the class is refused further down: an abstract class or one with neither base
    // is still returned by GetClass, with kind 5 or 2 telling that it cannot be used.
    m_Class = klass;
    // Tested before the base classes, so an abstract class derived from kCommonMonoBehaviour gets
    // kind 5 and not kind 0.
    if ((mono_class_get_flags(klass) & kTypeAttributeAbstract) != 0)
    {
        m_ScriptType = kScriptTypeClassIsAbstract;
        return false;
    }
    // Either class may be null when the manager is absent; its test is then skipped, and with both
    // null the script ends up as kind 2.
    MonoClass* behaviour = CommonClass(kCommonMonoBehaviour);
    MonoClass* scriptable = CommonClass(kCommonScriptableObject);
    if (behaviour != nullptr && ScriptingClassIsSubclassOf(klass, behaviour))
        m_ScriptType = kScriptTypeMonoBehaviourDerived;
    else if (scriptable != nullptr && ScriptingClassIsSubclassOf(klass, scriptable))
        m_ScriptType = kScriptTypeScriptableObjectDerived;
    else
    {
        m_ScriptType = kScriptTypeEditorScriptableObjectDerived;
        return false;
    }

    // The most derived method of each name hides every base method of that
    // name, whatever its parameters.
    m_Methods.clear();
    std::vector<const MethodHandle*> methods;
    GetMonoManager().GetMethodCache().GetMethods(klass, methods, kMethodInstanceOnly);
    // emplace leaves an existing key alone, so the first method listed under a name wins. The
    // hiding described above therefore rests on GetMethods listing a derived class before its
    // bases, and of several overloads in one class just the first listed is ever looked at.
    for (const MethodHandle* method : methods)
        m_Methods.emplace(mono_method_get_name(method->method), method);
    // Has to follow the filling of m_Methods, since the cache is built by looking up each name
    // through FindMethodByName.
    BuildMethodCache();
    return true;
}

const MethodHandle* MonoScript::FindMethodByName(const char* name) const
{
    // SetClass(nullptr) leaves m_Methods filled, so the class is tested before the map is read.
    if (m_Class == nullptr)
        return nullptr;
    auto found = m_Methods.find(name);
    return found != m_Methods.end() ? found->second : nullptr;
}

// ---- The method cache ------------------------------------------------------------------------------
void MonoScript::ScriptError(const std::string& text) const
{
    MonoManager* manager = GetMonoManagerPtr();
    LogMessageImpl(text.c_str(), "", nullptr, 0, OVANA_SOURCE_FILE, __LINE__, kScriptErrorMode, GetInstanceID(),
                   manager != nullptr ? manager->GetInstanceID() : 0);
}

namespace
{
// Entries 12, 16, 17 and 19: exactly the expected count, each parameter
// System.Object or a base class or interface of the expected class.
bool CheckSignature(const char* name, const Signature& signature, const int* expected, int count,
                    const std::function<void(const std::string&)>& error)
{
    // Comes before the loop because the loop indexes the parameters up to count: a method with one
    // parameter where two are expected is refused here, not read past its end.
    if (static_cast<int>(signature.parameters.size()) != count)
    {
        error(Format("Script error: %s.\nThe function must have exactly %i parameters.\nThe function will be ignored.",
                     name, count));
        return false;
    }
    for (int j = 0; j < count; ++j)
    {
        MonoClass* parameter = mono_class_from_mono_type(signature.parameters[static_cast<size_t>(j)]);
        // If the expected class is not available this is null, and then System.Object is the one
        // type that still passes.
        MonoClass* wanted = CommonClass(expected[j]);
        if (IsSystemObject(parameter))
            continue;
        // The subclass test asks whether the expected class derives from the declared one, not the
        // reverse. The engine passes an object of the expected class, so a parameter typed as its
        // base can hold it, while one typed as a class derived from it could not.
        if (wanted != nullptr && (parameter == wanted || ScriptingClassIsSubclassOf(wanted, parameter)))
            continue;
        // The message lists the whole expected parameter list, not just the one that failed, and
        // the first mismatch ends the check, so a method yields at most one error here.
        std::string names;
        for (int k = 0; k < count; ++k)
        {
            MonoClass* klass = CommonClass(expected[k]);
            if (k != 0)
                names += " and ";
            names += klass != nullptr ? mono_class_get_name(klass) : "";
        }
        error(Format("Script error: %s.\n", name) + "The function parameters have to be of type: " + names +
              ".\nThe function will be ignored.");
        return false;
    }
    return true;
}

bool IsCoroutine(const Signature& signature)
{
    // The return type must be exactly this class; a type that merely implements it does not count.
    // While the class is unavailable no method is seen as a coroutine.
    MonoClass* enumerator = CommonClass(kCommonIEnumerator);
    return signature.returnType != nullptr && enumerator != nullptr &&
           mono_type_get_type(signature.returnType) != MONO_TYPE_VOID &&
           mono_class_from_mono_type(signature.returnType) == enumerator;
}

// The reason a one-parameter message method is refused, or empty when accepted.
std::string MessageParameterError(const MessageIdentifier& message, MonoType* type)
{
    MonoClass* parameter = mono_class_from_mono_type(type);
    const int code = message.parameterClassID;
    // Must stay ahead of the System.Object test, which would otherwise accept a parameter on a
    // message that carries none.
    if (code == kNoMessageParameter)
        return "The message may not have any parameters.\n";
    // A match by script class name accepts at once; a name that is not found or differs does not
    // refuse, but leaves the decision to the tests below.
    if (message.scriptParameterName != nullptr)
    {
        MonoManager* manager = GetMonoManagerPtr();
        MonoClass* named = manager != nullptr ? manager->GetEngineClass(message.scriptParameterName, true) : nullptr;
        if (named != nullptr && named == parameter)
            return std::string();
    }
    if (IsSystemObject(parameter))
        return std::string();
    if (code == kCollisionMessageParameter && parameter == CommonClass(kCommonCollision))
        return std::string();
    // Codes strictly between 0 and kIntMessageParameter are class IDs. The declared class is
    // turned into a class ID too and the two are compared by ancestry; without a scripting manager
    // the ID is -1 and this test accepts nothing.
    if (code > 0 && code < kIntMessageParameter)
    {
        ScriptingManager* manager = GetScriptingManagerPtr();
        const int classID = manager != nullptr ? manager->ScriptingClassToClassID(parameter) : -1;
        if (classID >= 0 && IsDerivedFromClassID(code, classID))
            return std::string();
    }
    if (code == kManagedObjectMessageParameter)
        return std::string();
    const int element = mono_type_get_type(type);
    // Compares runtime type codes, so the match is exact: an enum based on int reports
    // MONO_TYPE_VALUETYPE and does not pass as kIntMessageParameter.
    if ((element == MONO_TYPE_BOOLEAN && code == kBoolMessageParameter) ||
        (element == MONO_TYPE_I4 && code == kIntMessageParameter) ||
        (element == MONO_TYPE_R4 && code == kFloatMessageParameter))
        return std::string();
    std::string expected;
    if (code == kCollisionMessageParameter)
        expected = "Collision";
    else if (code > 0 && code < kIntMessageParameter && ClassIDToRTTI(code) != nullptr)
        expected = ClassIDToString(code);
    return "This message parameter has to be of type: " + expected + "\n";
}
}

void MonoScript::BuildMethodCache()
{
    const MessageHandler& messages = GetMessageHandler();
    const int messageCount = messages.GetMessageCount();
    // Script methods come first, then one entry per message ID. With 50 messages there are 70
    // entries, and message 3 sits at index 23.
    const size_t size = static_cast<size_t>(kScriptMethodCount + messageCount);
    // Every entry starts as null, so a method that is missing or refused below needs no more than
    // a continue.
    m_MethodCache.assign(size, nullptr);
    m_DirectCode.assign(size, nullptr);
    auto error = [this](const std::string& text) { ScriptError(text); };
    // Writes the handle and its compiled code together, so the two vectors agree on which entries
    // are filled. The code is fetched for the domain current at this moment.
    auto accept = [this](size_t entry, const MethodHandle* handle) {
        m_MethodCache[entry] = handle;
        m_DirectCode[entry] = GetCompiledCode(mono_domain_get(), handle->method);
    };

    for (int i = 0; i < kScriptMethodCount; ++i)
    {
        const char* name = kScriptMethodNames[i];
        const MethodHandle* handle = FindMethodByName(name);
        if (handle == nullptr)
            continue;
        const Signature signature = SignatureOf(*handle);
        const ScriptMethodRule& rule = kScriptMethodRules[i];
        if (rule.form == MethodForm::kSignature)
        {
            int expected[2] = {rule.parameters[0], rule.parameters[1]};
            // A -1 in second place means one parameter: OnNetworkInstantiate expects 1,
            // OnRenderImage expects 2.
            int count = expected[1] < 0 ? 1 : 2;
            // This method may leave out its second parameter. Declared with one, it is checked
            // against kCommonBitStream alone; declared with none or three, the count stays 2 and
            // the error asks for exactly 2.
            if (i == kOnSerializeNetworkView && signature.parameters.size() == 1)
                count = 1;
            if (CheckSignature(mono_method_get_name(handle->method), signature, expected, count, error))
                accept(static_cast<size_t>(i), handle);
            continue;
        }
        if (!signature.parameters.empty())
        {
            ScriptError(std::string("Script error: ") + name + "() can not take parameters.");
            continue;
        }
        if (IsCoroutine(signature))
        {
            // No message here, because the same method is accepted under its second entry, 10 or
            // 11. A kCoroutineAllowed entry passes both tests and is accepted below.
            if (rule.form == MethodForm::kNoParametersSilent)
                continue;
            if (rule.form == MethodForm::kNoParameters)
            {
                ScriptError(std::string("Script error: ") + name + "() can not be a coroutine.");
                continue;
            }
        }
        accept(static_cast<size_t>(i), handle);
    }

    for (int k = 0; k < messageCount; ++k)
    {
        const MessageIdentifier message = messages.MessageIDToMessageIdentifier(k);
        // A skipped message still keeps its null entry, so that a message ID plus
        // kScriptMethodCount remains its index.
        if ((message.options & MessageIdentifier::kSendToScripts) == 0)
            continue;
        const MethodHandle* handle = FindMethodByName(message.messageName);
        if (handle == nullptr)
            continue;
        const Signature signature = SignatureOf(*handle);
        std::string reason;
        // A method without parameters leaves the reason empty and is accepted even for a message
        // that carries one. The return type is not looked at, so a message method may be a
        // coroutine.
        if (signature.parameters.size() >= 2)
            reason = "The message must have 0 or 1 parameters.\n";
        else if (signature.parameters.size() == 1)
            reason = MessageParameterError(message, signature.parameters[0]);
        if (!reason.empty())
        {
            ScriptError(std::string("Script error: ") + message.messageName + "\n" + reason +
                        "The message will be ignored.");
            continue;
        }
        accept(static_cast<size_t>(kScriptMethodCount + k), handle);
    }
}

// ---- The asset's life ---------------------------------------------------------------------------------
MonoScript::~MonoScript()
{
    // Members are destroyed after the destructor's body, so the method cache is still whole while
    // the components let go of it.
    ReleaseInstancesOfComponents();
    m_Methods.clear();
}

// The components bound to this script point into its method cache and run its
// class: each loses its delayed calls and its instance, so nothing calls into
// the cache once it is gone, and its script fields are no longer transferred.
void MonoScript::ReleaseInstancesOfComponents()
{
    std::vector<Object*> components;
    Object::FindObjectsOfType(kMonoBehaviourClassID, &components);
    DelayedCallManager* delayedCalls = GetDelayedCallManagerPtr();
    for (Object* object : components)
    {
        MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(object);
        // Components are matched by the instance ID of their script. Those with no bound instance
        // have nothing to release and are passed over.
        if (behaviour.GetScript().GetInstanceID() != GetInstanceID() || !behaviour.IsInstanceBound())
            continue;
        // Cancelled while the instance is still bound, before the release below.
        if (delayedCalls != nullptr)
            delayedCalls->CancelAllCallDelayed(PPtr<Object>(&behaviour));
        behaviour.ReleaseScriptInstance();
    }
}

void MonoScript::FinishLoad(int mode)
{
    TextAsset::FinishLoad(mode);
    // Read on the loading thread: FinishLoadThreaded already rebuilt.
    if ((mode & 2) == 0)
        Rebuild();
}

void MonoScript::FinishLoadThreaded()
{
    Rebuild();
}

// ---- Creation for a class -------------------------------------------------------------------------------
MonoScript* CreateMonoScriptForClass(MonoClass* klass)
{
    MonoManager* manager = GetMonoManagerPtr();
    if (klass == nullptr || manager == nullptr)
        return nullptr;
    MonoScript* script =
        static_cast<MonoScript*>(CreateObjectFromClassID(kMonoScriptClassID, 0, kMemScriptManager, kCreateAndRegister));
    std::string assemblyName;
    if (MonoAssembly* assembly = mono_image_get_assembly(mono_class_get_image(klass)))
    {
        // Mono allocates this display name, so it is copied into the string and then released with
        // mono_free.
        if (char* display = mono_stringify_assembly_name(mono_assembly_get_name(assembly)))
        {
            assemblyName = display;
            mono_free(display);
        }
    }
    script->Init(mono_class_get_name(klass), mono_class_get_namespace(klass), assemblyName);
    manager->GetScripts().insert(PPtr<MonoScript>(script));
    // The class passed in is not handed over: Rebuild looks it up again from the three names, so
    // Init has to come first. Mode 4 has the bit tested in FinishLoad clear (4 & 2 is 0), so
    // Rebuild does run, and GetClass stays null if that lookup fails.
    script->FinishLoad(4);
    return script;
}
