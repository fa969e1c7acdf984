// The first level's sound: the listener on "Main Camera"; a 2D source that
// plays the Ogg Vorbis 440 Hz clip once at load; and "Demo Tone", a looping
// 3D 660 Hz source with logarithmic rolloff from 1 m to 50 m, 2 m straight
// ahead of the camera (the demo's audio behaviour moves it to 8 m); and
// "Demo Script Clip", a source without a clip that its behaviour gives one it
// makes (its samples come from a script). The listener's script filter
// processes all of it. Nothing here draws: the frames stay as they were.
#include "DataTools/DataBuilder/DemoLevelAudio.h"

#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform/Transform.h"

namespace
{
struct DemoSourceRow
{
    const char* objectName;
    const char* clipName;
    bool loop;
    float minDistance, maxDistance;
    float distanceAhead;  // from the camera along its forward direction
};

const DemoSourceRow kLevelSources[] = {
    {"Demo Chime", "SineVorbis", false, 1.0f, 500.0f, 0.0f},
    {"Demo Tone", "ToneWAV660", true, 1.0f, 50.0f, kDemoToneNearDistance},
};

AudioSource* AddLevelSource(DemoDataBuild& build, const std::string& fileName, const DemoSourceRow& row,
                       const Transform& eye, GameObject*& placed)
{
    Transform* transform = nullptr;
    placed = AddDemoGameObject(build, fileName, row.objectName, transform);
    AudioSource* source = build.Create<AudioSource>();
    auto* clip = static_cast<AudioClip*>(FindDemoObjectNamed(kAudioClipClassID, row.clipName));
    if (placed == nullptr || source == nullptr || clip == nullptr)
        return nullptr;
    transform->SetLocalPositionWithoutNotification(eye.GetPosition() +
                                                   eye.TransformDirection(Vector3f(0, 0, 1)) * row.distanceAhead);
    source->Reset();
    source->SetAudioClip(PPtr<AudioClip>(clip));
    source->SetPlayOnAwake(true);
    source->SetLoop(row.loop);
    source->SetRolloffMode(kRolloffLogarithmic);
    source->SetMaxDistance(row.maxDistance);
    source->SetMinDistance(row.minDistance);
    AttachDemoComponent(*placed, *source);
    build.AddObject(fileName, *source);
    return source;
}

// A source that waits for its behaviour: no clip, not played on awake.
GameObject* AddScriptClipSource(DemoDataBuild& build, const std::string& fileName, const Transform& eye)
{
    Transform* transform = nullptr;
    GameObject* placed = AddDemoGameObject(build, fileName, "Demo Script Clip", transform);
    AudioSource* source = build.Create<AudioSource>();
    if (placed == nullptr || source == nullptr)
        return nullptr;
    transform->SetLocalPositionWithoutNotification(eye.GetPosition());
    source->Reset();
    source->SetPlayOnAwake(false);
    AttachDemoComponent(*placed, *source);
    build.AddObject(fileName, *source);
    return placed;
}
} // namespace

DemoLevelAudioObjects AddDemoLevelAudio(DemoDataBuild& build, const std::string& fileName)
{
    DemoLevelAudioObjects objects;
    auto* camera = static_cast<GameObject*>(FindDemoObjectNamed(kGameObjectClassID, "Main Camera"));
    const Transform* eye = camera != nullptr ? FindComponent<Transform>(*camera) : nullptr;
    AudioListener* listener = build.Create<AudioListener>();
    if (eye == nullptr || listener == nullptr)
        return objects;
    AttachDemoComponent(*camera, *listener);
    build.AddObject(fileName, *listener);
    objects.listener = camera;
    for (const DemoSourceRow& row : kLevelSources)
    {
        GameObject* placed = nullptr;
        if (AddLevelSource(build, fileName, row, *eye, placed) != nullptr && row.loop)
            objects.tone = placed;
    }
    objects.scriptClip = AddScriptClipSource(build, fileName, *eye);
    return objects;
}
