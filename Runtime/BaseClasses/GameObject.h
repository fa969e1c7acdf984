#pragma once
// GameObject (a named container of components) and Component (the base of
// everything attached to one): the component list, its queries, activation in
// the hierarchy, the active game-object lists, and message delivery to the
// components.
//
// Sections: GameObject; Component; component queries and messages; hierarchy
// hooks; active game-object lists; transfers.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Utilities/LinkedList.h"

class Component;
class LoadedObjectQueue;

// ---- GameObject -------------------------------------------------------------------------
class GameObject : public EditorExtension
{
    DECLARE_OBJECT_CLASS(GameObject, kGameObjectClassID, EditorExtension)
public:
    // The class ID is cached so that searches and dispatch need neither a
    // virtual call nor a resolved pointer.
    struct ComponentPair
    {
        int32_t classID;
        DeferredObjectPtr<Component> component;

        static const char* GetTypeString() { return "pair"; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer("first", classID);
            transfer.Transfer("second", component);
        }
    };
    using Container = std::vector<ComponentPair, STLAllocator<ComponentPair, kMemBaseObject>>;

    enum : uint32_t { kLayerCount = 32 };
    enum : uint8_t { kActiveNotComputed = 255 };

    GameObject(MemoryLabel label, ObjectCreationMode mode);
    ~GameObject() override;

    // Component list.
    int GetComponentCount() const { return static_cast<int>(m_Component.size()); }
    Component& GetComponentAtIndex(int index) const;
    Component* GetComponentPtrAtIndex(int index) const;
    int GetComponentClassIDAtIndex(int index) const { return m_Component[index].classID; }
    int GetComponentIndex(const Component* component) const;
    int CountDerivedComponents(int classID) const;
    Container& GetComponentContainerInternal() { return m_Component; }
    const Container& GetComponentContainerInternal() const { return m_Component; }
    void AddComponentInternal(Component* component);
    void RemoveComponentAtIndex(int index);

    // Active in the hierarchy: the own flag is set, the object does not belong
    // to a file and every ancestor is active. Cached until the next activation
    // pass visits the object.
    bool IsActive() const;
    bool IsSelfActive() const { return m_IsActive; }
    // Sets the own flag without a pass (loading, tests of the pass itself).
    void SetSelfActiveInternal(bool active) { m_IsActive = active; }
    bool IsActivating() const { return m_IsActivating; }
    bool HasComputedActiveState() const { return m_IsActiveCached != kActiveNotComputed; }

    void Activate();
    void Deactivate(int operation);
    void SetActiveRecursively(bool state);
    // A pass when the active state was ever computed (the parent changed).
    void RefreshActivation();
    // The activation pass: children first, components to awaken collected in
    // one queue and awoken after the walk.
    void ActivateAwakeRecursively(int operation);

    uint32_t GetLayer() const { return m_Layer; }
    void SetLayer(uint32_t layer);
    uint16_t GetTag() const { return m_Tag; }
    void SetTag(uint32_t tag);
    const char* GetName() const override { return m_Name.c_str(); }
    void SetName(const char* name) override;
    void SetHideFlags(int flags) override;
    void Reset() override;
    void FinishLoad(int mode) override;
    void CheckConsistency() override;

    void WillDestroyGameObject();
    bool IsDestroying() const { return m_IsDestroying; }

    bool IsStatic() const { return false; }
    void SetIsStatic(bool) {}
    bool IsStaticBatchable() const { return false; }

    // Messages.
    uint32_t GetSupportedMessages() const { return m_SupportedMessages; }
    void UpdateSupportedMessages();
    void RecalculateSupportedMessages();
    void SendMessageAny(const MessageIdentifier& message, MessageData& data);
    bool WillHandleMessage(const MessageIdentifier& message);

    ListNode<GameObject>& GetActiveListNode() { return m_ActiveListNode; }

    DECLARE_OBJECT_SERIALIZE()

private:
    void ActivateAwakeRecursivelyInternal(int operation, LoadedObjectQueue& queue);
    void SetSelfActiveRecursively(bool state);
    // Into the tagged or untagged list while active in the hierarchy, else out.
    void RelinkActiveList();
    // The component of entry index, loaded when it is not yet.
    Component* ResolveComponentAt(size_t index);

    Container m_Component;
    uint32_t m_Layer;
    uint16_t m_Tag;
    bool m_IsActive;
    mutable uint8_t m_IsActiveCached;
    bool m_IsDestroying;
    bool m_IsActivating;
    uint32_t m_SupportedMessages;
    std::string m_Name;
    ListNode<GameObject> m_ActiveListNode;
};

