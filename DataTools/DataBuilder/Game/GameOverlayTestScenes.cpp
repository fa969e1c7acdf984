/*
 * Builds a scene with a camera on black and a character with one child part, whose Animation holds
 * four looping clips that the scene itself never starts. BuildAnimationOverlay makes the camera,
 * character and part first and stops with a failure if a piece of the character is missing. It
 * then adds each clip that AddStillClip returns. A clip that cannot be made reports its own
 * failure and is left out while the build goes on.
 */
#include "DataTools/DataBuilder/Game/GameOverlayTestScenes.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Mono/MonoBehaviour.h"

namespace
{
const char* const kOverlayClips[] = {"OverlayA", "OverlayB", "OverlayC", "OverlayD"};

// A clip of one flat curve: the overlay reads only its state.
AnimationClip* AddStillClip(GameBuildContext& context, const std::string& file, const char* name)
{
    AnimationClip* clip = context.build.Create<AnimationClip>();
    if (clip == nullptr)
    {
        context.Fail(std::string("the clip ") + name + " could not be made");
        return nullptr;
    }
    clip->SetName(name);
    AnimationCurve flat;
    flat.AddKey(Keyframe(0.0f, 0.0f));
    flat.AddKey(Keyframe(1.0f, 0.0f));
    // The curve finds its target by the name "Overlay Part", so that object must keep this name
    // and stay a direct child of the character that holds the Animation.
    clip->SetCurve("Overlay Part", kTransformClassID, PPtr<MonoScript>(), "m_LocalPosition.y", &flat);
    clip->SetSampleRate(30);
    clip->SetWrapMode(kWrapLoop);
    clip->EnsureMuscleClip();
    context.build.AddObject(file, *clip);
    return clip;
}
} // namespace

GameObject* BuildAnimationOverlay(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    DemoDataBuild& build = context.build;
    Transform* root = nullptr;
    AddDemoGameObject(build, file, "Animation Overlay Root", root, FirstLevelPathID(file));
    // Black behind the bars, so their colours read as the overlay's alphas over nothing.
    Camera* camera = AddGameCamera(build, file, "Main Camera", GameAt(Vector3f(0.0f, 0.0f, -5.0f)),
                                   context.Tag("Tags.Camera"), ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f));
    GameObject* character = AddPlacedObject(build, file, "Overlay Character", GamePlacement());
    GameObject* part = AddPlacedObject(build, file, "Overlay Part", GamePlacement());
    Animation* animation = AddGameComponent<Animation>(build, file, character);
    if (character == nullptr || part == nullptr || animation == nullptr)
    {
        context.Fail("the overlay's character could not be made");
        return nullptr;
    }
    MakeGameChild(*character, *part);
    // The clips join the Animation in the order of kOverlayClips, A to D.
    for (const char* name : kOverlayClips)
        if (AnimationClip* clip = AddStillClip(context, file, name))
            animation->GetAnimations().push_back(PPtr<AnimationClip>(clip));
    // With automatic play off, no state is already running when the probe begins to arrange them.
    animation->SetPlayAutomatically(false);
    AddGameBehaviour(context, file, character, "AnimationStateOverlay");
    AddGameBehaviour(context, file, AddPlacedObject(build, file, "Probe", GamePlacement()), "OverlayFramesProbe");
    return camera != nullptr ? &camera->GetGameObject() : nullptr;
}
