#pragma once
// Stand-ins, under their real class IDs and names, for the component and asset
// classes that the component rules and instantiation meet but whose owners
// are not built here; a fake of the scripting host's script services; and the
// start-up of the object model with them (shared by the tests and the
// benchmarks).
//
// Sections: class IDs; recorded events; doubles; fake scripting; start-up.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/ScriptComponentHooks.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

// ---- Class IDs ---------------------------------------------------------------------------
enum ComponentTestClassID : int
{
    kTransformID = kTransformClassID,
    kBehaviourID = kBehaviourClassID,
    kCameraID = kCameraClassID,
    kMaterialID = kMaterialClassID,
    kMeshRendererID = kMeshRendererClassID,
    kRendererID = kRendererClassID,
    kMeshFilterID = kMeshFilterClassID,
    kMeshID = kMeshClassID,
    kTextAssetID = kTextAssetClassID,
    kRigidbodyID = kRigidbodyClassID,
    kColliderID = kColliderClassID,
    kMeshColliderID = kMeshColliderClassID,
    kBoxColliderID = kBoxColliderClassID,
    kAudioListenerID = kAudioListenerClassID,
    kAudioSourceID = kAudioSourceClassID,
    kGUILayerID = kGUILayerClassID,
    kLightID = kLightClassID,
    kMonoBehaviourID = kMonoBehaviourClassID,
    kMonoScriptID = kMonoScriptClassID,
    kFlareLayerID = kFlareLayerClassID,
    kSphereColliderID = kSphereColliderClassID,
    kCapsuleColliderID = kCapsuleColliderClassID,
    kSkinnedMeshRendererID = kSkinnedMeshRendererClassID,
    kAssetBundleID = kAssetBundleClassID,
    kAudioBehaviourID = kAudioBehaviourClassID,
    kParticleSystemID = kParticleSystemClassID,
    kParticleSystemRendererID = kParticleSystemRendererClassID,
    kLODGroupID = kLODGroupClassID,
    // A filter class this player does not have, registered only here under a
    // free ID: the one row whose required class is abstract.
    kAudioLowPassFilterID = kFirstTestClassID + 12,
};

// ---- Recorded events ----------------------------------------------------------------------
// "what game-object-name class-name value", in order.
std::vector<std::string>& TestEvents();
// The events that begin with prefix.
std::vector<std::string> TestEventsStartingWith(const std::string& prefix);

// ---- Doubles ----------------------------------------------------------------------------------
// A behaviour that takes part in no update list.
class TestBehaviourBase : public Behaviour
{
public:
    TestBehaviourBase(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    void AddToManager() override {}
    void RemoveFromManager() override {}
};

void RecordComponentEvent(const char* what, Component& component, int value);
// Runs after every double's own awake, clones included (their own hooks are not copied).
std::function<void(Component&)>& OnTestAwake();

// Records its awake, deactivation, will-destroy and destruction; carries a
// number and a reference that the copies and remaps move.
template <int ID, class Base>
class TestComponent : public Base
{
public:
    TestComponent(MemoryLabel label, ObjectCreationMode mode) : Base(label, mode) {}
    ~TestComponent() override { RecordComponentEvent("destroyed", *this, 0); }
    int GetClassIDVirtual() const override { return ID; }

    void FinishLoad(int mode) override
    {
        Base::FinishLoad(mode);
        if (Transform* transform = this->GetGameObjectPtr() ? GetTransform(*this->GetGameObjectPtr()) : nullptr)
            positionAtAwake = transform->GetPosition();
        RecordComponentEvent("awake", *this, mode);
        if (onAwake)
            onAwake(*this);
        else if (OnTestAwake())
            OnTestAwake()(*this);
    }
    void Deactivate(int operation) override
    {
        Base::Deactivate(operation);
        RecordComponentEvent("deactivate", *this, operation);
        if (onDeactivate)
            onDeactivate(*this);
    }
    void WillDestroyComponent() override
    {
        RecordComponentEvent("willDestroy", *this, 0);
        if (onWillDestroy)
            onWillDestroy(*this);
    }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Base::Transfer(transfer);
        transfer.Transfer("m_Value", value);
        transfer.Transfer("m_Reference", reference);
    }
    void VirtualRedirectTransfer(StreamWriteTransfer& transfer) override { Transfer(transfer); }
    void VirtualRedirectTransfer(StreamReadTransfer& transfer) override { Transfer(transfer); }
    void VirtualRedirectTransfer(ReferenceRemapTransfer& transfer) override { Transfer(transfer); }
    void VirtualRedirectTransfer(TypeTreeTransfer& transfer) override { Transfer(transfer); }

    int32_t value = 0;
    PPtr<Object> reference;
    Vector3f positionAtAwake{-1.0f, -1.0f, -1.0f};
    std::function<void(Component&)> onAwake;
    std::function<void(Component&)> onDeactivate;
    std::function<void(Component&)> onWillDestroy;
};

