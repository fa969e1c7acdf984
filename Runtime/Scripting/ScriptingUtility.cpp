/*
 * Carries out what scripts ask of engine objects: searching for objects and components, sending
 * messages, destroying, and giving script objects their native side. A search turns the managed
 * type into a class through the manager's class cache, maps that class to a native class ID, and
 * hands matches back as managed wrappers. Script classes share one native class ID, so they are
 * told apart by the managed class of the live instance. Message calls can destroy the objects
 * being walked, so the senders remember instance IDs and look them up again after script code has
 * run. Bad types and missing scripts end in a null result, in several cases with a logged error.
 */
#include "Runtime/Scripting/ScriptingUtility.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingLookupCaches.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// A bit mask, tested with a bitwise and: hide flags 5 (4 + 1) match, 3 (2 + 1) do not.
const int kDontSaveHideFlag = 4;
// The GetScriptType value that marks a script object. The object search uses it to exempt such
// scripts from the active check, and creation refuses a script of another kind.
const int kScriptableObjectScriptKind = 1;
// The awake mode of objects made at run time.
const int kCreatedAtRunTimeAwakeMode = 4;
// Wrapper lists below this size stay on the stack.
const size_t kStackWrapperBytes = 2000;

// Null when there is no manager, so a caller must be ready for a missing element class before it
// makes an array.
MonoClass* CommonClass(CommonScriptingPosition index)
{
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr ? manager->GetCommonClasses().Class(index) : nullptr;
}

// Transform, Camera and Animation match only their own class.
bool MatchesOnlyExactly(int classID)
{
    return classID == kTransformClassID || classID == kCameraClassID || classID == kAnimationClassID;
}

// The component's class comes first and the searched class second; the derivation test is not
// symmetric. Apart from the exact-only classes, a search for a base class also finds the
// components derived from it.
bool ComponentClassMatches(int componentClassID, int searchedClassID)
{
    if (MatchesOnlyExactly(searchedClassID))
        return componentClassID == searchedClassID;
    return Object::IsDerivedFromClassID(componentClassID, searchedClassID);
}

// How a managed class searches a component list.
struct ComponentMatcher
{
    int classID = -1;             // a native class, or -1 for a script class
    MonoClass* scriptClass = nullptr;

    // The mapping to a class ID is done once here, not for each component tested. Without a
    // manager the ID stays -1 and matching goes by the managed class.
    explicit ComponentMatcher(MonoClass* klass)
    {
        ScriptingManager* manager = GetScriptingManagerPtr();
        classID = manager != nullptr ? manager->ScriptingClassToClassID(klass) : -1;
        scriptClass = klass;
    }

    // A native class is decided by the listed class ID alone, without touching the component. A
    // script class needs the live managed instance, so a script component that has none does not
    // match. The index must be below the game object's component count.
    bool Matches(const GameObject& gameObject, int index) const
    {
        int componentClassID = gameObject.GetComponentClassIDAtIndex(index);
        if (classID != -1)
            return ComponentClassMatches(componentClassID, classID);
        if (componentClassID != kMonoBehaviourClassID)
            return false;
        // The listed class comes from the file: the object itself decides.
        MonoBehaviour* behaviour = DynamicCast<MonoBehaviour>(gameObject.GetComponentPtrAtIndex(index));
        MonoObject* instance = behaviour != nullptr ? behaviour->GetInstance() : nullptr;
        return instance != nullptr && ScriptingClassIsSubclassOf(ScriptingObjectGetClass(instance), scriptClass);
    }
};

// The search is for the exact class, which is what makes the static cast valid; a null result
// stays null.
Transform* TransformOf(const GameObject& gameObject)
{
    return static_cast<Transform*>(FindComponentOfExactClass(gameObject, kTransformClassID));
}

// Appends matches depth first: a game object's own components in list order, then each child's
// subtree. Results are added to what the list already holds.
void CollectComponents(GameObject& gameObject, const ComponentMatcher& matcher, bool recursive, bool includeInactive,
                       std::vector<Object*>& out)
{
    // An inactive game object loses only its own components here; the walk below still goes on to
    // its children, which are tested for themselves.
    if (includeInactive || gameObject.IsActive())
    {
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            if (matcher.Matches(gameObject, i))
                out.push_back(gameObject.GetComponentPtrAtIndex(i));
        }
    }
    if (!recursive)
        return;
    Transform* transform = TransformOf(gameObject);
    if (transform == nullptr)
        return;
    for (int i = 0; i < transform->GetChildrenCount(); ++i)
    {
        Transform* child = transform->GetChildPtr(i);
        // A child without a game object is passed over together with everything below it.
        if (child != nullptr && child->GetGameObjectPtr() != nullptr)
            CollectComponents(*child->GetGameObjectPtr(), matcher, true, includeInactive, out);
    }
}

