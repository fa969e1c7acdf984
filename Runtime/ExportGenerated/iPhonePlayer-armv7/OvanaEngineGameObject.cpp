// The object-model families: OvanaEngine.Object, Component, GameObject,
// Behaviour, MonoBehaviour and ScriptableObject. Each call resolves its
// receiver (a null, destroyed or wrong-class one raises the null-reference
// exception and the call returns at once) and hands the work to the object
// model or the scripting utilities.
//
// Sections: shared steps; Object; Component; GameObject; Behaviour and
// MonoBehaviour; the tables.

#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ObjectBindings.h"
#include "Runtime/Filters/CreatePrimitive.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/Instantiate.h"
#include "Runtime/Misc/PlayerValues.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// ---- Shared steps ---------------------------------------------------------------------------------
// The receiver's game object; a detached component raises.
GameObject* GetGameObjectOfComponent(MonoObject* self)
{
    Component* component = GetNativeFromManaged<Component>(self);
    // A null here means the exception for the receiver has already been raised, so nothing more is
    // raised on top of it.
    if (component == nullptr)
        return nullptr;
    GameObject* gameObject = component->GetGameObjectPtr();
    // If the raise returns, the null pointer falls through to the caller. Callers must read null
    // as an exception already raised and leave without further work.
    if (gameObject == nullptr)
        RaiseOvanaException("The component is not attached to any game object!");
    return gameObject;
}

MonoString* TagNameOrRaise(const GameObject& gameObject)
{
    // The game object stores its tag as a number. An empty name marks a number that has no tag
    // registered for it, and that is reported as an exception instead of being returned as text.
    const std::string& name = TagToString(gameObject.GetTag());
    if (name.empty())
    {
        RaiseOvanaException("GameObject has undefined tag!");
        return nullptr;
    }
    return CreateScriptingString(name);
}

// The shortcut properties: the first component of one class.
enum ShortcutMatch
{
    // Only a component of precisely the given class matches; one of a derived class is passed
    // over.
    kExactClass,
    // Needed where the class ID names a base class: get_renderer asks for kRendererClassID and has
    // to accept the concrete renderers derived from it.
    kClassOrDerived,
};
MonoObject* ShortcutComponent(GameObject* gameObject, int classID, ShortcutMatch match)
{
    // The receiver has already failed and raised, so the lookup is skipped.
    if (gameObject == nullptr)
        return nullptr;
    Component* component = match == kExactClass ? FindComponentOfExactClass(*gameObject, classID)
                                                 : FindComponentOfClass(*gameObject, classID);
    // A lookup that finds nothing is not an error here: the null goes on to GetManagedWrapper and
    // no exception is raised in this function.
    return GetManagedWrapper(component);
}

// An internal call receives only the script arguments, so the class ID and match rule are baked in
// as template arguments. Each combination used in the tables becomes its own function with the
// plain one-argument signature.
template <int ClassID, ShortcutMatch Match>
MonoObject* GameObjectShortcut(MonoObject* self)
{
    return ShortcutComponent(GetNativeFromManaged<GameObject>(self), ClassID, Match);
}

// The same scheme for a component receiver. It goes through the owning game object, so a detached
// component raises before any lookup.
template <int ClassID, ShortcutMatch Match>
MonoObject* ComponentShortcut(MonoObject* self)
{
    return ShortcutComponent(GetGameObjectOfComponent(self), ClassID, Match);
}

MonoArray* GameObjectArray(const std::vector<GameObject*>& gameObjects)
{
    MonoClass* klass = ScriptingClassForClassID(kGameObjectClassID);
    // A vector of GameObject pointers cannot be viewed as an array of Object pointers, so each one
    // is converted in a copy. Order and count are kept, and an empty list gives a count of 0.
    std::vector<Object*> objects(gameObjects.begin(), gameObjects.end());
    return CreateWrapperArray(klass, objects.data(), static_cast<int>(objects.size()));
}

// ---- Object ---------------------------------------------------------------------------------------
MonoString* Object_get_name(MonoObject* self)
{
    Object* object = GetNativeFromManaged<Object>(self);
    // The null is only a filler for a call whose receiver has already raised.
    return object != nullptr ? CreateScriptingString(object->GetName()) : nullptr;
}

void Object_set_name(MonoObject* self, MonoString* name)
{
    Object* object = GetNativeFromManaged<Object>(self);
    // The converted string is a temporary that lives until SetName returns, so its pointer must
    // not be used after this statement.
    if (object != nullptr)
        object->SetName(ScriptingStringToUTF8(name).c_str());
}