using TestPlainComponent = TestComponent<kMeshFilterID, Component>;
using TestCamera = TestComponent<kCameraID, TestBehaviourBase>;

// A component with no fields of its own: its copy is zero bytes long.
class TestFieldlessComponent : public Component
{
public:
    TestFieldlessComponent(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassIDVirtual() const override { return kLODGroupID; }
};

// The script component: its script is a MonoScript double.
class TestMonoBehaviour : public TestComponent<kMonoBehaviourID, TestBehaviourBase>
{
public:
    using Base = TestComponent<kMonoBehaviourID, TestBehaviourBase>;
    TestMonoBehaviour(MemoryLabel label, ObjectCreationMode mode) : Base(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Base::Transfer(transfer);
        transfer.Transfer("m_Script", script);
    }
    void VirtualRedirectTransfer(StreamWriteTransfer& transfer) override { Transfer(transfer); }
    void VirtualRedirectTransfer(StreamReadTransfer& transfer) override { Transfer(transfer); }
    void VirtualRedirectTransfer(ReferenceRemapTransfer& transfer) override { Transfer(transfer); }
    void VirtualRedirectTransfer(TypeTreeTransfer& transfer) override { Transfer(transfer); }

    PPtr<Object> script;
    bool destructionCallbacksRan = false;
};

// Assets (materials, meshes, scripts, asset bundles): a name and a number.
template <int ID>
class TestAsset : public NamedObject
{
public:
    TestAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    int GetClassIDVirtual() const override { return ID; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        NamedObject::Transfer(transfer);
        transfer.Transfer("m_Value", value);
    }
    void VirtualRedirectTransfer(StreamWriteTransfer& transfer) override { Transfer(transfer); }
    void VirtualRedirectTransfer(StreamReadTransfer& transfer) override { Transfer(transfer); }
    void VirtualRedirectTransfer(ReferenceRemapTransfer& transfer) override { Transfer(transfer); }
    void VirtualRedirectTransfer(TypeTreeTransfer& transfer) override { Transfer(transfer); }

    int32_t value = 0;
};

using TestMaterial = TestAsset<kMaterialID>;

// ---- Fake scripting -----------------------------------------------------------------------------
struct FakeScriptingClass
{
    std::string nameSpace;
    std::string name;
    FakeScriptingClass* base = nullptr;
    bool isInterface = false;
    bool isGeneric = false;
    std::vector<FakeScriptingClass*> requiredComponents;
};

inline ScriptingClassPtr ToScriptingClass(FakeScriptingClass* fake)
{
    return reinterpret_cast<ScriptingClassPtr>(fake);
}

struct FakeScriptRecord
{
    int classState = kScriptClassValid;
    bool isEditorScript = false;
    FakeScriptingClass* scriptClass = nullptr;
};

// The script services of the scripting host, over classes and scripts a test
// defines. Native classes have managed classes in "OvanaEngine" (Component,
// Rigidbody, Collider, BoxCollider, Transform, Behaviour, MonoBehaviour).
class FakeScripting
{
public:
    static FakeScripting& Get();

    FakeScriptingClass& DefineClass(const std::string& nameSpace, const std::string& name, FakeScriptingClass* base);
    FakeScriptingClass& NativeClass(int classID) { return *m_NativeClasses.at(classID); }
    // A MonoScript named after its class.
    Object& MakeScript(FakeScriptingClass* scriptClass, int classState = kScriptClassValid,
                       bool isEditorScript = false);
    // Forgets the test's classes and scripts (the script objects go with the test's objects).
    void Reset();

    // Script names given to components through the set-script service, in order.
    std::vector<std::string> setScriptCalls;
    // Runs inside the set-script service.
    std::function<void(Component&)> onSetScript;

    const FakeScriptRecord* FindScript(Object& script) const;
    Object* FindScriptForClass(FakeScriptingClass* scriptClass) const;
    Object* FindScriptForClassName(const char* name) const;
    FakeScriptingClass* FindNativeClass(int classID) const;

private:
    FakeScripting();

    std::vector<std::unique_ptr<FakeScriptingClass>> m_Classes;
    std::map<int, FakeScriptingClass*> m_NativeClasses;
    size_t m_NativeClassCount;
    std::map<int32_t, FakeScriptRecord> m_Scripts;
};

// ---- Start-up -------------------------------------------------------------------------------------
// MeshFilter doubles handle "OnApplicationQuit": the event "message ..." is
// recorded, then this runs when set.
std::function<void(Component&)>& OnTestMessageReceived();

// Once per process: base classes, time, behaviours, Transform and the doubles;
// the fake scripting hooks installed.
void StartComponentTestObjectModel();
