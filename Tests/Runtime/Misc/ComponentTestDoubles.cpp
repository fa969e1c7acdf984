// Sections: recorded events; class table; fake scripting; start-up.
#include "ComponentTestDoubles.h"

#include <cstring>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NullScriptingHost.h"
#include "Runtime/GameCode/GameCodeRegistration.h"
#include "Runtime/Input/InputRegistration.h"
#include "Tests/TestSupport/ObjectModelFixture.h"

// ---- Recorded events -------------------------------------------------------------------------
std::vector<std::string>& TestEvents()
{
    // One log for the whole process, created on first use. It keeps growing across tests until
    // someone clears it through the returned reference.
    static std::vector<std::string> events;
    return events;
}

// Returns copies in recorded order, so the result survives a later clearing of the log. An empty
// prefix matches every event.
std::vector<std::string> TestEventsStartingWith(const std::string& prefix)
{
    std::vector<std::string> out;
    for (const std::string& event : TestEvents())
    {
        // Compares only the first prefix.size() characters; an event shorter than the prefix does
        // not match.
        if (event.compare(0, prefix.size(), prefix) == 0)
            out.push_back(event);
    }
    return out;
}

// Writes one line of the form "what object class value". A message to a MeshFilter on an object
// named Door reads "message Door MeshFilter 0", and a component without a game object shows "-" in
// place of the name. Tests match on this text, so a change of format affects them.
void RecordComponentEvent(const char* what, Component& component, int value)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    TestEvents().push_back(std::string(what) + " " + (gameObject ? gameObject->GetName() : "-") + " " +
                           ClassIDToString(component.GetClassIDVirtual()) + " " + std::to_string(value));
}

// Hands out a reference so that a test can assign its own callback. The callback stays set for
// later tests until it is replaced or emptied.
std::function<void(Component&)>& OnTestAwake()
{
    static std::function<void(Component&)> awake;
    return awake;
}

// ---- Class table -----------------------------------------------------------------------------------
namespace
{
// The class ID is a template argument, so each row gets a double type of its own and its own
// producing function.
#define COMPONENT(id, name, base)                                                                                      \
    {                                                                                                                  \
        id, name, base, &ProduceDouble<TestComponent<id, Component>>                                                   \
    }
#define BEHAVIOUR(id, name, base)                                                                                      \
    {                                                                                                                  \
        id, name, base, &ProduceDouble<TestComponent<id, TestBehaviourBase>>                                           \
    }
#define ASSET(id, name, base)                                                                                          \
    {                                                                                                                  \
        id, name, base, &ProduceDouble<TestAsset<id>>                                                                  \
    }
// A null producer marks a class that exists only as a base for others and cannot be instantiated.
#define ABSTRACT(id, name, base)                                                                                       \
    {                                                                                                                  \
        id, name, base, nullptr                                                                                        \
    }

// Rows are not sorted with bases first: MeshRenderer stands before Renderer, so registration must
// not depend on their order. A base is either another row or one of the classes RegisterRealBase
// knows. MonoBehaviour needs its special double because the scripting hooks below cast to that
// type and use its fields.
const ClassDoubleRecord kDoubles[] = {
    BEHAVIOUR(kCameraID, "Camera", kBehaviourID),
    ASSET(kMaterialID, "Material", NamedObject::kClassID),
    COMPONENT(kMeshRendererID, "MeshRenderer", kRendererID),
    ABSTRACT(kRendererID, "Renderer", Component::kClassID),
    COMPONENT(kMeshFilterID, "MeshFilter", Component::kClassID),
    ASSET(kMeshID, "Mesh", NamedObject::kClassID),
    ASSET(kTextAssetID, "TextAsset", NamedObject::kClassID),
    COMPONENT(kRigidbodyID, "Rigidbody", Component::kClassID),
    ABSTRACT(kColliderID, "Collider", Component::kClassID),
    COMPONENT(kMeshColliderID, "MeshCollider", kColliderID),
    COMPONENT(kBoxColliderID, "BoxCollider", kColliderID),
    BEHAVIOUR(kAudioListenerID, "AudioListener", kAudioBehaviourID),
    BEHAVIOUR(kAudioSourceID, "AudioSource", kAudioBehaviourID),
    BEHAVIOUR(kGUILayerID, "GUILayer", kBehaviourID),
    BEHAVIOUR(kLightID, "Light", kBehaviourID),
    {kMonoBehaviourID, "MonoBehaviour", kBehaviourID, &ProduceDouble<TestMonoBehaviour>},
    ASSET(kMonoScriptID, "MonoScript", kTextAssetID),
    BEHAVIOUR(kFlareLayerID, "FlareLayer", kBehaviourID),
    COMPONENT(kSphereColliderID, "SphereCollider", kColliderID),
    COMPONENT(kCapsuleColliderID, "CapsuleCollider", kColliderID),
    COMPONENT(kSkinnedMeshRendererID, "SkinnedMeshRenderer", kRendererID),
    ASSET(kAssetBundleID, "AssetBundle", NamedObject::kClassID),
    ABSTRACT(kAudioBehaviourID, "AudioBehaviour", kBehaviourID),
    COMPONENT(kParticleSystemID, "ParticleSystem", Component::kClassID),
    COMPONENT(kParticleSystemRendererID, "ParticleSystemRenderer", kRendererID),
    {kLODGroupID, "LODGroup", Component::kClassID, &ProduceDouble<TestFieldlessComponent>},
    BEHAVIOUR(kAudioLowPassFilterID, "AudioLowPassFilter", kBehaviourID),
};
// The table's shorthands end with it: the next file of a compiled unit has its own.
#undef COMPONENT
#undef BEHAVIOUR
#undef ASSET
#undef ABSTRACT

// Registers the real engine class behind a row's base. Other IDs fall through without effect,
// which suits bases such as Renderer or Collider that have a row of their own. A row with a new
// real base needs a branch here.
void RegisterRealBase(int baseClassID)
{
    if (baseClassID == NamedObject::kClassID)
        NamedObject::RegisterNativeClassStatic();
    else if (baseClassID == kBehaviourID)
        Behaviour::RegisterNativeClassStatic();
    else if (baseClassID == Component::kClassID)
        Component::RegisterNativeClassStatic();
}
}