// Builds the type part of ToString. Engine classes get the namespace in front, so a class name of
// Camera becomes OvanaEngine.Camera.
std::string ScriptTypeText(Object& object)
{
    if (object.GetClassIDVirtual() != kMonoBehaviourClassID)
        return "OvanaEngine." + object.GetClassName();
    // All script behaviours share one native class ID, so the class name comes from the attached
    // script. The cast relies on the ID test above, and a behaviour without a script yields empty
    // text.
    MonoScript* script = static_cast<MonoBehaviour&>(object).GetScript();
    return script != nullptr ? script->GetScriptFullClassName() : std::string();
}

MonoString* Object_ToString(MonoObject* self)
{
    // The Try form does not raise, which lets scripts print a null or destroyed reference: they
    // get the text "null" where the other property calls would throw.
    Object* object = TryGetNativeFromManaged<Object>(self);
    if (object == nullptr)
        return CreateScriptingString("null");
    // An object named Main of class Camera prints as "Main (OvanaEngine.Camera)"; a behaviour
    // without a script prints as "Main ()".
    return CreateScriptingString(Format("%s (%s)", object->GetName(), ScriptTypeText(*object).c_str()));
}

MonoBoolean Object_CompareBaseObjects(MonoObject* a, MonoObject* b)
{
    // Both wrappers are passed on unresolved, so comparing a null or destroyed object does not
    // raise here.
    return ScriptingCompareObjects(a, b);
}

void Object_Destroy(MonoObject* object, float delay)
{
    // The object is handed over by instance ID and not by native pointer, so this call neither
    // resolves the receiver nor raises for an object that is already gone.
    DestroyObjectFromScripting(GetInstanceIDFromScriptingWrapper(object), delay);
}

void Object_DontDestroyOnLoad(MonoObject* object)
{
    // The Try form makes this a quiet no-op for a null or destroyed object.
    if (Object* native = TryGetNativeFromManaged<Object>(object))
        DontDestroyOnLoad(native);
}

MonoArray* Object_FindObjectsOfType(MonoReflectionType* type)
{
    return FindAllObjectsOfType(type, kFindSceneObjects);
}

MonoObject* Object_Internal_CloneSingle(MonoObject* source)
{
    // Unlike Destroy, cloning needs the live native source, so this form raises for a null or
    // destroyed one.
    Object* object = GetNativeFromManaged<Object>(source);
    return object != nullptr ? GetManagedWrapper(CloneObject(*object)) : nullptr;
}

MonoObject* Object_Internal_InstantiateSingle(MonoObject* source, const Vector3f* position,
                                              const Quaternionf* rotation)
{
    Object* object = GetNativeFromManaged<Object>(source);
    // Position and rotation arrive as pointers to script values. They are read only once the
    // source has resolved, and they are not tested for null.
    return object != nullptr ? GetManagedWrapper(Instantiate(*object, *position, *rotation)) : nullptr;
}

// ---- Component ------------------------------------------------------------------------------------
MonoObject* Component_get_gameObject(MonoObject* self)
{
    // The shared step GetGameObjectOfComponent is avoided here on purpose of behaviour: a detached
    // component does not raise, and its null game object goes straight to GetManagedWrapper.
    Component* component = GetNativeFromManaged<Component>(self);
    return component != nullptr ? GetManagedWrapper(component->GetGameObjectPtr()) : nullptr;
}

MonoObject* Component_GetComponent(MonoObject* self, MonoReflectionType* type)
{
    // The search runs over the owning game object, so a component can find its siblings and also
    // itself.
    GameObject* gameObject = GetGameObjectOfComponent(self);
    return gameObject != nullptr ? GetComponentOfType(*gameObject, type) : nullptr;
}

MonoString* Component_get_tag(MonoObject* self)
{
    // Two different exceptions can come from here: one for a detached component, and one from
    // TagNameOrRaise for a tag number without a name.
    GameObject* gameObject = GetGameObjectOfComponent(self);
    return gameObject != nullptr ? TagNameOrRaise(*gameObject) : nullptr;
}

// Messages pass the name, the value and an options word nothing reads.
void Component_SendMessage(MonoObject* self, MonoString* name, MonoObject* value, int /*options*/)
{
    // The name is a temporary in UTF-8 that lives until the send returns, so a receiver that wants
    // to keep it has to copy it.
    if (GameObject* gameObject = GetGameObjectOfComponent(self))
        SendMessageToScripts(*gameObject, ScriptingStringToUTF8(name).c_str(), value);
}

