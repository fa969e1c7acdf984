#pragma once
// The call of one animation event: the method of the event's name on every
// script component of the animated game object, with at most one argument
// taken from the event.

class Animation;
class AnimationState;
struct AnimationEvent;

// False when the game object is not active (nothing is called).
bool FireAnimationEvent(const AnimationEvent& event, AnimationState& state, Animation& animation);