// ---- Fake scripting ---------------------------------------------------------------------------------
namespace
{
// Scripting class handles in these tests are really pointers to FakeScriptingClass, so the cast
// just undoes ToScriptingClass. It is valid only for handles that came from the fake.
FakeScriptingClass* Fake(ScriptingClassPtr scriptingClass)
{
    return reinterpret_cast<FakeScriptingClass*>(scriptingClass);
}

Object* HookGetScript(Component& component)
{
    // The class ID is checked before the cast, since other doubles have no script field.
    if (component.GetClassIDVirtual() != kMonoBehaviourID)
        return nullptr;
    return static_cast<TestMonoBehaviour&>(component).script.Resolve();
}

void HookDescribeScript(Object& script, ScriptDescription& out)
{
    // An unknown script returns early and leaves the description with the values the caller passed
    // in. A known script without a class gets its state and editor flag but no names.
    const FakeScriptRecord* record = FakeScripting::Get().FindScript(script);
    if (record == nullptr)
        return;
    out.classState = record->classState;
    out.isEditorScript = record->isEditorScript;
    out.scriptClass = ToScriptingClass(record->scriptClass);
    if (record->scriptClass != nullptr)
    {
        out.className = record->scriptClass->name;
        // A class Player in namespace Game becomes "Game.Player"; without a namespace the plain
        // name is used, with no leading dot.
        out.fullClassName = record->scriptClass->nameSpace.empty()
                                ? record->scriptClass->name
                                : record->scriptClass->nameSpace + "." + record->scriptClass->name;
    }
}

void HookDescribeClass(ScriptingClassPtr scriptingClass, ScriptingClassDescription& out)
{
    FakeScriptingClass* fake = Fake(scriptingClass);
    out.nameSpace = fake->nameSpace;
    out.name = fake->name;
    out.isInterface = fake->isInterface;
    out.isGeneric = fake->isGeneric;
}

void HookRequiredComponents(ScriptingClassPtr scriptingClass, std::vector<ScriptingClassPtr>& out)
{
    // Appends to the list without clearing it, and takes only the requirements declared on this
    // class. Those of its bases are not followed.
    for (FakeScriptingClass* required : Fake(scriptingClass)->requiredComponents)
        out.push_back(ToScriptingClass(required));
}

Object* HookScriptForClass(ScriptingClassPtr scriptingClass)
{
    return FakeScripting::Get().FindScriptForClass(Fake(scriptingClass));
}

Object* HookScriptForClassName(const char* name)
{
    return FakeScripting::Get().FindScriptForClassName(name);
}

ScriptingClassPtr HookNativeClass(int classID)
{
    return ToScriptingClass(FakeScripting::Get().FindNativeClass(classID));
}

// Walks up the base chain starting with the class itself, so a class counts as its own subclass.
// BoxCollider reaches Component through Collider. A null handle on either side gives false.
bool HookIsSubclassOf(ScriptingClassPtr derived, ScriptingClassPtr base)
{
    for (FakeScriptingClass* current = Fake(derived); current != nullptr; current = current->base)
    {
        if (current == Fake(base))
            return true;
    }
    return false;
}

// The component must be a MonoBehaviour double, as the cast is unchecked. The script is stored and
// the call noted before the callback runs, so a callback already sees the new script. A null
// script is noted as "null".
void HookSetScript(Component& component, Object* script)
{
    FakeScripting& scripting = FakeScripting::Get();
    static_cast<TestMonoBehaviour&>(component).script = PPtr<Object>(script);
    scripting.setScriptCalls.push_back(script ? script->GetName() : "null");
    if (scripting.onSetScript)
        scripting.onSetScript(component);
}

bool HookDestructionCallbacksRan(Component& component)
{
    return static_cast<TestMonoBehaviour&>(component).destructionCallbacksRan;
}

// A script the fake does not know still counts as described (with defaults).
class FakeScriptingHost : public NullScriptingHost
{
public:
    Object* GetScript(Component& component) override { return HookGetScript(component); }
    bool DescribeScript(Object& script, ScriptDescription& out) override
    {
        HookDescribeScript(script, out);
        return true;
    }
    void DescribeClass(ScriptingClassPtr scriptingClass, ScriptingClassDescription& out) override
    {
        HookDescribeClass(scriptingClass, out);
    }
    void GetRequiredComponentClasses(ScriptingClassPtr scriptingClass, std::vector<ScriptingClassPtr>& out) override
    {
        HookRequiredComponents(scriptingClass, out);
    }
    Object* GetScriptForClass(ScriptingClassPtr scriptingClass) override { return HookScriptForClass(scriptingClass); }
    Object* GetScriptForClassName(const char* name) override { return HookScriptForClassName(name); }
    ScriptingClassPtr GetNativeClassScriptingClass(int classID) override { return HookNativeClass(classID); }
    bool IsSubclassOf(ScriptingClassPtr derived, ScriptingClassPtr base) override
    {
        return HookIsSubclassOf(derived, base);
    }
    void SetScript(Component& component, Object* script) override { HookSetScript(component, script); }
    bool HaveDestructionCallbacksRun(Component& component) override { return HookDestructionCallbacksRan(component); }
};

// The host holds no data of its own. Its answers come from the FakeScripting singleton or from the
// component, so it can stay installed while tests reset the fake.
FakeScriptingHost gFakeScriptingHost;
}