void Component_SendMessageUpwards(MonoObject* self, MonoString* name, MonoObject* value, int /*options*/)
{
    if (GameObject* gameObject = GetGameObjectOfComponent(self))
        SendMessageUpwards(*gameObject, ScriptingStringToUTF8(name).c_str(), value);
}

// ---- GameObject -----------------------------------------------------------------------------------
void GameObject_Internal_CreateGameObject(MonoObject* self, MonoString* name)
{
    // Only a null name gets the default. An empty string from script is kept, and the object is
    // then created with an empty name.
    std::string utf8 = name != nullptr ? ScriptingStringToUTF8(name) : std::string("New Game Object");
    // The object is created together with a Transform, so it has one before the script wrapper is
    // attached.
    GameObject& gameObject = CreateGameObject(utf8.c_str(), "Transform", nullptr);
    // The script object already exists, so it is tied to the new native object and no second
    // wrapper is made. Without a script object the native one is still created.
    if (self != nullptr)
        AttachManagedWrapper(gameObject, self);
}

MonoObject* GameObject_CreatePrimitive(int kind)
{
    // The kind is passed on without a range test, so CreatePrimitive has to cope with unknown
    // values.
    return GetManagedWrapper(CreatePrimitive(kind));
}

MonoObject* GameObject_Find(MonoString* name)
{
    std::string path = ScriptingStringToUTF8(name);
    // An empty path returns null before any search starts, without raising.
    if (path.empty())
        return nullptr;
    // The search yields a transform, so one more step leads to the game object that scripts
    // expect. Inactive objects are not found this way.
    Transform* transform = FindActiveGameObjectWithPath(path.c_str());
    return transform != nullptr ? GetManagedWrapper(transform->GetGameObjectPtr()) : nullptr;
}

MonoObject* GameObject_FindGameObjectWithTag(MonoString* tagName)
{
    int tag = 0;
    // The name is turned into a tag number first, so the search compares numbers. A name that
    // cannot be converted ends the call with null and no search.
    if (!StringToTagForScripting(tagName, tag))
        return nullptr;
    return GetManagedWrapper(FindGameObjectWithTag(tag));
}

// One list for the life of the process, cleared by each call.
std::vector<GameObject*>& TaggedResultList()
{
    // The list is allocated once and never freed, so no destructor runs for it at process exit.
    // Because all calls share it, two searches must not overlap.
    static std::vector<GameObject*>* list = new std::vector<GameObject*>();
    return *list;
}

MonoArray* GameObject_FindGameObjectsWithTag(MonoString* tagName)
{
    int tag = 0;
    if (!StringToTagForScripting(tagName, tag))
        return nullptr;
    std::vector<GameObject*>& found = TaggedResultList();
    // Clearing drops the last call's pointers, which may belong to objects destroyed since, but
    // keeps the capacity. Nothing may read the list before this step.
    found.clear();
    FindGameObjectsWithTag(tag, found);
    // The results are copied into a script array, so the next call can reuse the list without
    // changing what this one returned.
    return GameObjectArray(found);
}

MonoBoolean GameObject_CompareTag(MonoObject* self, MonoString* tagName)
{
    GameObject* gameObject = GetNativeFromManaged<GameObject>(self);
    int tag = 0;
    // The receiver is tested first, so a failed one skips the tag conversion and cannot cause a
    // second error. A tag name that cannot be converted compares as false.
    if (gameObject == nullptr || !StringToTagForScripting(tagName, tag))
        return false;
    // The converted tag is signed and the stored one unsigned, so the cast makes the comparison
    // explicit: -1 would compare as 4294967295.
    return static_cast<uint32_t>(tag) == gameObject->GetTag();
}

MonoString* GameObject_get_tag(MonoObject* self)
{
    GameObject* gameObject = GetNativeFromManaged<GameObject>(self);
    return gameObject != nullptr ? TagNameOrRaise(*gameObject) : nullptr;
}

void GameObject_set_tag(MonoObject* self, MonoString* tagName)
{
    GameObject* gameObject = GetNativeFromManaged<GameObject>(self);
    int tag = 0;
    // A name that cannot be converted leaves the old tag in place.
    if (gameObject != nullptr && StringToTagForScripting(tagName, tag))
        gameObject->SetTag(tag);
}

int GameObject_get_layer(MonoObject* self)
{
    GameObject* gameObject = GetNativeFromManaged<GameObject>(self);
    // The 0 after a failed receiver is only a filler next to the raised exception and says nothing
    // about a layer.
    return gameObject != nullptr ? static_cast<int>(gameObject->GetLayer()) : 0;
}

