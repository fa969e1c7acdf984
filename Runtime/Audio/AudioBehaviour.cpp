#include "Runtime/Audio/AudioBehaviour.h"

IMPLEMENT_OBJECT_CLASS(AudioBehaviour, kAbstractClass)

// The behaviour starts enabled: nothing to add.
AudioBehaviour::AudioBehaviour(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
