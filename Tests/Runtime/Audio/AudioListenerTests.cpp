// The audio listener: which of several sets the kit's attributes and the
// sources' distance reference, degenerate directions, and the fixed step
// under a moving body.
#include "Runtime/Dynamics/Rigidbody.h"
#include "Tests/Runtime/Audio/AudioSourceTestSupport.h"

using namespace AudioKit;

namespace
{
using AudioListenerUpdate = AudioSourceFixture;

void ExpectVector(const AudioKit::Vector& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-4f);
    EXPECT_NEAR(v.y, y, 1e-4f);
    EXPECT_NEAR(v.z, z, 1e-4f);
}

TEST_F(AudioListenerUpdate, TheLaterEnabledListenerSetsTheKitsAttributesAndTheDistanceReference)
{
    AudioListener& first = MakeListener("first", Vector3f(0, 0, 0));
    AudioListener& second = MakeListener("second", Vector3f(0, 0, 20));
    AudioSource& source = MakeSource("source", &MakeToneClip(1.0f), Vector3f(0, 0, 10));
    const AnimationCurve::KeyframeType fading[] = {{0.0f, 1.0f}, {1.0f, 0.0f}};
    source.GetPanLevelCurve().SetKeys(fading, 2);
    source.SetMaxDistance(20.0f);
    source.SetLoop(true);
    source.Play();
    RunFrame(0.02);
    EXPECT_EQ(Manager().GetActiveListener(), &second);
    ExpectVector(KitDouble().listener[0], 0, 0, 20);

    // The first comes back after the second: it is now the later one.
    first.SetEnabled(false);
    first.SetEnabled(true);
    FindComponent<Transform>(first.GetGameObject())->SetPosition(Vector3f(0, 0, 8));
    RunFrame(0.02);
    EXPECT_EQ(Manager().GetActiveListener(), &first);
    ExpectVector(KitDouble().listener[0], 0, 0, 8);
    // The source measured to the first listener's position of this update: 2 m of 20.
    RunFrame(0.02);
    float level = 0.0f;
    source.GetChannel()->get3DPanLevel(&level);
    EXPECT_NEAR(level, source.GetPanLevelCurve().Evaluate(0.1f), 1e-5f);
}

TEST_F(AudioListenerUpdate, DegenerateDirectionsAreSentAsZero)
{
    struct Case
    {
        const char* name;
        Vector3f scale;
        Vector3f forward, up;
    };
    const Case cases[] = {
        {"upright", Vector3f(1, 1, 1), Vector3f(0, 0, 1), Vector3f(0, 1, 0)},
        {"scaled, still unit", Vector3f(3, 3, 3), Vector3f(0, 0, 1), Vector3f(0, 1, 0)},
        {"flat in z", Vector3f(1, 1, 0), Vector3f(0, 0, 0), Vector3f(0, 1, 0)},
        {"scale 0", Vector3f(0, 0, 0), Vector3f(0, 0, 0), Vector3f(0, 0, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AudioListener& listener = MakeListener("ear");
        FindComponent<Transform>(listener.GetGameObject())->SetLocalScale(c.scale);
        listener.UpdateAttributes();
        ExpectVector(KitDouble().listener[2], c.forward.x, c.forward.y, c.forward.z);
        ExpectVector(KitDouble().listener[3], c.up.x, c.up.y, c.up.z);
        listener.SetEnabled(false);
    }
}

TEST_F(AudioListenerUpdate, UnderAMovingBodyTheListenerUpdatesInTheFixedStep)
{
    Transform& vehicle = MakeTransform("vehicle");
    AddComponent<Rigidbody>(vehicle.GetGameObject());
    Transform& head = MakeTransform("head", &vehicle);
    AudioListener& listener = AddComponent<AudioListener>(head.GetGameObject());
    RunFrame(0.02);
    EXPECT_EQ(listener.GetUpdatePass(), kAudioPassFixedStep);
    const int before = CountKitCalls("set3DListenerAttributes");
    vehicle.SetPosition(Vector3f(0.5f, 0, 0));
    RunFrame(0.02);
    // One fixed step, no frame update.
    EXPECT_EQ(CountKitCalls("set3DListenerAttributes"), before + 1);
    ExpectVector(KitDouble().listener[0], 0.5f, 0, 0);
    ExpectVector(KitDouble().listener[1], 0.5f / Time().GetFixedDeltaTime(), 0, 0);

    // A frame without a fixed step sends nothing.
    RunFrame(0.001);
    EXPECT_EQ(CountKitCalls("set3DListenerAttributes"), before + 1);
}
} // namespace