void GameObject_set_layer(MonoObject* self, int layer)
{
    // No range test happens here, and a negative layer becomes a large unsigned value: -1 arrives
    // in SetLayer as 4294967295.
    if (GameObject* gameObject = GetNativeFromManaged<GameObject>(self))
        gameObject->SetLayer(static_cast<uint32_t>(layer));
}

// Reports the object's own flag, which can be true while an inactive parent keeps the object
// inactive.
MonoBoolean GameObject_get_activeSelf(MonoObject* self)
{
    GameObject* gameObject = GetNativeFromManaged<GameObject>(self);
    return gameObject != nullptr && gameObject->IsSelfActive();
}

// Reports the effective state, parents included. The table also binds get_active to this function,
// so after set_active(true) under an inactive parent get_active still reads false.
MonoBoolean GameObject_get_activeInHierarchy(MonoObject* self)
{
    GameObject* gameObject = GetNativeFromManaged<GameObject>(self);
    return gameObject != nullptr && gameObject->IsActive();
}

void GameObject_SetActive(MonoObject* self, MonoBoolean active)
{
    GameObject* gameObject = GetNativeFromManaged<GameObject>(self);
    if (gameObject == nullptr)
        return;
    // The script boolean is a number, and any value other than zero activates.
    if (active)
        gameObject->Activate();
    else
        gameObject->Deactivate(0);
}

void GameObject_SetActiveRecursively(MonoObject* self, MonoBoolean active)
{
    // The comparison turns the script's boolean number into a real bool, as in the other setters
    // that take a flag.
    if (GameObject* gameObject = GetNativeFromManaged<GameObject>(self))
        gameObject->SetActiveRecursively(active != 0);
}

MonoBoolean GameObject_get_isStatic(MonoObject* self)
{
    GameObject* gameObject = GetNativeFromManaged<GameObject>(self);
    return gameObject != nullptr && gameObject->IsStatic();
}

MonoBoolean GameObject_get_isStaticBatchable(MonoObject* self)
{
    GameObject* gameObject = GetNativeFromManaged<GameObject>(self);
    return gameObject != nullptr && gameObject->IsStaticBatchable();
}

void GameObject_set_isStatic(MonoObject* self, MonoBoolean value)
{
    if (GameObject* gameObject = GetNativeFromManaged<GameObject>(self))
        gameObject->SetIsStatic(value != 0);
}

MonoObject* GameObject_GetComponent(MonoObject* self, MonoReflectionType* type)
{
    // A game object is its own search root, so this path lacks the "not attached" exception that
    // Component_GetComponent can raise.
    GameObject* gameObject = GetNativeFromManaged<GameObject>(self);
    return gameObject != nullptr ? GetComponentOfType(*gameObject, type) : nullptr;
}

MonoObject* GameObject_GetComponentByName(MonoObject* self, MonoString* name)
{
    GameObject* gameObject = GetNativeFromManaged<GameObject>(self);
    // This variant takes a class name where GetComponent takes a script type, so the name is
    // matched at run time by GetComponentByTypeName.
    return gameObject != nullptr ? GetComponentByTypeName(*gameObject, ScriptingStringToUTF8(name).c_str()) : nullptr;
}

MonoArray* GameObject_GetComponentsInternal(MonoObject* self, MonoReflectionType* type, MonoBoolean typedArray,
                                            MonoBoolean recursive, MonoBoolean includeInactive)
{
    GameObject* gameObject = GetNativeFromManaged<GameObject>(self);
    if (gameObject == nullptr)
        return nullptr;
    // All three flags are normalised to bool and passed in declaration order. They have the same
    // type, so a swapped pair would compile without complaint.
    return GetComponentsOfType(*gameObject, type, typedArray != 0, recursive != 0, includeInactive != 0);
}

// The shared last step of both ways to add a component. Failure reaches the script as a null
// result and a logged warning, not as an exception.
MonoObject* AddedComponentOrWarning(GameObject& gameObject, Component* component, const std::string& error)
{
    if (component == nullptr)
    {
        // The warning carries the game object's instance ID, which ties the message to the object
        // concerned. With no error text the failure passes without a message.
        if (!error.empty())
            WarningStringObject(error, gameObject.GetInstanceID());
        return nullptr;
    }
    return GetManagedWrapper(component);
}