FakeScripting& FakeScripting::Get()
{
    static FakeScripting scripting;
    return scripting;
}

// Builds the scripting side of the native classes, bases before derived ones because each
// definition takes a pointer to its base. Native classes without an entry here have no scripting
// class, and FindNativeClass returns null for them.
FakeScripting::FakeScripting()
{
    FakeScriptingClass& component = DefineClass("OvanaEngine", "Component", nullptr);
    FakeScriptingClass& behaviour = DefineClass("OvanaEngine", "Behaviour", &component);
    m_NativeClasses[Component::kClassID] = &component;
    m_NativeClasses[kBehaviourID] = &behaviour;
    m_NativeClasses[kTransformID] = &DefineClass("OvanaEngine", "Transform", &component);
    m_NativeClasses[kRigidbodyID] = &DefineClass("OvanaEngine", "Rigidbody", &component);
    FakeScriptingClass& collider = DefineClass("OvanaEngine", "Collider", &component);
    m_NativeClasses[kColliderID] = &collider;
    m_NativeClasses[kBoxColliderID] = &DefineClass("OvanaEngine", "BoxCollider", &collider);
    m_NativeClasses[kMonoBehaviourID] = &DefineClass("OvanaEngine", "MonoBehaviour", &behaviour);
    // Remembers how many definitions are permanent. Reset cuts the list back to this length, so
    // native classes must be defined before this line.
    m_NativeClassCount = m_Classes.size();
}

