#pragma once
// AudioBehaviour: the abstract base of the audio components (source and
// listener). It adds nothing to the behaviour but its place in the class
// tree, and is constructed enabled.

#include "Runtime/GameCode/Behaviour.h"

class AudioBehaviour : public Behaviour
{
    DECLARE_OBJECT_CLASS(AudioBehaviour, kAudioBehaviourClassID, Behaviour)
public:
    AudioBehaviour(MemoryLabel label, ObjectCreationMode mode);
    ~AudioBehaviour() override {}
};

DECLARE_CLASS_ENTRY(AudioBehaviour)