MonoObject* GameObject_AddComponent(MonoObject* self, MonoString* name)
{
    GameObject* gameObject = GetNativeFromManaged<GameObject>(self);
    if (gameObject == nullptr)
        return nullptr;
    std::string error;
    // The error text is filled in by the add and read only if no component comes back.
    Component* component = AddComponentByName(*gameObject, ScriptingStringToUTF8(name).c_str(), error);
    return AddedComponentOrWarning(*gameObject, component, error);
}

MonoObject* GameObject_Internal_AddComponentWithType(MonoObject* self, MonoReflectionType* type)
{
    GameObject* gameObject = GetNativeFromManaged<GameObject>(self);
    if (gameObject == nullptr)
        return nullptr;
    MonoClass* klass = ScriptingClassFromType(type);
    ScriptingManager* manager = GetScriptingManagerPtr();
    std::string error;
    Component* component = nullptr;
    // The conditional covers the whole && test, so a missing class or a missing manager gives -1,
    // the same value that marks a class without a native class ID.
    int classID = klass != nullptr && manager != nullptr ? manager->ScriptingClassToClassID(klass) : -1;
    // Three cases follow. An engine class is added by its class ID and needs no script. Otherwise
    // a script registered for the class is added as a MonoBehaviour that carries it. If neither
    // exists, only the error text is set and component stays null.
    if (classID != -1)
        component = AddComponentChecked(*gameObject, classID, nullptr, error);
    else if (MonoScript* script = klass != nullptr && manager != nullptr ? manager->GetScriptForClass(klass) : nullptr)
        component = AddComponentChecked(*gameObject, kMonoBehaviourClassID, script, error);
    else
        error = Format("Can't add component because class '%s' doesn't exist!",
                       klass != nullptr ? ScriptingClassGetName(klass) : "");
    // For a class Foo with neither a class ID nor a script, this logs "Can't add component because
    // class 'Foo' doesn't exist!" and returns null. An unresolved type or a missing manager ends
    // the same way.
    return AddedComponentOrWarning(*gameObject, component, error);
}

void GameObject_SendMessage(MonoObject* self, MonoString* name, MonoObject* value, int /*options*/)
{
    // The receiver is the game object itself, so only a null, destroyed or wrong-class one raises;
    // the detached case of the Component version cannot occur.
    if (GameObject* gameObject = GetNativeFromManaged<GameObject>(self))
        SendMessageToScripts(*gameObject, ScriptingStringToUTF8(name).c_str(), value);
}

void GameObject_SendMessageUpwards(MonoObject* self, MonoString* name, MonoObject* value, int /*options*/)
{
    if (GameObject* gameObject = GetNativeFromManaged<GameObject>(self))
        SendMessageUpwards(*gameObject, ScriptingStringToUTF8(name).c_str(), value);
}

void GameObject_BroadcastMessage(MonoObject* self, MonoString* name, MonoObject* value, int /*options*/)
{
    // Only the game object has a broadcast entry; the Component table offers just the plain and
    // the upward send.
    if (GameObject* gameObject = GetNativeFromManaged<GameObject>(self))
        BroadcastMessageToScripts(*gameObject, ScriptingStringToUTF8(name).c_str(), value);
}

// Animation sampling belongs to the animation subsystem, which is not part of
// this program: the receiver is checked and nothing is sampled.
void GameObject_SampleAnimation(MonoObject* self, MonoObject* /*clip*/, float /*time*/)
{
    GetNativeFromManaged<GameObject>(self);
}

// The receiver is not resolved, so this logs an error even for a null or destroyed object and
// raises nothing. StopAnimation below works the same way.
void GameObject_PlayAnimation(MonoObject* /*self*/, MonoObject* /*animation*/)
{
    ErrorString("gameObject.PlayAnimation(); is not supported anymore. Use animation.Stop();");
}

void GameObject_StopAnimation(MonoObject* /*self*/)
{
    ErrorString("gameObject.StopAnimation(); is not supported anymore. Use animation.Stop();");
}

// ---- Behaviour and MonoBehaviour ------------------------------------------------------------------
MonoBoolean Behaviour_get_enabled(MonoObject* self)
{
    Behaviour* behaviour = GetNativeFromManaged<Behaviour>(self);
    // A failed receiver reads as disabled, next to the exception it raised.
    return behaviour != nullptr && behaviour->GetEnabled();
}

void Behaviour_set_enabled(MonoObject* self, MonoBoolean enabled)
{
    if (Behaviour* behaviour = GetNativeFromManaged<Behaviour>(self))
        behaviour->SetEnabled(enabled != 0);
}