// ---- Component -----------------------------------------------------------------------------
class Component : public EditorExtension
{
    DECLARE_OBJECT_CLASS(Component, kComponentClassID, EditorExtension)
public:
    // Operations passed to Deactivate.
    enum DeactivateOperation
    {
        kNormalDeactivate = 0,
        kWillDestroySingleComponentDeactivate = 2,
        kWillDestroyGameObjectDeactivate = 3,
    };

    Component(MemoryLabel label, ObjectCreationMode mode);
    // Posts "OnDestroyedComponent" to the component's observers.
    ~Component() override;

    GameObject* GetGameObjectPtr() const { return m_GameObject.Get(); }
    GameObject& GetGameObject() const { return *m_GameObject.Get(); }
    int32_t GetGameObjectInstanceID() const { return m_GameObject.GetInstanceID(); }
    void SetGameObjectInternal(GameObject* gameObject) { m_GameObject.SetObject(gameObject); }
    DeferredObjectPtr<GameObject>& GetGameObjectReferenceInternal() { return m_GameObject; }

    const char* GetName() const override;
    void SetName(const char* name) override;
    void CheckConsistency() override;

    virtual uint32_t GetSupportedMessages() { return 0; }
    virtual void SupportedMessagesDidChange(uint32_t) {}
    virtual void WillDestroyComponent() {}
    virtual void Deactivate(int) {}

    // Sends to every component of this component's game object; nothing
    // when it has none.
    void SendMessageAny(const MessageIdentifier& message, MessageData& data);

    DECLARE_OBJECT_SERIALIZE()

private:
    DeferredObjectPtr<GameObject> m_GameObject;
};

inline Component* GameObject::GetComponentPtrAtIndex(int index) const
{
    return m_Component[index].component.Get();
}

// ---- Component queries and messages ----------------------------------------------------------
// The first entry, in list order, whose class derives from classID.
Component* FindComponentOfClass(const GameObject& gameObject, int classID);
Component* FindComponentOfExactClass(const GameObject& gameObject, int classID);

template <class T>
T* FindComponent(const GameObject& gameObject)
{
    return static_cast<T*>(FindComponentOfClass(gameObject, T::kClassID));
}

void SendComponentMessage(GameObject& gameObject, const MessageIdentifier& message, MessageData& data);

// ---- The hierarchy ------------------------------------------------------------------------
// The transform hierarchy lives above this layer; it installs these so that
// activation can reach parents and children. Without them every game object
// is a root with no children.
class GameObjectHierarchy
{
public:
    virtual ~GameObjectHierarchy() = default;
    virtual GameObject* GetParent(const GameObject& gameObject) = 0;
    virtual int GetChildCount(const GameObject& gameObject) = 0;
    // index below GetChildCount.
    virtual GameObject* GetChild(const GameObject& gameObject, int index) = 0;
};

class NullGameObjectHierarchy : public GameObjectHierarchy
{
public:
    GameObject* GetParent(const GameObject&) override { return nullptr; }
    int GetChildCount(const GameObject&) override { return 0; }
    GameObject* GetChild(const GameObject&, int) override { return nullptr; }
};

// The caller keeps ownership; null puts the NullGameObjectHierarchy back.
void SetGameObjectHierarchy(GameObjectHierarchy* hierarchy);
bool IsGameObjectHierarchyInstalled();

// ---- Active game-object lists ------------------------------------------------------------------
// Every game object that is active in the hierarchy and awake is in exactly one
// of these, newest first; the find-by-name and find-by-tag functions walk them.
List<GameObject>& GetActiveTaggedGameObjects();
List<GameObject>& GetActiveUntaggedGameObjects();

DECLARE_CLASS_ENTRY(GameObject)
DECLARE_CLASS_ENTRY(Component)

// ---- Transfers ------------------------------------------------------------------------------------
// Transfer flag of a copy of one object into another: the links between a game
// object and its components are left alone.
enum : int { kTransferSkipsGameObjectComponentLinks = 0x4000 };

template <class TransferFunction>
void GameObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    if ((transfer.GetFlags() & kTransferSkipsGameObjectComponentLinks) == 0)
        transfer.Transfer("m_Component", m_Component, 0x10041);
    transfer.Transfer("m_Layer", m_Layer);
    transfer.Transfer("m_Name", m_Name);
    transfer.Align();
    transfer.Transfer("m_Tag", m_Tag);
    transfer.Transfer("m_IsActive", m_IsActive);
    if (transfer.IsReading())
        m_IsActiveCached = kActiveNotComputed;
}

template <class TransferFunction>
void Component::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if ((transfer.GetFlags() & kTransferSkipsGameObjectComponentLinks) == 0)
        transfer.Transfer("m_GameObject", m_GameObject, 0x10041);
}
