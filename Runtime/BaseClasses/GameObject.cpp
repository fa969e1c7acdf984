// Sections: hierarchy hooks and active lists; GameObject; activation;
// consistency after loading; component list; layer, tag, name; supported
// messages; Component; queries and messages.
#include "Runtime/BaseClasses/GameObject.h"

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NotificationManager.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"
#include "Runtime/Utilities/ServiceSlot.h"

IMPLEMENT_OBJECT_CLASS(GameObject, kConcreteClass)
IMPLEMENT_OBJECT_CLASS(Component, kConcreteClass)

// ---- Hierarchy hooks and active lists ---------------------------------------------------
namespace
{
enum : int
{
    // Awake mode of components woken by activation.
    kActivationAwakeMode = 8,
};

// Falls back to the null hierarchy when none is installed, so callers here use Get() without a
// null check.
ServiceSlot<GameObjectHierarchy, NullGameObjectHierarchy> gHierarchy;

GameObject* HierarchyParent(const GameObject& gameObject)
{
    return gHierarchy.Get().GetParent(gameObject);
}

int HierarchyChildCount(const GameObject& gameObject)
{
    return gHierarchy.Get().GetChildCount(gameObject);
}
}

void SetGameObjectHierarchy(GameObjectHierarchy* hierarchy) { gHierarchy.Set(hierarchy); }
bool IsGameObjectHierarchyInstalled() { return gHierarchy.IsInstalled(); }

List<GameObject>& GetActiveTaggedGameObjects()
{
    // A function-local static is built on first use, so it exists before a game object links into
    // it.
    static List<GameObject> list;
    return list;
}

List<GameObject>& GetActiveUntaggedGameObjects()
{
    static List<GameObject> list;
    return list;
}

// ---- GameObject ---------------------------------------------------------------------------
GameObject::GameObject(MemoryLabel label, ObjectCreationMode mode)
    : EditorExtension(label, mode), m_Layer(0), m_Tag(0), m_IsActive(false),
      m_IsActiveCached(kActiveNotComputed), m_IsDestroying(false), m_IsActivating(false),
      m_SupportedMessages(0), m_ActiveListNode(this)
{
}

// The list node leaves its list by itself.
GameObject::~GameObject() {}

void GameObject::Reset()
{
    Super::Reset();
    m_Layer = 0;
    m_Tag = 0;
}

// Loading writes the fields directly, bypassing the setters that keep the message mask and list
// membership current, so both are rebuilt here.
void GameObject::FinishLoad(int)
{
    UpdateSupportedMessages();
    RelinkActiveList();
}

// Tag 0 picks the untagged list and other tags the tagged one. Call it again after the tag or the
// active state changes, since the node stays where it was last linked.
void GameObject::RelinkActiveList()
{
    if (IsActive())
    {
        List<GameObject>& list = m_Tag != 0 ? GetActiveTaggedGameObjects() : GetActiveUntaggedGameObjects();
        list.push_front(m_ActiveListNode);
    }
    else
    {
        m_ActiveListNode.RemoveFromList();
    }
}

// ---- Activation ------------------------------------------------------------------------------
bool GameObject::IsActive() const
{
    // The cache has three values: 255 for not computed, 0 for inactive and 1 for active.
    if (m_IsActiveCached != kActiveNotComputed)
        return m_IsActiveCached != 0;
    const bool own = m_IsActive && !IsPersistent();
    // Stored before the parent is looked up, so a call that comes back to this object meanwhile
    // gets an answer instead of recursing.
    m_IsActiveCached = own ? 1 : 0;
    // Asking the parent fills its cache too, on up the chain. With the own flag on under an
    // inactive parent, own is true and parent->IsActive() is false, so 0 is stored. With own false
    // the parent isn't asked for its state.
    if (GameObject* parent = HierarchyParent(*this))
        m_IsActiveCached = (own && parent->IsActive()) ? 1 : 0;
    return m_IsActiveCached != 0;
}

void GameObject::Activate()
{
    if (IsActive())
        return;
    // Under an inactive parent the pass recomputes 0 from a cached 0 and wakes nothing here. The
    // flag then takes effect once the parent becomes active and the pass reaches this object.
    m_IsActive = true;
    ActivateAwakeRecursively(Component::kNormalDeactivate);
}

void GameObject::Deactivate(int operation)
{
    if (!IsActive())
    {
        // The effective state is already off, so clearing the own flag changes nothing that a pass
        // would have to pass on.
        m_IsActive = false;
        return;
    }
    m_IsActive = false;
    ActivateAwakeRecursively(operation);
}