// Constructing a behaviour from script has no native effect.
void MonoBehaviour_ctor(MonoObject* /*self*/)
{
}

MonoObject* MonoBehaviour_StartCoroutine_Auto(MonoObject* self, MonoObject* enumerator)
{
    // The enumerator is checked before the receiver. With both invalid, the script sees the null
    // exception for the enumerator, and the behaviour is never resolved.
    if (enumerator == nullptr)
    {
        RaiseNullException("(null)");
        return nullptr;
    }
    MonoBehaviour* behaviour = GetNativeFromManaged<MonoBehaviour>(self);
    // The returned script object is whatever StartCoroutineFromScript hands back, and it is passed
    // on without a check.
    return behaviour != nullptr ? StartCoroutineFromScript(*behaviour, enumerator) : nullptr;
}

MonoObject* MonoBehaviour_StartCoroutine(MonoObject* self, MonoString* methodName, MonoObject* value)
{
    // As above, the argument is checked before the receiver, so a null method name is reported
    // even on a destroyed behaviour.
    if (methodName == nullptr)
    {
        RaiseNullException("(null)");
        return nullptr;
    }
    MonoBehaviour* behaviour = GetNativeFromManaged<MonoBehaviour>(self);
    if (behaviour == nullptr)
        return nullptr;
    // Mono allocates this buffer and the caller must release it. The conversion therefore comes
    // after both early returns, which would otherwise leak it.
    char* name = mono_string_to_utf8(methodName);
    // The result is held in a local so that the name can be freed after the start call has
    // finished with it and before returning.
    MonoObject* coroutine = StartCoroutineByMethodName(*behaviour, name, value);
    mono_free(name);
    return coroutine;
}

void MonoBehaviour_StopCoroutine(MonoObject* self, MonoString* methodName)
{
    // Stopping goes by method name. A coroutine started from an enumerator has no name passed in
    // at its start, while StopAllCoroutines needs none.
    if (MonoBehaviour* behaviour = GetNativeFromManaged<MonoBehaviour>(self))
        StopCoroutine(*behaviour, ScriptingStringToUTF8(methodName).c_str());
}

void MonoBehaviour_StopAllCoroutines(MonoObject* self)
{
    if (MonoBehaviour* behaviour = GetNativeFromManaged<MonoBehaviour>(self))
        StopAllCoroutines(*behaviour);
}

void ScriptableObject_Internal_CreateScriptableObject(MonoObject* self)
{
    // As with a new game object, the script object exists first and is passed in, so nothing is
    // returned.
    CreateScriptableObjectFromManaged(self);
}

// ---- The tables -----------------------------------------------------------------------------------
const InternalCallEntry kObjectCalls[] = {
    {"OvanaEngine.Object::get_name", InternalCall(&Object_get_name)},
    {"OvanaEngine.Object::set_name", InternalCall(&Object_set_name)},
    {"OvanaEngine.Object::ToString", InternalCall(&Object_ToString)},
    {"OvanaEngine.Object::CompareBaseObjects", InternalCall(&Object_CompareBaseObjects)},
    {"OvanaEngine.Object::Destroy", InternalCall(&Object_Destroy)},
    {"OvanaEngine.Object::DontDestroyOnLoad", InternalCall(&Object_DontDestroyOnLoad)},
    {"OvanaEngine.Object::FindObjectsOfType", InternalCall(&Object_FindObjectsOfType)},
    {"OvanaEngine.Object::Internal_CloneSingle", InternalCall(&Object_Internal_CloneSingle)},
    {"OvanaEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle", InternalCall(&Object_Internal_InstantiateSingle)},
};

// Transform and camera use the exact match, while renderer, audio and collider also accept derived
// classes. Entries with different signatures share one entry type, so the compiler cannot check a
// function against its script declaration.
const InternalCallEntry kComponentCalls[] = {
    {"OvanaEngine.Component::get_gameObject", InternalCall(&Component_get_gameObject)},
    {"OvanaEngine.Component::get_transform", InternalCall(&ComponentShortcut<kTransformClassID, kExactClass>)},
    {"OvanaEngine.Component::get_camera", InternalCall(&ComponentShortcut<kCameraClassID, kExactClass>)},
    {"OvanaEngine.Component::get_renderer", InternalCall(&ComponentShortcut<kRendererClassID, kClassOrDerived>)},
    {"OvanaEngine.Component::get_audio", InternalCall(&ComponentShortcut<kAudioSourceClassID, kClassOrDerived>)},
    {"OvanaEngine.Component::get_collider", InternalCall(&ComponentShortcut<kColliderClassID, kClassOrDerived>)},
    {"OvanaEngine.Component::GetComponent", InternalCall(&Component_GetComponent)},
    {"OvanaEngine.Component::get_tag", InternalCall(&Component_get_tag)},
    {"OvanaEngine.Component::SendMessage", InternalCall(&Component_SendMessage)},
    {"OvanaEngine.Component::SendMessageUpwards", InternalCall(&Component_SendMessageUpwards)},
};