// Takes an ID because a reference kept across a script call may point at a destroyed object; the
// lookup then gives null instead.
bool GameObjectStillExists(int32_t instanceID)
{
    return static_cast<GameObject*>(PPtr<GameObject>(instanceID)) != nullptr;
}

void DisableBehaviours(GameObject& gameObject)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (Behaviour* behaviour = DynamicCast<Behaviour>(gameObject.GetComponentPtrAtIndex(i)))
            behaviour->SetEnabled(false);
    }
}

// Whether FindAllObjectsOfType leaves the object out.
bool SkipFoundObject(Object& object, MonoObject* wrapper, MonoClass* klass, FindObjectsMode mode)
{
    // Unsaved objects show up only in the mode that finds anything; both other exclusions below
    // still apply to the rest.
    if ((object.GetHideFlags() & kDontSaveHideFlag) != 0 && mode != kFindAnything)
        return true;
    if (mode == kFindSceneObjects)
    {
        if (object.IsPersistent())
            return true;
        if (GameObject* gameObject = DynamicCast<GameObject>(&object))
        {
            if (!gameObject->IsActive())
                return true;
        }
        else if (Component* component = DynamicCast<Component>(&object))
        {
            GameObject* owner = component->GetGameObjectPtr();
            // A component without an owner counts as inactive. Script objects have no game object
            // that could be active, so they are let through by their kind instead.
            bool ownerActive = owner != nullptr && owner->IsActive();
            MonoBehaviour* script = DynamicCast<MonoBehaviour>(component);
            bool scriptableObject = script != nullptr && script->GetScriptType() == kScriptableObjectScriptKind;
            if (!ownerActive && !scriptableObject)
                return true;
        }
    }
    // Applies in every mode: without a wrapper there is nothing to put in the result array.
    if (wrapper == nullptr)
        return true;
    int classID = object.GetClassIDVirtual();
    // The native search is too wide for these classes. Searching for a script class Enemy maps to
    // the MonoBehaviour ID and so collects all script components; the managed class check then
    // keeps Enemy and its subclasses. For the remaining classes the class ID search is taken as
    // the answer.
    if (Object::IsDerivedFromClassID(classID, kMonoBehaviourClassID) ||
        Object::IsDerivedFromClassID(classID, kCubemapClassID))
        return !ScriptingClassIsSubclassOf(ScriptingObjectGetClass(wrapper), klass);
    return false;
}
}

// ---- Class mapping ---------------------------------------------------------------------------------
int GetClassIDForScriptClass(MonoClass* klass)
{
    // Climbs from the class to its nearest ancestor that the engine knows. A script class Enemy
    // outside the engine namespace is passed over, and its parent OvanaEngine.MonoBehaviour gives
    // the ID.
    for (MonoClass* current = klass; current != nullptr; current = ScriptingClassGetParent(current))
    {
        // The namespace must match exactly, so a user's own class named Camera is not mistaken for
        // the engine's.
        if (std::strcmp(ScriptingClassGetNamespace(current), "OvanaEngine") != 0)
            continue;
        const char* name = ScriptingClassGetName(current);
        // Script objects are native MonoBehaviour objects, as CreateScriptableObjectFromManaged
        // shows, so the search must run under that name.
        if (std::strcmp(name, "ScriptableObject") == 0)
            name = "MonoBehaviour";
        int classID = Object::StringToClassID(name);
        if (classID != -1)
            return classID;
    }
    // Reached for a null class and for a chain without a known engine class; callers treat -1 as
    // not being an engine object.
    return -1;
}

// Null for a null type or while there is no manager, so callers need a single check on the result.
MonoClass* ScriptingClassFromType(MonoReflectionType* type)
{
    MonoManager* manager = GetMonoManagerPtr();
    if (manager == nullptr || type == nullptr)
        return nullptr;
    return ScriptingClassFromSystemType(manager->GetClassCache(), type);
}