// Writes the own flags only and leaves the cached states as they were. The pass that
// SetActiveRecursively runs next compares those old states with the new ones to find what changed.
void GameObject::SetSelfActiveRecursively(bool state)
{
    for (int i = 0; i < HierarchyChildCount(*this); ++i)
    {
        if (GameObject* child = gHierarchy.Get().GetChild(*this, i))
            child->SetSelfActiveRecursively(state);
    }
    m_IsActive = state;
}

void GameObject::SetActiveRecursively(bool state)
{
    SetSelfActiveRecursively(state);
    ActivateAwakeRecursively(Component::kNormalDeactivate);
}

void GameObject::RefreshActivation()
{
    // If the state was never computed, the next IsActive call reads the new parent anyway, so
    // nothing is stale.
    if (m_IsActiveCached != kActiveNotComputed)
        ActivateAwakeRecursively(Component::kNormalDeactivate);
}

void GameObject::ActivateAwakeRecursively(int operation)
{
    // Components to wake wait in this queue until the walk has given the subtree its new states,
    // so a waking component doesn't see a half-switched hierarchy. Deactivate calls, by contrast,
    // run during the walk.
    LoadedObjectQueue queue;
    ActivateAwakeRecursivelyInternal(operation, queue);
    // Every guard is clear again, so activation requests made while awaking run
    // as passes of their own.
    queue.AwakeAllForActivation(kActivationAwakeMode);
}

// Recomputes this object's state, walks the children, then queues or deactivates its own
// components if the state changed. The recomputation must come before the children, because a
// child's IsActive reads this object's cache: when the parent goes from 1 to 0, a child whose own
// flag is still on gets 0 only because the parent already holds 0.
void GameObject::ActivateAwakeRecursivelyInternal(int operation, LoadedObjectQueue& queue)
{
    // The guard is held until after the relink. A component whose Deactivate switches this same
    // object gets the error instead of a nested walk over the list.
    if (m_IsActivating)
    {
        ErrorStringObject("GameObject is already being activated or deactivated.", GetInstanceID());
        return;
    }
    m_IsActivating = true;

    // A state that was never computed counts as changed, so the first pass handles the components
    // whatever the result is.
    bool changed = true;
    if (m_IsActiveCached != kActiveNotComputed)
    {
        // Saved before the cache is cleared, since IsActive returns a cached value as long as
        // there is one. Example: the cache holds 1 and the own flag is now off, so old is true,
        // the new state is false and changed becomes true.
        const bool old = m_IsActiveCached != 0;
        m_IsActiveCached = kActiveNotComputed;
        changed = IsActive() != old;
    }
    else
    {
        // Called only to fill the cache, which the children are about to read.
        IsActive();
    }

    // Children before this object's own components, so deactivation reaches
    // the leaves first.
    for (int i = 0; i < HierarchyChildCount(*this); ++i)
    {
        // Children are visited even when this object's state didn't change, because their own
        // flags may have.
        if (GameObject* child = gHierarchy.Get().GetChild(*this, i))
            child->ActivateAwakeRecursivelyInternal(operation, queue);
    }

    if (changed)
    {
        // Read once, so the whole list gets the same treatment even if a Deactivate call alters
        // the state.
        const bool active = IsActive();
        // Re-read the size each time: a deactivated component may change the list.
        for (size_t i = 0; i < m_Component.size(); ++i)
        {
            Component* component = m_Component[i].component.Get();
            if (component == nullptr)
                continue;
            if (active)
            {
                // Set before queuing, so that the component can reach its game object when it
                // wakes.
                component->SetGameObjectInternal(this);
                queue.Add(*component);
            }
            else
            {
                component->Deactivate(operation);
            }
        }
        RelinkActiveList();
    }
    m_IsActivating = false;
}

// ---- Consistency after loading ---------------------------------------------------------------
namespace
{
// The component a loaded game object lacks, made as adding one by class does.
void ProduceMissingComponent(GameObject& gameObject, int classID)
{
    Object* object = CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateAndRegister);
    Component* component = DynamicCast<Component>(object);
    if (component == nullptr)
    {
        // An object that isn't a Component can't go into the list, so it is destroyed instead of
        // being left registered.
        DestroyEngineObject(object);
        return;
    }
    component->Reset();
    gameObject.AddComponentInternal(component);
    // The first Reset gave the fields their values before AddComponentInternal called FinishLoad;
    // this one runs with the game object linked.
    component->Reset();
    component->ResetWithContext();
    component->FinishLoad(4);
}

