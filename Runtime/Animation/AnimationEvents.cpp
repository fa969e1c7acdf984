/*
 * Delivers an animation event to script methods and reads or writes the native fields of the
 * managed event object. FireAnimationEvent walks the game object's components, looks up the method
 * by the event's function name and lets ClassifyParameter choose which event field becomes the
 * argument. A handler can run any script code, so the event list, the behaviour and the game
 * object may all change during a call. The code therefore works from a copy of the event, finds
 * the clip's record again by index and checks objects by instance ID before it touches them again.
 */
#include "Runtime/Animation/AnimationEvents.h"

#include <string>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"
#include "Runtime/Scripting/Backend/ScriptingLookupCaches.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
const CommonScriptingPosition kCommonSystemString = static_cast<CommonScriptingPosition>(31);
const CommonScriptingPosition kCommonAnimationEvent = static_cast<CommonScriptingPosition>(81);

// The parameter kinds a handler may take, tried in this order.
enum class EventParameter
{
    kNone,
    kFloat,
    kInt,
    kString,
    kEvent,
    kObject,
    kEnum,
    kUnsupported,
};

// Float, int, string and the event class must match exactly, while an Object parameter may be any
// subclass. Enums come last and share the int argument. A method with two parameters, or with one
// of type long, is unsupported.
EventParameter ClassifyParameter(const MethodHandle& method, const CommonScriptingClasses& common)
{
    const int count = ScriptingMethodGetArgumentCount(method);
    if (count == 0)
        return EventParameter::kNone;
    if (count != 1)
        return EventParameter::kUnsupported;
    MonoClass* parameter = ScriptingMethodGetFirstArgumentClass(method);
    // Must come before the comparisons: a common class that is itself null would otherwise match a
    // null parameter class.
    if (parameter == nullptr)
        return EventParameter::kUnsupported;
    if (parameter == common.Class(kCommonSystemSingle))
        return EventParameter::kFloat;
    if (parameter == common.Class(kCommonSystemInt32))
        return EventParameter::kInt;
    if (parameter == common.Class(kCommonSystemString))
        return EventParameter::kString;
    if (parameter == common.Class(kCommonAnimationEvent))
        return EventParameter::kEvent;
    MonoClass* object = common.Class(kCommonObject);
    if (object != nullptr && (parameter == object || ScriptingClassIsSubclassOf(parameter, object)))
        return EventParameter::kObject;
    if (ScriptingClassIsEnum(parameter))
        return EventParameter::kEnum;
    return EventParameter::kUnsupported;
}

// Null for a null event or an unknown field name, which turns the setter below into a no-op and
// lets the getters return their defaults.
MonoClassField* EventField(MonoObject* event, const char* name)
{
    return event != nullptr ? mono_class_get_field_from_name(mono_object_get_class(event), name) : nullptr;
}

// The event record again: a handler may have changed the clip's events.
const AnimationEvent* FindRecord(AnimationState& state, size_t index)
{
    // The index is checked against the list as it is now, since a handler may have shortened it or
    // changed the state's clip.
    AnimationClip* clip = state.GetClip();
    if (clip == nullptr || index >= clip->GetEvents().size())
        return nullptr;
    return &clip->GetEvents()[index];
}
} // namespace

// ---- The managed event's fields -------------------------------------------------------------------
AnimationEvent* GetManagedEventRecord(MonoObject* event)
{
    AnimationEvent* record = nullptr;
    if (MonoClassField* field = EventField(event, "m_Ptr"))
        mono_field_get_value(event, field, &record);
    return record;
}

void SetManagedEventRecord(MonoObject* event, AnimationEvent* record)
{
    // Mono takes the address of the value to store, hence the pointer to the pointer.
    if (MonoClassField* field = EventField(event, "m_Ptr"))
        mono_field_set_value(event, field, &record);
}

int GetManagedEventSource(MonoObject* event)
{
    // Stays 0 without an event or field, which callers read as an event not made by a script.
    int32_t source = 0;
    if (MonoClassField* field = EventField(event, "m_Source"))
        mono_field_get_value(event, field, &source);
    return source;
}