// Some names share a function: get_active and get_activeInHierarchy both report the effective
// state, and SetActive and set_active both change it. A change to either function therefore
// affects two script names. Transform, camera, light and animation match exactly; the other
// shortcuts accept derived classes.
const InternalCallEntry kGameObjectCalls[] = {
    {"OvanaEngine.GameObject::Internal_CreateGameObject", InternalCall(&GameObject_Internal_CreateGameObject)},
    {"OvanaEngine.GameObject::CreatePrimitive", InternalCall(&GameObject_CreatePrimitive)},
    {"OvanaEngine.GameObject::Find", InternalCall(&GameObject_Find)},
    {"OvanaEngine.GameObject::FindGameObjectWithTag", InternalCall(&GameObject_FindGameObjectWithTag)},
    {"OvanaEngine.GameObject::FindGameObjectsWithTag", InternalCall(&GameObject_FindGameObjectsWithTag)},
    {"OvanaEngine.GameObject::CompareTag", InternalCall(&GameObject_CompareTag)},
    {"OvanaEngine.GameObject::get_tag", InternalCall(&GameObject_get_tag)},
    {"OvanaEngine.GameObject::set_tag", InternalCall(&GameObject_set_tag)},
    {"OvanaEngine.GameObject::get_layer", InternalCall(&GameObject_get_layer)},
    {"OvanaEngine.GameObject::set_layer", InternalCall(&GameObject_set_layer)},
    {"OvanaEngine.GameObject::get_activeSelf", InternalCall(&GameObject_get_activeSelf)},
    {"OvanaEngine.GameObject::get_activeInHierarchy", InternalCall(&GameObject_get_activeInHierarchy)},
    {"OvanaEngine.GameObject::get_active", InternalCall(&GameObject_get_activeInHierarchy)},
    {"OvanaEngine.GameObject::SetActive", InternalCall(&GameObject_SetActive)},
    {"OvanaEngine.GameObject::set_active", InternalCall(&GameObject_SetActive)},
    {"OvanaEngine.GameObject::SetActiveRecursively", InternalCall(&GameObject_SetActiveRecursively)},
    {"OvanaEngine.GameObject::get_isStatic", InternalCall(&GameObject_get_isStatic)},
    {"OvanaEngine.GameObject::get_isStaticBatchable", InternalCall(&GameObject_get_isStaticBatchable)},
    {"OvanaEngine.GameObject::set_isStatic", InternalCall(&GameObject_set_isStatic)},
    {"OvanaEngine.GameObject::get_transform", InternalCall(&GameObjectShortcut<kTransformClassID, kExactClass>)},
    {"OvanaEngine.GameObject::get_camera", InternalCall(&GameObjectShortcut<kCameraClassID, kExactClass>)},
    {"OvanaEngine.GameObject::get_light", InternalCall(&GameObjectShortcut<kLightClassID, kExactClass>)},
    {"OvanaEngine.GameObject::get_animation", InternalCall(&GameObjectShortcut<kAnimationClassID, kExactClass>)},
    {"OvanaEngine.GameObject::get_renderer", InternalCall(&GameObjectShortcut<kRendererClassID, kClassOrDerived>)},
    {"OvanaEngine.GameObject::get_audio", InternalCall(&GameObjectShortcut<kAudioSourceClassID, kClassOrDerived>)},
    {"OvanaEngine.GameObject::get_collider", InternalCall(&GameObjectShortcut<kColliderClassID, kClassOrDerived>)},
    {"OvanaEngine.GameObject::get_rigidbody", InternalCall(&GameObjectShortcut<kRigidbodyClassID, kClassOrDerived>)},
    {"OvanaEngine.GameObject::get_particleEmitter",
     InternalCall(&GameObjectShortcut<kParticleEmitterClassID, kClassOrDerived>)},
    {"OvanaEngine.GameObject::get_particleSystem",
     InternalCall(&GameObjectShortcut<kParticleSystemClassID, kClassOrDerived>)},
    {"OvanaEngine.GameObject::get_constantForce",
     InternalCall(&GameObjectShortcut<kConstantForceClassID, kClassOrDerived>)},
    {"OvanaEngine.GameObject::get_hingeJoint",
     InternalCall(&GameObjectShortcut<kHingeJointClassID, kClassOrDerived>)},
    {"OvanaEngine.GameObject::get_networkView",
     InternalCall(&GameObjectShortcut<kNetworkViewClassID, kClassOrDerived>)},
    {"OvanaEngine.GameObject::get_guiElement",
     InternalCall(&GameObjectShortcut<kGUIElementClassID, kClassOrDerived>)},
    {"OvanaEngine.GameObject::get_guiText", InternalCall(&GameObjectShortcut<kGUITextClassID, kClassOrDerived>)},
    {"OvanaEngine.GameObject::get_guiTexture",
     InternalCall(&GameObjectShortcut<kGUITextureClassID, kClassOrDerived>)},
    {"OvanaEngine.GameObject::GetComponent", InternalCall(&GameObject_GetComponent)},
    {"OvanaEngine.GameObject::GetComponentByName", InternalCall(&GameObject_GetComponentByName)},
    {"OvanaEngine.GameObject::GetComponentsInternal", InternalCall(&GameObject_GetComponentsInternal)},
    {"OvanaEngine.GameObject::AddComponent", InternalCall(&GameObject_AddComponent)},
    {"OvanaEngine.GameObject::Internal_AddComponentWithType", InternalCall(&GameObject_Internal_AddComponentWithType)},
    {"OvanaEngine.GameObject::SendMessage", InternalCall(&GameObject_SendMessage)},
    {"OvanaEngine.GameObject::SendMessageUpwards", InternalCall(&GameObject_SendMessageUpwards)},
    {"OvanaEngine.GameObject::BroadcastMessage", InternalCall(&GameObject_BroadcastMessage)},
    {"OvanaEngine.GameObject::SampleAnimation", InternalCall(&GameObject_SampleAnimation)},
    {"OvanaEngine.GameObject::PlayAnimation", InternalCall(&GameObject_PlayAnimation)},
    {"OvanaEngine.GameObject::StopAnimation", InternalCall(&GameObject_StopAnimation)},
};