// A damaged file can list a component under a class it is not: the list must
// name the component's own class, or messages and queries would treat it as
// that other class.
int ListedClassIDOf(const Component& component, int listedClassID, int32_t gameObjectID)
{
    // Only reports the mismatch. The caller must store the returned ID in the entry for the
    // correction to take hold.
    const int classID = component.GetClassIDVirtual();
    if (classID != listedClassID)
    {
        ErrorStringObject(Format("Component %s is listed as %s on its game object. Fixing!",
                                 component.GetClassName().c_str(), ClassIDToString(listedClassID).c_str()),
                          gameObjectID);
    }
    return classID;
}
}

Component* GameObject::ResolveComponentAt(size_t index)
{
    // Through a copy: loading the component can add another to this list (a
    // damaged file's component that names this game object without being
    // listed here), which moves the list's storage under the entry.
    DeferredObjectPtr<Component> entry = m_Component[index].component;
    Component* component = entry.Get();
    // Written back by index, which still names the same entry after another component is appended
    // at the end.
    m_Component[index].component = entry;
    return component;
}

// Repairs the list in passes: entries that can't be loaded are dropped, the rest are loaded, each
// one's class and back reference are checked, and a transform is added if none remains. Loading
// has its own pass because it can append components, which the checking pass then covers as well.
void GameObject::CheckConsistency()
{
    Super::CheckConsistency();
    for (size_t i = 0; i < m_Component.size();)
    {
        const int32_t instanceID = m_Component[i].component.GetInstanceID();
        // Neither in memory nor available for loading. An object already in memory is kept even if
        // its ID isn't available.
        if (Object::IDToPointer(instanceID) == nullptr && !Object::IsInstanceIDAvailable(instanceID))
        {
            ErrorStringObject(Format("Component %s could not be loaded when loading game object. Cleaning up!",
                                     ClassIDToString(m_Component[i].classID).c_str()),
                              GetInstanceID());
            // The next entry moves into position i, so i isn't advanced.
            m_Component.erase(m_Component.begin() + i);
            continue;
        }
        ++i;
    }

    for (size_t i = 0; i < m_Component.size(); ++i)
        ResolveComponentAt(i);

    for (size_t i = 0; i < m_Component.size();)
    {
        // An entry can pass the first loop as available and still fail to load, which shows up as
        // null here.
        Component* component = ResolveComponentAt(i);
        if (component == nullptr)
        {
            ErrorStringObject("Failed to load component (" + ClassIDToString(m_Component[i].classID) + ")! Removing it!",
                              GetInstanceID());
            m_Component.erase(m_Component.begin() + i);
            continue;
        }
        // Must be corrected before the transform check below, which goes by the listed ID, as
        // message dispatch does.
        m_Component[i].classID = ListedClassIDOf(*component, m_Component[i].classID, GetInstanceID());
        // There are three cases: a component without an owner is adopted, one that names another
        // game object is dropped from this list, and one that names this object is kept.
        GameObject* owner = component->GetGameObjectPtr();
        if (owner == nullptr)
        {
            component->SetGameObjectInternal(this);
            ErrorStringObject("Component (" + component->GetClassName() + ") has a broken GameObject reference. Fixing!",
                              GetInstanceID());
        }
        else if (owner != this)
        {
            ErrorStringObject("Failed to load component (" + component->GetClassName() + ")! Removing it!",
                              GetInstanceID());
            component->SetHideFlags(13);
            m_Component.erase(m_Component.begin() + i);
            continue;
        }
        ++i;
    }

    bool hasTransform = false;
    for (const ComponentPair& entry : m_Component)
        hasTransform = hasTransform || entry.classID == kTransformClassID;
    if (!hasTransform)
    {
        ErrorStringObject("Transform component could not be found on game object. Adding one!", GetInstanceID());
        ProduceMissingComponent(*this, kTransformClassID);
    }
    // Runs after the removals and additions, so the mask matches the final list.
    UpdateSupportedMessages();
}

// ---- Component list -----------------------------------------------------------------------
Component& GameObject::GetComponentAtIndex(int index) const
{
    // The index must be below GetComponentCount() and the entry must resolve, since the result is
    // dereferenced directly.
    return *m_Component[index].component.Get();
}

// Compares resolved pointers, so the search may load components. Returns -1 when there is no
// match.
int GameObject::GetComponentIndex(const Component* component) const
{
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (m_Component[i].component.Get() == component)
            return static_cast<int>(i);
    }
    return -1;
}

int GameObject::CountDerivedComponents(int classID) const
{
    int count = 0;
    // Uses the listed class IDs alone, so counting loads no component.
    for (const ComponentPair& entry : m_Component)
        count += IsDerivedFromClassID(entry.classID, classID) ? 1 : 0;
    return count;
}

