// The demo's sine clips, written by the real libraries into the shared
// assets, load through the audio manager and come back through the loopback
// device as they decode.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "DataTools/DataBuilder/DemoAudioClips.h"
#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "PlatformDependent/Linux/OpenALOutput.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/Kit/SampleFormat.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FolderOperations.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/SignalCorrelation.h"

namespace
{
// The lock hands out the sound's own format.
std::vector<float> DecodedFrames(AudioKit::Sound& sound)
{
    AudioKit::SoundFormat format = AudioKit::kFormatNone;
    sound.getFormat(nullptr, &format, nullptr, nullptr);
    void* data = nullptr;
    unsigned int bytes = 0;
    // The largest length asks for the whole sound, and bytes tells how much was really handed out.
    EXPECT_EQ(sound.lock(0, 0xFFFFFFFFu, &data, nullptr, &bytes, nullptr), AudioKit::kOK);
    const int bytesPerSample = AudioKit::BytesPerSample(format);
    // An unknown sample size gives an empty result instead of a division by zero. For 16-bit mono,
    // 88200 bytes make 44100 samples.
    std::vector<float> frames(bytesPerSample > 0 ? bytes / unsigned(bytesPerSample) : 0);
    if (data != nullptr)
        AudioKit::SamplesToFloats(format, static_cast<const uint8_t*>(data), frames.size(), frames.data());
    // Only after the conversion, as data points at memory that belongs to the lock.
    sound.unlock(data, nullptr, bytes, 0);
    return frames;
}
} // namespace

// Writes the demo folder, starts an audio manager on the loopback device, resolves the objects of
// the shared assets and compares each clip's rendered output with its own decoded samples.
TEST(DemoAudioClips, EachEncodingLoadsAsOneSecondOfMono44100AndPlaysBackWhatItDecodes)
{
    ASSERT_TRUE(WriteDemoDataFolder(PathToAbsolutePath("AudioClipData")));
    OpenALLoopbackOutput loopback;
    // Set before the audio manager starts, so that its system plays into the loopback.
    AudioKit::SetPlatformOutput(&loopback);
    AudioManager& audio =
        *static_cast<AudioManager*>(CreateObjectFromClassID(kAudioManagerClassID, 0, kMemBaseObject, kCreateAndRegister));
    SetManagerPtrInContext(kAudioManager, &audio);
    audio.FinishLoad(0);
    ASSERT_NE(audio.GetSystem(), nullptr);

    PathNamePersistentManager manager(0, 2);
    const std::string path = "AudioClipData/sharedassets0.assets";
    // The lock covers the direct use of the serialized file and is released before the objects are
    // resolved below.
    manager.Lock();
    SerializedFile* file = manager.GetSerializedFileForPath(path);
    ASSERT_NE(nullptr, file);
    std::vector<int32_t> pathIDs;
    file->ListLoadableObjects(pathIDs);
    manager.Unlock();

    // Opened after the start-up, so only messages from loading and playing the clips count.
    LogCapture log;
    // Every object resolved is destroyed at the end: a later test's manager
    // hands out the same instance IDs.
    std::vector<Object*> loaded;
    // Keeps the order of the path IDs, which has to match kDemoAudioClips because the two are
    // compared by index.
    std::vector<AudioClip*> clips;
    for (int32_t pathID : pathIDs)
        if (Object* object = PPtr<Object>(manager.PathAndLocalIDToInstanceID(path, pathID)).Resolve())
        {
            loaded.push_back(object);
            if (AudioClip* clip = DynamicCast<AudioClip>(object))
                clips.push_back(clip);
        }
    // Stops here on a wrong count, since the loop below indexes clips up to the expected number.
    ASSERT_EQ(static_cast<int>(clips.size()), kDemoAudioClipCount) << log.Console();
    for (int i = 0; i < kDemoAudioClipCount; ++i)
    {
        AudioClip& clip = *clips[i];
        SCOPED_TRACE(kDemoAudioClips[i].name);
        EXPECT_STREQ(clip.GetName(), kDemoAudioClips[i].name);
        ASSERT_NE(clip.GetSound(), nullptr) << audio.GetLastErrorText();
        EXPECT_FLOAT_EQ(clip.GetLengthSec(), 1.0f);
        EXPECT_EQ(clip.GetSampleCount(), 44100u);
        EXPECT_EQ(clip.GetChannelCount(), 1);
        EXPECT_EQ(clip.GetFrequency(), 44100);
        EXPECT_EQ(clip.GetType(), kDemoAudioClips[i].type);

        const std::vector<float> decoded = DecodedFrames(*clip.GetSound());
        ASSERT_EQ(decoded.size(), 44100u);
        AudioKit::Channel* channel = clip.CreateChannel(nullptr);
        ASSERT_NE(channel, nullptr);
        // The mixer runs ahead of the device: start at the clock's next block, found in the output.
        unsigned int high = 0, low = 0;
        audio.GetSystem()->getDSPClock(&high, &low);
        // Joins the two 32-bit halves of the clock: high 1 and low 5 give 4294967301.
        const int64_t start = static_cast<int64_t>((uint64_t(high) << 32) | low);
        // The start is set before the channel is released from pause, so that it begins at exactly
        // that clock value.
        channel->setDelay(AudioKit::kDelayDSPClockStart, high, low);
        channel->setPaused(false);
        // Frames the device still has to render before the clip starts: a clock of 2048 with 1024
        // frames rendered gives 1024.
        const int64_t skip = start - loopback.RenderedFrames();
        ASSERT_GE(skip, 0);
        // Two floats per frame, for the silent lead and the clip's full second.
        std::vector<float> stereo(2 * size_t(skip + 44100));
        ASSERT_TRUE(loopback.Render(stereo.data(), static_cast<int>(skip + 44100)));
        std::vector<float> left;
        // Left samples sit at even indices, so a skip of 1024 makes the first one index 2048.
        for (int64_t f = 0; f < 44100; ++f)
            left.push_back(stereo[size_t(skip + f) * 2]);
        // Compares the shape of the signals, not each sample, so small differences from mixing do
        // not fail the test.
        EXPECT_GT(Correlation(left, decoded), 0.99);
    }
    EXPECT_TRUE(log.Messages().empty()) << log.Console();
    // Destroyed in the reverse of the order they were resolved in, while the audio manager still
    // exists.
    for (auto object = loaded.rbegin(); object != loaded.rend(); ++object)
        DestroyEngineObject(*object);
    // The context lets go of the manager before it is destroyed, and the output is reset last
    // because the manager's system plays into the local loopback.
    SetManagerPtrInContext(kAudioManager, nullptr);
    DestroyEngineObject(&audio);
    AudioKit::SetPlatformOutput(nullptr);
}
