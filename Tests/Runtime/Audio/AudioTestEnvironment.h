#pragma once
// The object model with the audio classes, the transform, the rigidbody over
// the physics kit's scene, the physics manager's class and the time manager;
// a fixture whose audio manager (in its slot) makes its kit through the
// recording double.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Tests/Runtime/Audio/RecordingKitSystem.h"
#include "Tests/TestSupport/ObjectModelFixture.h"

// One test's (or one table row's) audio: the manager, the objects made, the double reset.
class AudioScope
{
public:
    AudioScope();
    ~AudioScope();
    AudioScope(const AudioScope&) = delete;
    AudioScope& operator=(const AudioScope&) = delete;

    AudioManager& Manager() { return *m_Manager; }
    // Starts the manager as a load from "mainData" would.
    void StartManager();
    AudioClip& MakeClip(const std::vector<uint8_t>& bytes, int type, int loadType, bool is3D = false);
    Object* Create(int classID);
    Transform& MakeTransform(const char* name, Transform* parent = nullptr);
    template <class T>
    T& AddComponent(GameObject& gameObject)
    {
        T* component = static_cast<T*>(Create(T::kClassID));
        component->Reset();
        gameObject.AddComponentInternal(component);
        return *component;
    }

private:
    AudioManager* m_Manager = nullptr;
    std::vector<Object*> m_Objects;
};

class AudioFixture : public ::testing::Test, public AudioScope
{
};