// The order matters: the entry and the back reference are in place before FinishLoad, so the
// component can reach its game object and siblings while waking. The added message follows, so its
// handlers meet a component that has finished loading.
void GameObject::AddComponentInternal(Component* component)
{
    m_Component.push_back(ComponentPair{component->GetClassIDVirtual(), DeferredObjectPtr<Component>(component)});
    component->SetHideFlags(GetHideFlags());
    component->SetGameObjectInternal(this);
    // Uses the same mode 8 as the activation pass. On an inactive object the mode is 0, and the
    // pass wakes the component when the object is activated.
    component->FinishLoad(IsActive() ? 8 : 0);

    MessageData data(component, Component::kClassID);
    SendComponentMessage(*this, kOnDidAddComponent, data);
    UpdateSupportedMessages();
}

void GameObject::RemoveComponentAtIndex(int index)
{
    if (index < 0 || index >= GetComponentCount())
        return;
    // Fetched before the erase, because the back reference is cleared afterwards. The component is
    // detached here, not destroyed.
    Component* component = m_Component[index].component.Get();
    m_Component.erase(m_Component.begin() + index);
    if (component)
        component->SetGameObjectInternal(nullptr);
    UpdateSupportedMessages();
}

void GameObject::WillDestroyGameObject()
{
    // Set before the calls below, so an UpdateSupportedMessages they trigger leaves the mask at 0
    // and notifies no component.
    m_IsDestroying = true;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (Component* component = m_Component[i].component.Get())
            component->WillDestroyComponent();
    }
}

// ---- Layer, tag, name ------------------------------------------------------------------------
void GameObject::SetLayer(uint32_t layer)
{
    // The parameter is unsigned, so this also rejects negative arguments: -1 arrives as
    // 4294967295. The old layer stays and no message is sent.
    if (layer >= kLayerCount)
    {
        ErrorStringObject("A game object can only be in one layer. The layer needs to be in the range [0...31]",
                          GetInstanceID());
        return;
    }
    m_Layer = layer;
    MessageData data;
    SendComponentMessage(*this, kOnLayersChanged, data);
}

void GameObject::SetTag(uint32_t tag)
{
    m_Tag = static_cast<uint16_t>(tag);
    // Going from tag 0 to 5 moves an active object from the untagged to the tagged list, before
    // handlers hear of the change.
    RelinkActiveList();
    MessageData data;
    SendComponentMessage(*this, kOnLayersChanged, data);
}

void GameObject::SetName(const char* name)
{
    // A std::string can't be assigned from a null pointer, so null becomes an empty name.
    m_Name = name ? name : "";
}

// Components carry their game object's flags; AddComponentInternal copies them to a new component
// in the same way.
void GameObject::SetHideFlags(int flags)
{
    Super::SetHideFlags(flags);
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (Component* component = m_Component[i].component.Get())
            component->SetHideFlags(flags);
    }
}

// ---- Supported messages ------------------------------------------------------------------------
void GameObject::RecalculateSupportedMessages()
{
    // The mask is the OR of the components' masks: 1 and 4 give 5. Components aren't notified from
    // here.
    m_SupportedMessages = 0;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (Component* component = m_Component[i].component.Get())
            m_SupportedMessages |= component->GetSupportedMessages();
    }
}

void GameObject::UpdateSupportedMessages()
{
    const uint32_t old = m_SupportedMessages;
    m_SupportedMessages = 0;
    if (m_IsDestroying)
        return;
    RecalculateSupportedMessages();
    // Components hear only of a changed mask. Adding one that supports 1 to an object whose mask
    // is 5 leaves 5, so it ends here.
    if (m_SupportedMessages == old)
        return;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (Component* component = m_Component[i].component.Get())
            component->SupportedMessagesDidChange(m_SupportedMessages);
    }
}

void GameObject::SendMessageAny(const MessageIdentifier& message, MessageData& data)
{
    SendComponentMessage(*this, message, data);
}

// Answers without sending anything. A specific handler is decided from the listed class alone; the
// component is resolved only for the catch-all case, where the answer depends on the object.
bool GameObject::WillHandleMessage(const MessageIdentifier& message)
{
    const MessageHandler& handler = GetMessageHandler();
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        const int classID = m_Component[i].classID;
        if (!handler.HasMessageCallback(classID, message.messageID))
            continue;
        const MessageForwarder& forwarder = handler.GetForwarder(classID);
        if (forwarder.GetHandler(message.messageID) != nullptr)
            return true;
        if (forwarder.catchAllHandler != nullptr && (message.options & MessageIdentifier::kSendToScripts) != 0 &&
            forwarder.canHandleCheck != nullptr)
        {
            MessageData empty;
            Component* component = m_Component[i].component.Get();
            // The check belongs to the listed class, so it must not be given an object of another
            // class.
            if (component != nullptr && component->GetClassIDVirtual() == classID &&
                forwarder.canHandleCheck(component, message.messageID, empty))
                return true;
        }
    }
    return false;
}

