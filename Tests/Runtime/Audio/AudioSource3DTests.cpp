// The audio source's 3D update and distance rolloff: gains by mode, the
// update pass and velocity, pan level and spread at the listener's distance,
// and ended channels.
#include <cmath>
#include <limits>

#include "Runtime/Dynamics/Rigidbody.h"
#include "Tests/Runtime/Audio/AudioSourceTestSupport.h"

using namespace AudioKit;

namespace
{
using AudioSource3D = AudioSourceFixture;

// CalculateRolloff is called on a source with no clip and no channel, so the gain comes from the
// stored distances, the mode, the curve and the manager's scale. The logarithmic cases follow min
// / (min + scale * (distance - min)), held at 1 inside min: with min 1, scale 2 and distance 2
// that is 1 / (1 + 2 * 1) = 1/3. The linear ones fall from 1 at min to 0 at max: (10 - 6) / (10 -
// 2) = 0.5.
TEST_F(AudioSource3D, TheRolloffGainFollowsTheModeDistancesAndScale)
{
    struct Case
    {
        const char* name;
        int mode;
        float minDistance, maxDistance, scale, distance, gain;
    };
    // The custom mode reads the curve at distance / max, and the default curve falls from 1 at 0
    // to 0 at 1, so 5 of 10 gives 0.5. A range without width (max at min, or max 0) and a mode
    // outside the known ones expect full gain, while a NaN distance expects silence.
    const Case cases[] = {
        {"logarithmic inside min", kRolloffLogarithmic, 1, 500, 1, 0.5f, 1.0f},
        {"logarithmic at min", kRolloffLogarithmic, 1, 500, 1, 1, 1.0f},
        {"logarithmic at twice min", kRolloffLogarithmic, 1, 500, 1, 2, 0.5f},
        {"logarithmic at 100", kRolloffLogarithmic, 1, 500, 1, 100, 0.01f},
        {"logarithmic past max is not cut off", kRolloffLogarithmic, 1, 50, 1, 1000, 0.001f},
        {"logarithmic scale 2: 2 acts as 3", kRolloffLogarithmic, 1, 500, 2, 2, 1.0f / 3.0f},
        {"logarithmic scale 2 inside min", kRolloffLogarithmic, 1, 500, 2, 0.5f, 1.0f},
        {"linear at min", kRolloffLinear, 2, 10, 1, 2, 1.0f},
        {"linear halfway", kRolloffLinear, 2, 10, 1, 6, 0.5f},
        {"linear at max", kRolloffLinear, 2, 10, 1, 10, 0.0f},
        {"linear past max", kRolloffLinear, 2, 10, 1, 30, 0.0f},
        {"linear with max at min", kRolloffLinear, 5, 5, 1, 30, 1.0f},
        {"custom at half max", kRolloffCustom, 1, 10, 1, 5, 0.5f},
        {"custom with max 0", kRolloffCustom, 0, 0, 1, 7, 1.0f},
        {"unknown mode 7", 7, 1, 10, 1, 7, 1.0f},
        {"NaN distance is silent, never NaN", kRolloffLinear, 1, 10, 1, kNaN, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AudioSource& source = MakeSource("source", nullptr);
        Manager().SetRolloffScale(c.scale);
        source.SetRolloffMode(c.mode);
        // Set as stored, without the setters' limits (max 0 is a custom case).
        StoredFieldSetter minField("MinDistance", c.minDistance), maxField("MaxDistance", c.maxDistance);
        // A setter carries a single field, so each distance needs its own Transfer.
        // CheckConsistency is left out here because it would hold the stored values to their
        // limits.
        source.Transfer(minField);
        source.Transfer(maxField);
        const float gain = source.CalculateRolloff(c.distance);
        EXPECT_NEAR(gain, c.gain, 1e-5f);
        EXPECT_FALSE(std::isnan(gain));
    }
    // The scale belongs to the manager, not to the source, so it outlasts the case that set it.
    Manager().SetRolloffScale(1.0f);
}

// The kit asks through the channel: the main channel's user data is the
// source; a 3D channel of no source is silent.
TEST_F(AudioSource3D, TheKitsRolloffReachesTheSourceOfTheChannel)
{
    AudioClip& clip = MakeToneClip(1.0f);
    AudioSource& source = MakeSource("source", &clip, Vector3f(0, 0, 4));
    MakeListener("ear");
    source.SetLoop(true);
    source.Play();
    EXPECT_EQ(AudioSource::GetSourceFromChannel(source.GetChannel()), &source);
    // A channel made for no source has no user data to lead the callback to a rolloff mode or
    // distances.
    Channel* orphan = clip.CreateChannel(nullptr);
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(AudioSource::GetSourceFromChannel(orphan), nullptr);
    const AudioKit::Vector there{0.0f, 0.0f, 4.0f};
    // The orphan sits exactly where the source does, so its silence can't come from a greater
    // distance.
    orphan->set3DAttributes(&there, nullptr);
    orphan->setPaused(false);
    // The first frame sends the source's place to the kit, the render moves the mix on, and the
    // second frame updates once more before the audibility is read.
    RunFrame(0.02);
    Render(2048);
    RunFrame(0.02);
    float audibility = 0.0f;
    source.GetChannel()->getAudibility(&audibility);
    // At distance 4 with a minimum of 1, the logarithmic rolloff gives 1 / 4 = 0.25.
    EXPECT_NEAR(audibility, 0.25f, 0.02f);
    EXPECT_FLOAT_EQ(AudioManager::RolloffCallback(source.GetChannel(), 4.0f), 0.25f);
    // Starting from 1 keeps a read that stored nothing from passing for silence.
    float orphanAudibility = 1.0f;
    ASSERT_EQ(orphan->getAudibility(&orphanAudibility), kOK);
    EXPECT_EQ(orphanAudibility, 0.0f);
    EXPECT_EQ(AudioManager::RolloffCallback(orphan, 4.0f), 0.0f);
    EXPECT_EQ(AudioManager::RolloffCallback(nullptr, 4.0f), 0.0f);
}

// A rigidbody on the source or above it moves the source's update from the frame to the fixed
// step. The velocity comes from the change of place, 0.1 in 0.02 s = 5, unless the source's own
// object has a body, whose velocity of 3 is then used.
TEST_F(AudioSource3D, AParentBodyMovesTheSourceToTheFixedStepAndItsOwnBodyGivesTheVelocity)
{
    struct Case
    {
        const char* name;
        bool parentBody;
        bool ownBody;
        int pass;
        float velocityX;
    };
    const Case cases[] = {
        {"no body: the frame, position change", false, false, kAudioPassFrame, 0.1f / 0.02f},
        {"body above: the fixed step, position change", true, false, kAudioPassFixedStep, 0.1f / 0.02f},
        {"own body: the fixed step, the body's velocity", false, true, kAudioPassFixedStep, 3.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Transform& parent = MakeTransform("parent");
        // The parent's body is not awoken: its presence above the source is enough to choose the
        // pass.
        if (c.parentBody)
            AddComponent<Rigidbody>(parent.GetGameObject());
        AudioSource& source = MakeSource("source", &MakeToneClip(1.0f), Vector3f::zero, &parent);
        if (c.ownBody)
        {
            // Awoken, it gets an actor in the physics scene, whose velocity
            // differs from the source's change of place.
            Rigidbody& body = AddComponent<Rigidbody>(source.GetGameObject());
            body.FinishLoad(0);
            ASSERT_NE(body.GetActor(), nullptr);
            // RunFrame drives no physics update, so the actor keeps this velocity while the test
            // moves the transform by hand.
            body.GetActor()->SetLinearVelocity(Vector3f(3.0f, 0.0f, 0.0f));
            ASSERT_EQ(body.GetVelocity(), Vector3f(3.0f, 0.0f, 0.0f));
        }
        source.SetLoop(true);
        source.Play();
        // Two frames at rest settle the pass and the last known place, so the move below is the
        // only change the next velocity can be taken from.
        RunFrame(0.02);
        RunFrame(0.02);
        EXPECT_EQ(source.GetUpdatePass(), c.pass);
        FindComponent<Transform>(source.GetGameObject())->SetPosition(Vector3f(0.1f, 0, 0));
        RunFrame(0.02);
        AudioKit::Vector position, velocity;
        source.GetChannel()->get3DAttributes(&position, &velocity);
        EXPECT_FLOAT_EQ(position.x, 0.1f);
        EXPECT_NEAR(velocity.x, c.velocityX, 1e-3f);
        // The fixture keeps every case's objects until the test ends, so the source is stopped
        // before the next case runs its frames.
        source.Stop();
    }
}

// A source that stands still is not handed its place again each update; one
// that turns or moves is: the cone heard from behind, then from the front,
// then from half the distance.
TEST_F(AudioSource3D, ATurnedOrMovedSourceReachesTheKitAgain)
{
    AudioSource& source = MakeSource("source", &MakeToneClip(1.0f), Vector3f(0, 0, 4));
    MakeListener("ear");
    source.SetInsideConeAngle(90.0f);
    source.SetOutsideConeAngle(180.0f);
    source.SetOutsideConeVolume(0.1f);
    source.SetLoop(true);
    source.Play();
    // The order matters: the frame sends the source's state to the kit, the render mixes with it,
    // and only then does the audibility show it.
    auto audibilityAfterAFrame = [&] {
        RunFrame(0.02);
        Render(1024);
        float audibility = 0.0f;
        source.GetChannel()->getAudibility(&audibility);
        return audibility;
    };
    Transform& transform = *FindComponent<Transform>(source.GetGameObject());
    // Facing +Z, away from the listener at the origin: the outside volume.
    EXPECT_NEAR(audibilityAfterAFrame(), 0.25f * 0.1f, 1e-4f);
    // Nothing moved since the last frame, so the kit must still hold the place and direction it
    // was given before.
    EXPECT_NEAR(audibilityAfterAFrame(), 0.25f * 0.1f, 1e-4f);
    // Half a turn about the up axis: facing the listener.
    transform.SetRotation(Quaternionf(0.0f, 1.0f, 0.0f, 0.0f));
    // The listener is now inside the inner cone, so only the distance is left: 1 / 4.
    EXPECT_NEAR(audibilityAfterAFrame(), 0.25f, 1e-4f);
    transform.SetPosition(Vector3f(0, 0, 2));
    EXPECT_NEAR(audibilityAfterAFrame(), 0.5f, 1e-4f);
    AudioKit::Vector position, velocity;
    source.GetChannel()->get3DAttributes(&position, &velocity);
    EXPECT_FLOAT_EQ(position.z, 2.0f);
    // From 4 to 2 within one frame of 0.02 s makes -2 / 0.02 = -100 units a second.
    EXPECT_NEAR(velocity.z, -2.0f / 0.02f, 1e-2f);
    // Standing still again: the velocity that reaches the kit is 0.
    audibilityAfterAFrame();
    source.GetChannel()->get3DAttributes(&position, &velocity);
    // The place is the same as in the frame before, yet the velocity did change, from -100 to 0.
    // Without one more update to the kit the channel would keep the old velocity.
    EXPECT_EQ(velocity.z, 0.0f);
}

TEST_F(AudioSource3D, PanLevelAndSpreadFollowTheListenersDistanceAndAreNotSentWithoutOne)
{
    AudioSource& source = MakeSource("source", &MakeToneClip(1.0f), Vector3f(0, 0, 5));
    // The curve's time is the distance as a share of the maximum distance: 0 at the listener, 1 at
    // the maximum.
    const AnimationCurve::KeyframeType fading[] = {{0.0f, 1.0f}, {1.0f, 0.0f}};
    source.GetPanLevelCurve().SetKeys(fading, 2);
    source.SetSpread(90.0f);
    source.SetMaxDistance(10.0f);
    source.SetLoop(true);
    source.Play();
    Channel* channel = source.GetChannel();
    // These marks go straight to the channel and differ from what the source would send, so
    // finding them unchanged after a frame shows that neither level was sent without a listener.
    channel->set3DPanLevel(0.3f);
    channel->set3DSpread(200.0f);
    RunFrame(0.02);
    float level = 0.0f, spread = 0.0f;
    channel->get3DPanLevel(&level);
    channel->get3DSpread(&spread);
    EXPECT_FLOAT_EQ(level, 0.3f);
    EXPECT_FLOAT_EQ(spread, 200.0f);
    AudioKit::Vector position, velocity;
    channel->get3DAttributes(&position, &velocity);
    // The position does not depend on a listener and is sent all the same.
    EXPECT_FLOAT_EQ(position.z, 5.0f);

    MakeListener("ear");
    RunFrame(0.02);
    channel->get3DPanLevel(&level);
    channel->get3DSpread(&spread);
    // The listener is at the origin and the source at 5 of at most 10, so the curve is read at
    // 0.5.
    EXPECT_NEAR(level, source.GetPanLevelCurve().Evaluate(0.5f), 1e-5f);
    EXPECT_NEAR(level, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(spread, 90.0f);

    // Closer: a new level; then a restart's new channel gets the same levels again.
    FindComponent<Transform>(source.GetGameObject())->SetPosition(Vector3f(0, 0, 2.5f));
    RunFrame(0.02);
    channel->get3DPanLevel(&level);
    // The distance is now 2.5 of 10. The expected level is read from the curve, since between its
    // keys the value depends on the interpolation.
    EXPECT_NEAR(level, source.GetPanLevelCurve().Evaluate(0.25f), 1e-5f);
    // Play on a playing source restarts it. No frame runs before the levels are read, so Play
    // itself must send them to the new channel.
    source.Play();
    Channel* restarted = source.GetChannel();
    restarted->get3DPanLevel(&level);
    restarted->get3DSpread(&spread);
    EXPECT_NEAR(level, source.GetPanLevelCurve().Evaluate(0.25f), 1e-5f);
    EXPECT_FLOAT_EQ(spread, 90.0f);
}

// The clip lasts 0.05 s, or 2205 samples, and the render covers 8820, well past its end. The
// source still holds the channel after that; the next update is what finds it ended and lets go of
// it.
TEST_F(AudioSource3D, AnEndedChannelIsForgottenAtTheNextUpdate)
{
    AudioSource& source = MakeSource("source", &MakeToneClip(0.05f));
    source.Play();
    RunFrame(0.02);
    EXPECT_TRUE(source.IsPlaying());
    Render(44100 / 5);
    EXPECT_NE(source.GetChannel(), nullptr);
    RunFrame(0.02);
    EXPECT_EQ(source.GetChannel(), nullptr);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FALSE(source.UpdateChannel3D(nullptr));
}

} // namespace