// ---- Finding -----------------------------------------------------------------------------------------
MonoArray* FindAllObjectsOfType(MonoReflectionType* type, FindObjectsMode mode)
{
    MonoClass* klass = ScriptingClassFromType(type);
    if (klass == nullptr)
    {
        ErrorString("FindAllObjectsOfType: Invalid Type");
        return nullptr;
    }
    int classID = GetClassIDForScriptClass(klass);
    if (classID == -1)
    {
        ErrorString(Format("FindAllObjectsOfType: The type has to be derived from OvanaEngine.Object. Type is %s.",
                           ScriptingClassGetName(klass)));
        return nullptr;
    }
    std::vector<int32_t> ids;
    Object::FindAllDerivedObjects(classID, &ids, false);
    // Gives the result a dependable order, by ascending instance ID, whatever order the search
    // delivered.
    std::sort(ids.begin(), ids.end());

    // One wrapper slot per ID; small lists on the stack.
    const size_t bytes = ids.size() * sizeof(MonoObject*);
    MonoObject* stackSlots[kStackWrapperBytes / sizeof(MonoObject*)];
    std::vector<MonoObject*> heapSlots;
    MonoObject** kept = stackSlots;
    // With 8-byte pointers the stack array has 250 slots. 249 IDs take 1992 bytes and stay there;
    // 250 IDs take 2000 bytes and go to the heap.
    if (bytes >= kStackWrapperBytes)
    {
        heapSlots.resize(ids.size());
        kept = heapSlots.data();
    }
    // Wrappers are gathered before the array is made, because a managed array's length is fixed at
    // creation and the number kept is known only after filtering.
    int count = 0;
    for (int32_t id : ids)
    {
        // An ID whose object can no longer be found gives null and is left out.
        Object* object = static_cast<Object*>(PPtr<Object>(id));
        if (object == nullptr)
            continue;
        MonoObject* wrapper = GetManagedWrapper(object);
        if (!SkipFoundObject(*object, wrapper, klass, mode))
            kept[count++] = wrapper;
    }
    MonoArray* array = mono_array_new(mono_domain_get(), klass, count);
    // Storing through mono_array_setref tells the garbage collector about the reference; a plain
    // write into the slot would bypass its write barrier.
    for (int i = 0; i < count; ++i)
        mono_array_setref(array, i, kept[i]);
    return array;
}

// Returns the first match in component order, or null when the type is unknown or nothing matches.
MonoObject* GetComponentOfType(GameObject& gameObject, MonoReflectionType* type)
{
    MonoClass* klass = ScriptingClassFromType(type);
    if (klass == nullptr)
        return nullptr;
    ComponentMatcher matcher(klass);
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (matcher.Matches(gameObject, i))
            return GetManagedWrapper(gameObject.GetComponentPtrAtIndex(i));
    }
    return nullptr;
}

MonoArray* GetComponentsOfType(GameObject& gameObject, MonoReflectionType* type, bool typedArray, bool recursive,
                               bool includeInactive)
{
    MonoClass* componentClass = CommonClass(kCommonComponent);
    MonoClass* klass = ScriptingClassFromType(type);
    // Without a class there is nothing to find, and no element class to ask
    // for even when the typed form was requested: an empty Component array.
    if (klass == nullptr)
        return componentClass != nullptr ? mono_array_new(mono_domain_get(), componentClass, 0) : nullptr;
    std::vector<Object*> found;
    found.reserve(10);
    CollectComponents(gameObject, ComponentMatcher(klass), recursive, includeInactive, found);
    // The untyped form gives a Component array whatever was searched for; the typed form uses the
    // searched class as element class, so the script can cast the array directly.
    return CreateWrapperArray(typedArray ? klass : componentClass, found.data(), static_cast<int>(found.size()));
}

// Tries the name as a native component class first and as a script class second. A native
// component class that is absent from the game object ends the search with null; an engine name
// that is no component goes on to the scripts.
MonoObject* GetComponentByTypeName(GameObject& gameObject, const char* name)
{
    int classID = Object::StringToClassID(name);
    if (classID != -1 && Object::IsDerivedFromClassID(classID, kComponentClassID))
        return GetManagedWrapper(FindComponentOfClass(gameObject, classID));
    ScriptingManager* manager = GetScriptingManagerPtr();
    MonoScript* script = manager != nullptr ? manager->GetScriptForClassName(name) : nullptr;
    MonoClass* scriptClass = script != nullptr ? script->GetClass() : nullptr;
    if (scriptClass == nullptr)
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (!Object::IsDerivedFromClassID(gameObject.GetComponentClassIDAtIndex(i), kMonoBehaviourClassID))
            continue;
        MonoBehaviour* behaviour = DynamicCast<MonoBehaviour>(gameObject.GetComponentPtrAtIndex(i));
        MonoObject* instance = behaviour != nullptr ? behaviour->GetInstance() : nullptr;
        // Subclasses count, so asking for Enemy also finds a component of class Boss derived from
        // it. The instance is itself the managed object, so no wrapper lookup is needed.
        if (instance != nullptr && ScriptingClassIsSubclassOf(ScriptingObjectGetClass(instance), scriptClass))
            return instance;
    }
    return nullptr;
}