// ---- Calling one event ----------------------------------------------------------------------------
bool FireAnimationEvent(const AnimationEvent& event, AnimationState& state, Animation& animation)
{
    GameObject* gameObject = animation.GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return false;
    MonoManager* manager = GetMonoManagerPtr();
    // Only a missing or inactive game object gives false; with no manager nothing can be called,
    // yet the result is true.
    if (manager == nullptr)
        return true;
    const CommonScriptingClasses& common = manager->GetCommonClasses();
    // What the calls need is copied: a handler may change the clip's events,
    // and a handler's managed event is bound to this copy, which outlives the
    // call wherever the clip's list moves its records meanwhile.
    AnimationEvent copy = event;
    copy.stateSender = &state;
    AnimationClip* clip = state.GetClip();
    // Tells whether the event is an element of the clip's own list. If so, its index is kept and
    // the record is looked up again around each call, because a changed list may have moved it. If
    // not, &event is used directly, so the caller must keep it alive until this returns.
    const bool listed = clip != nullptr && !clip->GetEvents().empty() && &event >= &clip->GetEvents().front() &&
                        &event <= &clip->GetEvents().back();
    const size_t index = listed ? static_cast<size_t>(&event - &clip->GetEvents().front()) : 0;
    // Taken while the object is known to exist; after a call the pointer alone could not show
    // whether it still does.
    const int32_t gameObjectID = gameObject->GetInstanceID();
    // The count is read again each round, as a handler may add or remove components.
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        if (gameObject->GetComponentClassIDAtIndex(i) != kMonoBehaviourClassID)
            continue;
        MonoBehaviour* behaviour = DynamicCast<MonoBehaviour>(gameObject->GetComponentPtrAtIndex(i));
        MonoObject* instance = behaviour != nullptr ? behaviour->GetInstance() : nullptr;
        if (instance == nullptr)
            continue;
        const MethodHandle* method = manager->GetMethodCache().GetMethod(ScriptingObjectGetClass(instance),
                                                                         copy.functionName.c_str(), kMethodInstanceOnly);
        // A script without a method of that name is passed over without a message.
        if (method == nullptr)
            continue;
        ScriptingInvocation invocation(method);
        invocation.object = instance;
        invocation.logContext = behaviour;
        MonoObject* managedEvent = nullptr;
        switch (ClassifyParameter(*method, common))
        {
        case EventParameter::kNone:
            break;
        case EventParameter::kFloat:
            invocation.arguments.AddFloat(copy.floatParameter);
            break;
        case EventParameter::kInt:
        case EventParameter::kEnum:
            invocation.arguments.AddInt(copy.intParameter);
            break;
        case EventParameter::kString:
            invocation.arguments.AddString(copy.data.c_str());
            break;
        case EventParameter::kEvent:
            // Bound to the record for the call only; the constructor is not run.
            managedEvent = ScriptingObjectNew(common.Class(kCommonAnimationEvent));
            // If the object could not be created, the handler is still called, with a null
            // argument.
            if (managedEvent != nullptr)
                SetManagedEventRecord(managedEvent, &copy);
            invocation.arguments.AddObject(managedEvent);
            break;
        case EventParameter::kObject:
            invocation.arguments.AddObject(GetManagedWrapper(copy.objectReferenceParameter.Resolve()));
            break;
        case EventParameter::kUnsupported:
            ErrorStringObject(Format("Failed to call AnimationEvent %s of class %s.\nThe function must have either 0 or 1 "
                                     "parameters and the parameter can only be: string, float, int, enum, Object and "
                                     "AnimationEvent.",
                                     copy.functionName.c_str(), behaviour->GetScriptClassName().c_str()),
                              behaviour->GetInstanceID());
            // Goes on to the next component; a break would only leave the switch and invoke the
            // method without its argument.
            continue;
        }
        const int32_t behaviourID = behaviour->GetInstanceID();
        // The old value is restored rather than cleared, so a handler that fires further events
        // does not switch the flag off for the call around it.
        const bool savedFlag = GetDisableImmediateDestruction();
        SetDisableImmediateDestruction(true);
        // The sender is set on the clip's record only for the length of the call. It is looked up
        // anew for each component, since an earlier handler may have changed the list.
        if (const AnimationEvent* record = listed ? FindRecord(state, index) : &event)
            record->stateSender = &state;
        MonoObject* returned = invocation.Invoke();
        SetDisableImmediateDestruction(savedFlag);
        // The ID check comes first because the handler may have destroyed the behaviour, and only
        // a live one may be asked whether its instance is still bound.
        if (returned != nullptr && Object::IDToPointer(behaviourID) == behaviour && behaviour->IsInstanceBound())
            behaviour->HandleCoroutineReturnValue(method, returned);
        if (const AnimationEvent* record = listed ? FindRecord(state, index) : &event)
            record->stateSender = nullptr;
        // A script may keep the managed event after the call. Its pointer leads to the local copy,
        // which ends with this function, so it is cleared.
        if (managedEvent != nullptr)
            SetManagedEventRecord(managedEvent, nullptr);
        // A handler may have taken the game object's components apart.
        if (Object::IDToPointer(gameObjectID) != gameObject)
            break;
    }
    return true;
}