FakeScriptingClass& FakeScripting::DefineClass(const std::string& nameSpace, const std::string& name,
                                               FakeScriptingClass* base)
{
    // Each class is allocated separately, so references and base pointers stay valid when the list
    // grows.
    m_Classes.push_back(std::make_unique<FakeScriptingClass>());
    FakeScriptingClass& defined = *m_Classes.back();
    defined.nameSpace = nameSpace;
    defined.name = name;
    defined.base = base;
    return defined;
}

// Creates a real MonoScript object and keeps the fake's knowledge about it in a record under its
// instance ID. A null class gives a script named "Orphan" that describes no class.
Object& FakeScripting::MakeScript(FakeScriptingClass* scriptClass, int classState, bool isEditorScript)
{
    Object& script = *CreateObjectFromClassID(kMonoScriptID, 0, kMemBaseObject, kCreateAndRegister);
    script.SetName(scriptClass ? scriptClass->name.c_str() : "Orphan");
    m_Scripts[script.GetInstanceID()] = FakeScriptRecord{classState, isEditorScript, scriptClass};
    return script;
}

// Drops the classes and records a test added and keeps the native ones. Pointers to a test's own
// classes dangle afterwards. The script objects themselves are not destroyed here; they merely
// become unknown to the fake.
void FakeScripting::Reset()
{
    m_Classes.resize(m_NativeClassCount);
    m_Scripts.clear();
    setScriptCalls.clear();
    onSetScript = nullptr;
}

const FakeScriptRecord* FakeScripting::FindScript(Object& script) const
{
    std::map<int32_t, FakeScriptRecord>::const_iterator found = m_Scripts.find(script.GetInstanceID());
    return found != m_Scripts.end() ? &found->second : nullptr;
}

Object* FakeScripting::FindScriptForClass(FakeScriptingClass* scriptClass) const
{
    // The map is ordered by instance ID, so if several scripts share a class, the one with the
    // lowest ID is returned.
    for (const auto& entry : m_Scripts)
    {
        if (entry.second.scriptClass == scriptClass)
            return Object::IDToPointer(entry.first);
    }
    return nullptr;
}

Object* FakeScripting::FindScriptForClassName(const char* name) const
{
    for (const auto& entry : m_Scripts)
    {
        // Compares the name without its namespace, so equal names in different namespaces are not
        // told apart. Scripts without a class are skipped.
        if (entry.second.scriptClass != nullptr && entry.second.scriptClass->name == name)
            return Object::IDToPointer(entry.first);
    }
    return nullptr;
}

FakeScriptingClass* FakeScripting::FindNativeClass(int classID) const
{
    std::map<int, FakeScriptingClass*>::const_iterator found = m_NativeClasses.find(classID);
    return found != m_NativeClasses.end() ? found->second : nullptr;
}

// ---- Start-up ---------------------------------------------------------------------------------------
std::function<void(Component&)>& OnTestMessageReceived()
{
    static std::function<void(Component&)> received;
    return received;
}

namespace
{
void OnTestMessage(Object* receiver, int, MessageData&)
{
    // The cast relies on the callback being registered for a component class, as it is for
    // MeshFilter below. The event is recorded before the test's callback runs, so it is in the log
    // even if that callback destroys the component.
    Component& component = *static_cast<Component*>(receiver);
    RecordComponentEvent("message", component, 0);
    if (OnTestMessageReceived())
        OnTestMessageReceived()(component);
}
}

// Sets up the object model once per process; later calls return at once, so each test may call it
// without registering the classes twice.
void StartComponentTestObjectModel()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    // Registration comes first because the later steps work on registered classes. The doubles
    // join the input, game code and Transform entries in one table before everything is
    // initialized together.
    ClassEntryTable()
        .Add(kInputEntries, kInputEntryCount)
        .Add(kGameCodeEntries, kGameCodeEntryCount)
        .Add(&RegisterClass_Transform)
        .Add(ClassDoubleEntries<kDoubles, sizeof(kDoubles) / sizeof(kDoubles[0]), &RegisterRealBase>())
        .RegisterAndInitialize();
    CallClassInitializeFunctions();
    // The callback is registered before the handler table is built, so that the table can take it
    // in.
    RegisterMessageCallback(kMeshFilterID, kOnApplicationQuit, &OnTestMessage, kNoMessageParameter);
    BuildMessageHandlerTable();
    SetScriptingHost(&gFakeScriptingHost);
}