// ---- Messages ------------------------------------------------------------------------------------------
bool SendMessageToScripts(GameObject& gameObject, const char* name, MonoObject* argument)
{
    // An inactive game object receives nothing. The result says whether some script had the
    // method, not what the call did.
    if (!gameObject.IsActive())
        return false;
    // Read before the first call, since the game object may be gone after it.
    const int32_t gameObjectID = gameObject.GetInstanceID();
    bool found = false;
    // The count is read anew each round, so the index stays within the list if a receiver removes
    // components.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != kMonoBehaviourClassID)
            continue;
        MonoBehaviour* listed = DynamicCast<MonoBehaviour>(gameObject.GetComponentPtrAtIndex(i));
        if (listed == nullptr || listed->GetInstance() == nullptr)
            continue;
        MonoBehaviour& behaviour = *listed;
        const MethodHandle* method = behaviour.FindMethod(name);
        if (method == nullptr)
            continue;
        found = true;
        behaviour.CallAndStartEnumerator(method, argument);
        // A receiver may have destroyed the game object: stop there.
        if (!GameObjectStillExists(gameObjectID))
            break;
    }
    return found;
}

bool SendMessageUpwards(GameObject& gameObject, const char* name, MonoObject* argument)
{
    bool found = false;
    std::vector<int32_t> chain;
    // The whole chain, from the game object itself up to the root, is recorded before the first
    // message, so receivers that change parents do not alter who is addressed.
    for (Transform* transform = TransformOf(gameObject); transform != nullptr; transform = transform->GetParent())
        chain.push_back(transform->GetGameObjectInstanceID());
    // Without a transform there are no parents, but the game object itself still gets the message.
    if (chain.empty())
        chain.push_back(gameObject.GetInstanceID());
    // By ID: a receiver may destroy the objects further up.
    for (int32_t id : chain)
    {
        // A destroyed or inactive ancestor is passed over and those above it still get the
        // message. The |= runs the call even when an earlier receiver was found, which a
        // short-circuiting || would not.
        if (GameObject* current = static_cast<GameObject*>(PPtr<GameObject>(id)))
            found |= SendMessageToScripts(*current, name, argument);
    }
    return found;
}

bool BroadcastMessageToScripts(GameObject& gameObject, const char* name, MonoObject* argument)
{
    const int32_t id = gameObject.GetInstanceID();
    bool found = SendMessageToScripts(gameObject, name, argument);
    // The reference passed in may be dead after the first send, so the object is looked up again
    // and only this pointer is used from here on.
    GameObject* self = static_cast<GameObject*>(PPtr<GameObject>(id));
    Transform* transform = self != nullptr ? TransformOf(*self) : nullptr;
    if (transform == nullptr)
        return found;
    // Holds direct children only; the recursion reaches the deeper levels. It is taken after the
    // object's own scripts ran, so children they added are included, while changes made by the
    // children's scripts do not disturb the loop.
    std::vector<int32_t> children;
    for (int i = 0; i < transform->GetChildrenCount(); ++i)
        children.push_back(transform->GetChild(i).GetGameObjectInstanceID());
    for (int32_t childID : children)
    {
        if (GameObject* child = static_cast<GameObject*>(PPtr<GameObject>(childID)))
            found |= BroadcastMessageToScripts(*child, name, argument);
    }
    return found;
}

// ---- Destroying ------------------------------------------------------------------------------------------
void DestroyObjectFromScripting(int32_t instanceID, float delay)
{
    // ID 0 and an ID without an object do nothing, so destroying an object that is already gone
    // raises no error.
    Object* object = instanceID != 0 ? static_cast<Object*>(PPtr<Object>(instanceID)) : nullptr;
    if (object == nullptr)
        return;
    // Without a delay, behaviours are switched off at once, ahead of the destruction itself. With
    // a delay of 3 seconds they stay enabled and nothing changes here.
    if (delay <= 0.0f)
    {
        if (Behaviour* behaviour = DynamicCast<Behaviour>(object))
            behaviour->SetEnabled(false);
        else if (GameObject* gameObject = DynamicCast<GameObject>(object))
        {
            DisableBehaviours(*gameObject);
            // One level down only: the rest stops when the destruction runs.
            if (Transform* transform = TransformOf(*gameObject))
            {
                for (int i = 0; i < transform->GetChildrenCount(); ++i)
                {
                    if (GameObject* child = transform->GetChild(i).GetGameObjectPtr())
                        DisableBehaviours(*child);
                }
            }
        }
    }
    DestroyObjectDelayed(object, delay);
}

