#pragma once
// Animation components on the real managed runtime: a game object with
// scripts of the test assembly and an Animation whose one clip runs over
// [0, 1], the journal the handlers write, and native calls for the handlers
// that act on the state a test is driving.

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationRegistration.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"

// What a script sees when it asks for a state outside the component's list.
const char kOutOfBounds[] = "OvanaException: Animation State out of bounds!";

namespace animation_runtime
{
// The state the handlers' native calls act on.
extern AnimationState* gFiring;
extern const InternalCallEntry kHandlerCalls[];
extern const int kHandlerCallCount;

struct EventSpec
{
    float time;
    const char* function;
    const char* data;
    int intParameter;
    float floatParameter;
};

class AnimationRuntimeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static const bool registered = (AddInternalCalls(kHandlerCalls, kHandlerCallCount), true);
        (void)registered;
        GetTestMonoManager();
        Journal();
    }
    void TearDown() override
    {
        gFiring = nullptr;
        for (int32_t id : m_Objects)
            if (Object* object = Object::IDToPointer(id))
                DestroyObjectChecked(object);
        Journal();
    }

    static std::string Journal()
    {
        ScriptingInvocation invocation("OvanaTests", "Journal", "Take");
        return ScriptingStringToUTF8(reinterpret_cast<MonoString*>(invocation.Invoke()));
    }

    // A game object with the scripts and an Animation whose one clip runs over
    // [0, 1] with the events; the state plays in the wrap mode.
    AnimationState& Actor(std::vector<const char*> scripts, std::vector<EventSpec> events, int wrapMode)
    {
        GameObject* gameObject = static_cast<GameObject*>(
            CreateObjectFromClassID(kGameObjectClassID, 0, kMemBaseObject, kCreateAndRegister));
        gameObject->Reset();
        gameObject->SetName("Actor");
        m_Objects.push_back(gameObject->GetInstanceID());
        Transform* transform =
            static_cast<Transform*>(CreateObjectFromClassID(kTransformClassID, 0, kMemBaseObject, kCreateAndRegister));
        transform->Reset();
        gameObject->AddComponentInternal(transform);
        for (const char* name : scripts)
        {
            MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(
                CreateObjectFromClassID(kMonoBehaviourClassID, 0, kMemBaseObject, kCreateAndRegister));
            behaviour->Reset();
            MonoClass* klass = GetTestClass(name);
            MonoScript* script = GetTestMonoManager().GetScriptForClass(klass);
            if (script == nullptr)
                script = CreateMonoScriptForClass(klass);
            behaviour->SetScript(PPtr<MonoScript>(script));
            gameObject->AddComponentInternal(behaviour);
            behaviours.push_back(behaviour);
        }
        clip = static_cast<AnimationClip*>(
            CreateObjectFromClassID(AnimationClip::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        clip->SetName("Events");
        m_Objects.push_back(clip->GetInstanceID());
        FloatCurve record;
        record.attribute = "m_Unused";
        record.classID = kTransformClassID;
        KeyframeT<float> first(0.0f, 0.0f);
        KeyframeT<float> last(1.0f, 1.0f);
        record.curve.AddKey(first);
        record.curve.AddKey(last);
        clip->GetFloatCurves().push_back(record);
        // Added last to first: of equal times the newest comes first.
        for (auto it = events.rbegin(); it != events.rend(); ++it)
        {
            AnimationEvent event;
            event.time = it->time;
            event.functionName = it->function;
            event.data = it->data != nullptr ? it->data : "";
            event.intParameter = it->intParameter;
            event.floatParameter = it->floatParameter;
            clip->AddEvent(event);
        }
        animation = static_cast<Animation*>(
            CreateObjectFromClassID(Animation::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        animation->Reset();
        gameObject->AddComponentInternal(animation);
        animation->GetAnimations().push_back(PPtr<AnimationClip>(clip));
        gameObject->Activate();
        AnimationState& state = *animation->GetState("Events");
        state.SetWrapMode(wrapMode);
        state.SetEnabled(true);
        state.SetWeightTargetImmediate(1.0f, false);
        gFiring = &state;
        return state;
    }
    // Time updates at the given global times, the journal after each.
    std::vector<std::string> Run(AnimationState& state, std::vector<double> times)
    {
        std::vector<std::string> lines;
        for (double time : times)
        {
            state.UpdateTime(time, *animation);
            lines.push_back(Journal());
        }
        return lines;
    }

    AnimationClip* clip = nullptr;
    Animation* animation = nullptr;
    std::vector<MonoBehaviour*> behaviours;

private:
    std::vector<int32_t> m_Objects;
};
} // namespace animation_runtime

using animation_runtime::AnimationRuntimeTest;
using animation_runtime::EventSpec;
