/*
 * Builds one swinging animation and stores it twice under different names, the second time marked
 * as compressed. Each clip is filled from scratch with curves bound by object path, class and
 * property name, then given events, sample rate and wrap mode. The script is optional: it adds one
 * more curve.
 */
#include "DataTools/DataBuilder/DemoAnimationClips.h"

#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "Runtime/Animation/AnimationClip.h"

const char kDemoClipName[] = "DemoSwing";
const char kDemoCompressedClipName[] = "DemoSwingCompressed";

namespace
{
const int kLoopWrapMode = 2;

AnimationCurve Curve(std::initializer_list<Keyframe> keys)
{
    AnimationCurve curve;
    for (const Keyframe& key : keys)
        curve.AddKey(key);
    // A second pass, because a key's smooth tangent depends on its neighbours, which must all be
    // in the curve first.
    for (int i = 0; i < curve.GetKeyCount(); ++i)
        curve.SmoothTangents(i, 0.0f);
    return curve;
}

AnimationEvent Event(float time, const char* function, const char* data, int intParameter)
{
    AnimationEvent event;
    event.time = time;
    event.functionName = function;
    event.data = data;
    event.intParameter = intParameter;
    // A handler taking a float hears the event's own time.
    event.floatParameter = time;
    return event;
}
} // namespace

// A quarter turn about y and back, a bob of the arm whose material's green
// and script's speed rise and fall with it, and a light that pulses; every
// curve ends where it starts, so the loop has no seam.
void FillDemoAnimationClip(AnimationClip& clip, const PPtr<MonoScript>& script)
{
    const PPtr<MonoScript> noScript;
    // The y and w parts of a rotation about y. At time 1 they are the sine and cosine of 22.5
    // degrees, half the angle, so the arm is turned by 45 degrees; at 0 and 2 they are 0 and 1, no
    // turn. Changing one means changing the other, to keep the length at 1.
    const AnimationCurve y = Curve({Keyframe(0, 0), Keyframe(1, 0.38268343f), Keyframe(2, 0)});
    const AnimationCurve w = Curve({Keyframe(0, 1), Keyframe(1, 0.9238795f), Keyframe(2, 1)});
    clip.SetCurve("Arm", kTransformClassID, noScript, "localRotation.y", &y);
    clip.SetCurve("Arm", kTransformClassID, noScript, "localRotation.w", &w);
    const AnimationCurve bob = Curve({Keyframe(0, 1), Keyframe(0.5f, 1.25f), Keyframe(1.5f, 0.75f), Keyframe(2, 1)});
    clip.SetCurve("Arm", kTransformClassID, noScript, "m_LocalPosition.y", &bob);
    const AnimationCurve pulse = Curve({Keyframe(0, 0.5f), Keyframe(1, 2), Keyframe(2, 0.5f)});
    clip.SetCurve("Lamp", kLightClassID, noScript, "m_Intensity", &pulse);
    const AnimationCurve green = Curve({Keyframe(0, 0.25f), Keyframe(1, 1), Keyframe(2, 0.25f)});
    clip.SetCurve("Arm", kMaterialClassID, noScript, "_Color.g", &green);
    // A curve on a script needs to know which script, so an empty reference leaves "speed" out.
    if (script.GetInstanceID() != 0)
    {
        const AnimationCurve speed = Curve({Keyframe(0, 2), Keyframe(1, 6), Keyframe(2, 2)});
        clip.SetCurve("Arm", kMonoBehaviourClassID, script, "speed", &speed);
    }
    // The events fall on the highest and lowest keys of the bob, 1.25 at 0.5 and 0.75 at 1.5.
    clip.AddEvent(Event(0.5f, "OnStep", "left", 1));
    clip.AddEvent(Event(1.5f, "OnStep", "right", 2));
    clip.SetSampleRate(30);
    clip.SetWrapMode(kLoopWrapMode);
    clip.EnsureMuscleClip();
}

void AddDemoAnimationClips(DemoDataBuild& build, const std::string& fileName, MonoScript* script)
{
    const char* const names[] = {kDemoClipName, kDemoCompressedClipName};
    for (int i = 0; i < 2; ++i)
    {
        AnimationClip* clip = build.Create<AnimationClip>();
        // Stops at the first clip that cannot be made; one added before it stays.
        if (clip == nullptr)
            return;
        clip->SetName(names[i]);
        FillDemoAnimationClip(*clip, PPtr<MonoScript>(script));
        clip->SetCompressed(i == 1);
        build.AddObject(fileName, *clip);
    }
}