// ---- Script objects ---------------------------------------------------------------------------------------
MonoScript* FindScriptForScriptableClass(MonoClass* klass)
{
    // The checks run from the class to its script, the script's kind and its compiled class. Each
    // logs its own error, so a caller only has to test for null, and a returned script has a
    // class.
    if (klass == nullptr)
    {
        ErrorString("Instance couldn't be created because type was null.");
        return nullptr;
    }
    ScriptingManager* manager = GetScriptingManagerPtr();
    MonoScript* script = manager != nullptr ? manager->GetScriptForClass(klass) : nullptr;
    const char* name = ScriptingClassGetName(klass);
    if (script == nullptr)
    {
        ErrorString(Format("Instance of %s couldn't be created because there is no script with that name.", name));
        return nullptr;
    }
    // Only kind 1 is a script object; there is no other kind it could be made from.
    if (script->GetScriptType() != kScriptableObjectScriptKind)
    {
        ErrorString(Format("Instance of %s couldn't be created. The the script class needs to derive from "
                           "ScriptableObject.",
                           name));
        return nullptr;
    }
    if (script->GetClass() == nullptr)
    {
        ErrorString(
            Format("Instance of %s couldn't be created. All script needs to successfully compile first!", name));
        return nullptr;
    }
    return script;
}

void CreateScriptableObjectFromManaged(MonoObject* object)
{
    // A non-zero instance ID means the managed object already belongs to an engine object, and a
    // second one must not be made for it.
    if (object == nullptr || GetInstanceIDFromScriptingWrapper(object) != 0)
        return;
    MonoClass* klass = ScriptingObjectGetClass(object);
    const char* nameSpace = ScriptingClassGetNamespace(klass);
    const char* name = ScriptingClassGetName(klass);
    // For class Item in namespace Game this reads "Game.Item must be instantiated ... instead of
    // new Item."; without a namespace the dot is dropped too. It is logged even when the creation
    // below fails.
    WarningString(Format("%s%s%s must be instantiated using the ScriptableObject.CreateInstance method instead of new %s.",
                         nameSpace, nameSpace[0] != '\0' ? "." : "", name, name));
    MonoScript* script = FindScriptForScriptableClass(klass);
    if (script == nullptr)
        return;
    Object* created = CreateObjectFromClassID(kMonoBehaviourClassID, 0, kMemDefault, kCreateAndRegister);
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(created);
    // Passes the object the script already made with new, so that the native side is joined to
    // that instance. This comes before the resets and FinishLoad, which work on a behaviour that
    // has its script.
    behaviour->SetScript(PPtr<MonoScript>(script->GetInstanceID()), object);
    behaviour->Reset();
    behaviour->ResetWithContext();
    behaviour->FinishLoad(kCreatedAtRunTimeAwakeMode);
}

// ---- Wrappers and identity ----------------------------------------------------------------------------------
MonoObject* InstanceIDToScriptingObject(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    return GetManagedWrapper(static_cast<Object*>(PPtr<Object>(instanceID)));
}

MonoObject* InstanceIDToScriptingObjectThreaded(int32_t instanceID, bool threaded)
{
    if (!threaded)
        return InstanceIDToScriptingObject(instanceID);
    if (instanceID == 0)
        return nullptr;
    // Uses the thread-safe lookup in place of the PPtr one; the caller chooses through the flag,
    // and nothing here checks which thread is running.
    return GetManagedWrapper(ResolveInstanceIDThreadSafe(instanceID));
}

bool ScriptingCompareObjects(MonoObject* a, MonoObject* b)
{
    // The non-raising form gives null for a null wrapper and for one whose object is gone. A
    // destroyed object therefore equals null, and two wrappers of destroyed objects equal each
    // other; a live object equals neither.
    Object* left = TryGetNativeFromManaged<Object>(a);
    Object* right = TryGetNativeFromManaged<Object>(b);
    if (left == nullptr || right == nullptr)
        return left == right;
    return left->GetInstanceID() == right->GetInstanceID();
}

// Slots keep the positions of the input: objects A, null, B give an array of three with null in
// the middle. With a count of 0 the pointer is not read and an empty array results.
MonoArray* CreateWrapperArray(MonoClass* elementClass, Object* const* objects, int count)
{
    if (elementClass == nullptr)
        return nullptr;
    MonoArray* array = mono_array_new(mono_domain_get(), elementClass, count);
    for (int i = 0; i < count; ++i)
        mono_array_setref(array, i, GetManagedWrapper(objects[i]));
    return array;
}