// ---- Component -------------------------------------------------------------------------------------
Component::Component(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}

Component::~Component()
{
    // Derived destructors have already run, so observers must not use the pointer as its former
    // derived class. Without a notification manager nothing is posted.
    if (NotificationManager* notifications = GetNotificationManager())
        PostNotification(*notifications, kOnDestroyedComponent, this);
}

// A component has no name of its own: it shows its game object's name, or its class name while
// detached.
const char* Component::GetName() const
{
    if (GameObject* gameObject = m_GameObject.Get())
        return gameObject->GetName();
    return GetClassName().c_str();
}

void Component::SetName(const char* name)
{
    // Renames the game object, and so its other components too; a detached component ignores the
    // call.
    if (GameObject* gameObject = m_GameObject.Get())
        gameObject->SetName(name);
}

// Checks the link from the component's side: it names a game object, and that object's list must
// contain it under the right class.
void Component::CheckConsistency()
{
    Super::CheckConsistency();
    GameObject* gameObject = m_GameObject.Get();
    if (gameObject == nullptr)
        return;
    const int index = gameObject->GetComponentIndex(this);
    if (index >= 0)
    {
        // Before this component wakes and sends anything through the list.
        GameObject::ComponentPair& entry = gameObject->GetComponentContainerInternal()[index];
        entry.classID = ListedClassIDOf(*this, entry.classID, gameObject->GetInstanceID());
        return;
    }
    ErrorStringObject(Format("CheckConsistency: GameObject does not reference component %s. Fixing.",
                             GetClassName().c_str()),
                      gameObject->GetInstanceID());
    // This is the append during loading that ResolveComponentAt has to withstand. It also runs
    // FinishLoad on the component.
    gameObject->AddComponentInternal(this);
}

void Component::SendMessageAny(const MessageIdentifier& message, MessageData& data)
{
    if (GameObject* gameObject = m_GameObject.Get())
        SendComponentMessage(*gameObject, message, data);
}

// ---- Queries and messages -----------------------------------------------------------------------------
Component* FindComponentOfClass(const GameObject& gameObject, int classID)
{
    const GameObject::Container& components = gameObject.GetComponentContainerInternal();
    for (size_t i = 0; i < components.size(); ++i)
    {
        // The listed ID filters first, so components of unrelated classes aren't loaded by the
        // search.
        if (!IsDerivedFromClassID(components[i].classID, classID))
            continue;
        // Loading the component checks its entry; only its own class counts.
        Component* component = components[i].component.Get();
        // FindComponent casts the result with static_cast, so a wrongly listed object must not get
        // through.
        if (component != nullptr && IsDerivedFromClassID(component->GetClassIDVirtual(), classID))
            return component;
    }
    return nullptr;
}

Component* FindComponentOfExactClass(const GameObject& gameObject, int classID)
{
    const GameObject::Container& components = gameObject.GetComponentContainerInternal();
    for (size_t i = 0; i < components.size(); ++i)
    {
        if (components[i].classID != classID)
            continue;
        Component* component = components[i].component.Get();
        if (component != nullptr && component->GetClassIDVirtual() == classID)
            return component;
    }
    return nullptr;
}

void SendComponentMessage(GameObject& gameObject, const MessageIdentifier& message, MessageData& data)
{
    const MessageHandler& handler = GetMessageHandler();
    const int messageID = message.messageID;
    GameObject::Container& components = gameObject.GetComponentContainerInternal();
    // Copied now, because the game object can't be asked for its ID once a handler has destroyed
    // it.
    const int32_t gameObjectID = gameObject.GetInstanceID();
    // Handlers may add or remove components: visit by index, re-reading the size.
    for (size_t i = 0; i < components.size(); ++i)
    {
        // A copy, so the comparison below uses the ID the callback was looked up with, even if
        // resolving the component corrects the entry.
        const int classID = components[i].classID;
        if (!handler.HasMessageCallback(classID, messageID))
            continue;
        // The handlers are the listed class's: never hand them another class's object.
        Component* component = components[i].component.Get();
        if (component == nullptr || component->GetClassIDVirtual() != classID)
            continue;
        HandleMessage(handler.GetForwarder(classID), component, messageID, data);
        // A handler may destroy the whole game object, and its list with it.
        if (Object::IDToPointer(gameObjectID) != &gameObject)
            return;
    }
}
