#pragma once
// The call of one animation event: the method of the event's name on every
// script component of the animated game object, with at most one argument
// taken from the event; and the two fields of a managed AnimationEvent.

#include "Runtime/Scripting/ScriptingTypes.h"

class Animation;
class AnimationState;
struct AnimationEvent;

// False when the game object is not active (nothing is called).
bool FireAnimationEvent(const AnimationEvent& event, AnimationState& state, Animation& animation);

// The managed AnimationEvent's native record and its source flag (1: made by
// a script, which may change it; anything else: handed to a handler), found
// by the runtime's field offsets rather than by a layout assumed here.
AnimationEvent* GetManagedEventRecord(MonoObject* event);
void SetManagedEventRecord(MonoObject* event, AnimationEvent* record);
int GetManagedEventSource(MonoObject* event);
