// Checked immediate destruction of components, game objects and other objects,
// the hierarchy passes behind it, and unloading without callbacks.
//
// Sections: messages; components; game objects and their hierarchy; other
// objects; unloading; delayed destruction.
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/dynamic_array.h"

// ---- Messages ------------------------------------------------------------------------------
namespace
{
const char kDestroyedMultipleTimes[] =
    "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";
const char kGameObjectBeingActivated[] = "Cannot destroy GameObject while it is being activated or deactivated.";

bool IsResolvedTo(int32_t instanceID, const Object* object)
{
    return Object::IDToPointer(instanceID) == object;
}

// A damaged child list may name a transform whose parent is another: that
// one belongs to the other hierarchy and goes with it.
GameObject* ChildGameObject(Transform& transform, int index)
{
    Transform* child = transform.GetChildPtr(index);
    if (child == nullptr || !child->GetParentReferenceInternal().Names(transform))
        return nullptr;
    return child->GetGameObjectPtr();
}

// What a game object's list entry names is destroyed with it only when it is
// a component of that game object: a damaged list may name an object of
// another class (another game object, the game object itself, an asset) or
// another game object's component, whose own list would then dangle.
Component* OwnComponent(const GameObject& gameObject, Object* listed)
{
    Component* component = DynamicCast<Component>(listed);
    if (component == nullptr || !component->GetGameObjectReferenceInternal().Names(gameObject))
        return nullptr;
    return component;
}
}

// ---- Components -------------------------------------------------------------------------------
namespace
{
void DestroyComponentChecked(Component& component, bool forceComponentRemoval)
{
    if (HaveDestructionCallbacksRun(component))
    {
        ErrorString(kDestroyedMultipleTimes);
        return;
    }
    GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr)
    {
        component.WillDestroyComponent();
        DestroyEngineObject(&component);
        return;
    }
    const int32_t instanceID = component.GetInstanceID();
    if (GetDisableImmediateDestruction())
    {
        ErrorStringObject("Destroying components immediately is not permitted during physics trigger/contact or "
                          "animation event callbacks. You must use Destroy instead.",
                          instanceID);
        return;
    }
    if (gameObject->IsDestroying())
    {
        ErrorString(kDestroyedMultipleTimes);
        return;
    }
    if (gameObject->IsActivating())
    {
        ErrorStringObject("Cannot destroy Component while GameObject is being activated or deactivated.",
                          gameObject->GetInstanceID());
        return;
    }
    if (!forceComponentRemoval)
    {
        std::string error;
        if (!CanRemoveComponent(component, error))
        {
            if (!error.empty())
                ErrorStringObject(error, instanceID);
            return;
        }
    }
    // The callbacks below may destroy the component themselves.
    if (gameObject->IsActive())
    {
        component.Deactivate(Component::kWillDestroySingleComponentDeactivate);
        if (!IsResolvedTo(instanceID, &component))
            return;
    }
    component.WillDestroyComponent();
    if (!IsResolvedTo(instanceID, &component))
        return;
    const int index = gameObject->GetComponentIndex(&component);
    if (index == -1)
        ErrorString("Component Removing internal failure");
    else
        gameObject->RemoveComponentAtIndex(index);
    DestroyEngineObject(&component);
}
}