const InternalCallEntry kBehaviourCalls[] = {
    {"OvanaEngine.Behaviour::get_enabled", InternalCall(&Behaviour_get_enabled)},
    {"OvanaEngine.Behaviour::set_enabled", InternalCall(&Behaviour_set_enabled)},
};

// The constructor is listed although it does nothing, so that the script side's call to it finds a
// function.
const InternalCallEntry kMonoBehaviourCalls[] = {
    {"OvanaEngine.MonoBehaviour::.ctor", InternalCall(&MonoBehaviour_ctor)},
    {"OvanaEngine.MonoBehaviour::StartCoroutine_Auto", InternalCall(&MonoBehaviour_StartCoroutine_Auto)},
    {"OvanaEngine.MonoBehaviour::StartCoroutine", InternalCall(&MonoBehaviour_StartCoroutine)},
    {"OvanaEngine.MonoBehaviour::StopCoroutine", InternalCall(&MonoBehaviour_StopCoroutine)},
    {"OvanaEngine.MonoBehaviour::StopAllCoroutines", InternalCall(&MonoBehaviour_StopAllCoroutines)},
};

const InternalCallEntry kScriptableObjectCalls[] = {
    {"OvanaEngine.ScriptableObject::Internal_CreateScriptableObject",
     InternalCall(&ScriptableObject_Internal_CreateScriptableObject)},
};
}

// In each family the class name given here equals the part before "::" in its table's entries. A
// new entry has to go into the table with the same prefix.
const InternalCallFamily kObjectInternalCalls = MakeInternalCallFamily("OvanaEngine.Object", kObjectCalls);
const InternalCallFamily kComponentInternalCalls = MakeInternalCallFamily("OvanaEngine.Component", kComponentCalls);
const InternalCallFamily kGameObjectInternalCalls = MakeInternalCallFamily("OvanaEngine.GameObject", kGameObjectCalls);
const InternalCallFamily kBehaviourInternalCalls = MakeInternalCallFamily("OvanaEngine.Behaviour", kBehaviourCalls);
const InternalCallFamily kMonoBehaviourInternalCalls =
    MakeInternalCallFamily("OvanaEngine.MonoBehaviour", kMonoBehaviourCalls);
const InternalCallFamily kScriptableObjectInternalCalls =
    MakeInternalCallFamily("OvanaEngine.ScriptableObject", kScriptableObjectCalls);
