/*
 * Samples a row of poses at evenly spaced times and writes the results as seven curves on one
 * child's transform. AddGiantPartClip creates the clip, has FillGiantPartCurves fill it through
 * GiantPoseAt, then adds the events and puts the clip in the file. Pose and event times are shares
 * of the clip until they are multiplied by the motion's seconds.
 */
#include "DataTools/DataBuilder/Game/GameGiantPartClips.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Math/FloatConstants.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rotation.h"

// The first pose at or after the share closes the span, so the poses must be in rising order of
// at, and there must be at least one. Between 0 degrees at 0.2 and 40 degrees at 0.6, a share of
// 0.3 gives t = 0.25 and 10 degrees. A share past the last pose holds the last turn.
Vector3f GiantPoseAt(const std::vector<GiantPose>& poses, float at)
{
    for (size_t i = 1; i < poses.size(); ++i)
        if (at <= poses[i].at)
        {
            const float span = poses[i].at - poses[i - 1].at;
            // Two opening poses at the same share would divide by zero; t = 1 takes the second.
            const float t = span > 0.0f ? (at - poses[i - 1].at) / span : 1.0f;
            return poses[i - 1].euler + (poses[i].euler - poses[i - 1].euler) * t;
        }
    return poses.back().euler;
}

namespace
{
void FillGiantPartCurves(AnimationClip& clip, const GiantPartMotion& motion)
{
    std::vector<Keyframe> keys[7];
    for (int i = 0; i <= motion.keysPerClip; ++i)
    {
        // With keysPerClip 4 the shares are 0, 0.25, 0.5, 0.75 and 1. The count must be at least
        // 1.
        const float at = float(i) / motion.keysPerClip;
        const Quaternionf rotation = EulerToQuaternion(GiantPoseAt(*motion.poses, at) * (kPI / 180.0f));
        const Vector3f centre = motion.pivot + RotateVectorByQuat(rotation, motion.centreFromPivot);
        const float values[7] = {rotation.x, rotation.y, rotation.z, rotation.w, centre.x, centre.y, centre.z};
        for (int c = 0; c < 7; ++c)
            keys[c].push_back(Keyframe(at * motion.seconds, values[c]));
    }
    static const char* const kProperties[7] = {"localRotation.x",    "localRotation.y",    "localRotation.z",
                                               "localRotation.w",    "m_LocalPosition.x", "m_LocalPosition.y",
                                               "m_LocalPosition.z"};
    const PPtr<MonoScript> noScript;
    for (int c = 0; c < 7; ++c)
    {
        AnimationCurve curve;
        for (const Keyframe& key : keys[c])
            curve.AddKey(key);
        // Smoothing waits until the curve has all its keys, because a tangent depends on the
        // neighbouring keys.
        for (int k = 0; k < curve.GetKeyCount(); ++k)
            curve.SmoothTangents(k, 0.0f);
        clip.SetCurve(motion.part, kTransformClassID, noScript, kProperties[c], &curve);
    }
}
} // namespace

AnimationClip* AddGiantPartClip(GameBuildContext& context, const std::string& file, const std::string& name,
                                const GiantPartMotion& motion, int wrapMode,
                                const std::vector<std::pair<float, std::string>>& events)
{
    AnimationClip* clip = context.build.Create<AnimationClip>();
    if (clip == nullptr || name.empty())
        return nullptr;
    clip->SetName(name.c_str());
    FillGiantPartCurves(*clip, motion);
    for (const auto& point : events)
    {
        AnimationEvent event;
        event.time = point.first * motion.seconds;
        event.functionName = point.second;
        clip->AddEvent(event);
    }
    clip->SetSampleRate(30);
    clip->SetWrapMode(wrapMode);
    clip->EnsureMuscleClip();
    context.build.AddObject(file, *clip);
    return clip;
}