// ---- Game objects and their hierarchy -----------------------------------------------------------
namespace
{
bool IsParentActivating(GameObject& gameObject)
{
    Transform* transform = GetTransform(gameObject);
    Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
    GameObject* parentObject = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
    return parentObject != nullptr && parentObject->IsActivating();
}

void DestroyGameObjectChecked(GameObject& gameObject)
{
    const int32_t instanceID = gameObject.GetInstanceID();
    if (GetDisableImmediateDestruction())
    {
        ErrorStringObject("Destroying GameObjects immediately is not permitted during physics trigger/contact or "
                          "animation event callbacks. You must use Destroy instead.",
                          instanceID);
        return;
    }
    if (gameObject.IsDestroying())
    {
        ErrorString(kDestroyedMultipleTimes);
        return;
    }
    if (gameObject.IsActivating() || IsParentActivating(gameObject))
    {
        ErrorStringObject(kGameObjectBeingActivated, instanceID);
        return;
    }
    DestroyGameObjectHierarchy(gameObject);
}

void WillDestroyHierarchy(GameObject& gameObject)
{
    if (gameObject.IsActivating())
    {
        ErrorStringObject(kGameObjectBeingActivated, gameObject.GetInstanceID());
        return;
    }
    gameObject.WillDestroyGameObject();
    Transform* transform = GetTransform(gameObject);
    if (transform == nullptr)
        return;
    for (int i = 0; i < transform->GetChildrenCount(); ++i)
    {
        if (GameObject* child = ChildGameObject(*transform, i))
            WillDestroyHierarchy(*child);
    }
}

// Children before parents, each in child-list order.
void CollectHierarchyChildrenFirst(GameObject& gameObject, dynamic_array<int32_t>& out)
{
    if (Transform* transform = GetTransform(gameObject))
    {
        for (int i = 0; i < transform->GetChildrenCount(); ++i)
        {
            if (GameObject* child = ChildGameObject(*transform, i))
                CollectHierarchyChildrenFirst(*child, out);
        }
    }
    out.push_back(gameObject.GetInstanceID());
}

// Damaged data can give a game object a second transform, which the
// hierarchy passes (they follow the first) never reach: before it goes it
// leaves its parent's list and its children become roots, so no pointer to it
// stays behind. Lookups by instance ID: nothing here loads. `first` is taken
// before any component goes, as the list shrinks while they do.
void DetachExtraTransform(const Transform* first, Component& component)
{
    Transform* transform = DynamicCast<Transform>(&component);
    if (transform == nullptr || transform == first)
        return;
    Transform* parent = DynamicCast<Transform>(Object::IDToPointer(transform->GetParentReferenceInternal().GetInstanceID()));
    if (parent != nullptr)
        transform->RemoveFromParent();
    transform->GetParentReferenceInternal().SetObject(nullptr);
    for (DeferredObjectPtr<Transform>& entry : transform->GetChildrenInternal())
    {
        Transform* child = DynamicCast<Transform>(Object::IDToPointer(entry.GetInstanceID()));
        if (child != nullptr && child->GetParentReferenceInternal().Names(*transform))
            child->GetParentReferenceInternal().SetObject(nullptr);
    }
    transform->GetChildrenInternal().clear();
}

void DestroyGameObjectAndComponents(GameObject& gameObject)
{
    if (gameObject.IsActivating())
    {
        // It stays, as a root: its parent may be going, and every child still
        // listed is destroyed by now (a child that stayed has left the list).
        if (Transform* transform = GetTransform(gameObject))
        {
            transform->RemoveFromParent();
            transform->GetParentReferenceInternal().SetObject(nullptr);
            transform->GetChildrenInternal().clear();
        }
        ErrorStringObject(kGameObjectBeingActivated, gameObject.GetInstanceID());
        return;
    }
    // By instance ID: a component listed twice (damaged data, or two game
    // objects listing one) or destroyed along with another goes only once.
    dynamic_array<int32_t> components(kMemDefaultTemp);
    for (const GameObject::ComponentPair& entry : gameObject.GetComponentContainerInternal())
        components.push_back(entry.component.GetInstanceID());
    const Transform* first = GetTransform(gameObject);
    for (int32_t id : components)
    {
        if (Component* component = OwnComponent(gameObject, Object::IDToPointer(id)))
        {
            DetachExtraTransform(first, *component);
            DestroyEngineObject(component);
        }
    }
    DestroyEngineObject(&gameObject);
}
}

void DestroyGameObjectHierarchy(GameObject& gameObject)
{
    const int32_t instanceID = gameObject.GetInstanceID();
    gameObject.Deactivate(Component::kWillDestroyGameObjectDeactivate);
    if (!IsResolvedTo(instanceID, &gameObject))
        return;
    WillDestroyHierarchy(gameObject);
    if (!IsResolvedTo(instanceID, &gameObject))
        return;
    if (Transform* transform = GetTransform(gameObject))
        transform->RemoveFromParent();

    // The hierarchy is listed before anything goes, so no child list is walked
    // while a destroyed child's entry in it dangles or is removed.
    dynamic_array<int32_t> order(kMemDefaultTemp);
    CollectHierarchyChildrenFirst(gameObject, order);
    for (int32_t id : order)
    {
        if (GameObject* member = DynamicCast<GameObject>(Object::IDToPointer(id)))
            DestroyGameObjectAndComponents(*member);
    }
}

// ---- Other objects -------------------------------------------------------------------------------
void DestroyObjectChecked(Object* object, bool forceComponentRemoval)
{
    if (object == nullptr)
        return;
    if (Component* component = DynamicCast<Component>(object))
    {
        DestroyComponentChecked(*component, forceComponentRemoval);
        return;
    }
    if (GameObject* gameObject = DynamicCast<GameObject>(object))
    {
        DestroyGameObjectChecked(*gameObject);
        return;
    }
    if (Object::IsDerivedFromClassID(object->GetClassIDVirtual(), kAssetBundleClassID))
    {
        ErrorStringObject("Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to destroy "
                          "an asset bundle.",
                          object->GetInstanceID());
        return;
    }
    DestroyEngineObject(object);
}

// ---- Unloading -------------------------------------------------------------------------------------
void UnloadGameObjectAndComponents(GameObject& gameObject)
{
    LockObjectCreation();
    // Listed by instance ID and looked up, never resolved: unloading must not
    // load, and a component listed twice is deleted once.
    dynamic_array<int32_t> components(kMemDefaultTemp);
    for (const GameObject::ComponentPair& entry : gameObject.GetComponentContainerInternal())
        components.push_back(entry.component.GetInstanceID());
    for (int32_t id : components)
    {
        if (Component* component = OwnComponent(gameObject, Object::IDToPointer(id)))
            DeleteObjectInternal(component);
    }
    DeleteObjectInternal(&gameObject);
    UnlockObjectCreation();
}

// ---- Delayed destruction -------------------------------------------------------------------------------
namespace
{
void DestroyObjectDelayedNow(Object* object)
{
    DestroyObjectChecked(object, false);
}
}

void InstallDelayedObjectDestruction()
{
    SetDelayedDestroyFunction(&DestroyObjectDelayedNow);
}
