/*
 * Sets up a kit system whose output is rendered by the test itself, so results do not depend on a
 * device or on timing. The constructor installs the loopback output before creating the system and
 * configures buffers, clock and speaker mode before init. The destructor goes the other way: the
 * system is released while its output is still installed.
 */
#include "Tests/Runtime/Audio/Kit/AudioKitTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace AudioKit;

LoopbackKit::LoopbackKit(unsigned int blockFrames, uint64_t clockStart, SpeakerMode mode)
{
    SetPlatformOutput(&output);
    EXPECT_EQ(System_Create(&system), kOK);
    EXPECT_EQ(system->setDSPBufferSize(blockFrames, 4), kOK);
    // The 64-bit clock goes in as two words: 2^32 + 5 becomes high 1, low 5.
    EXPECT_EQ(system->setDSPClockStart(static_cast<unsigned>(clockStart >> 32), static_cast<unsigned>(clockStart)), kOK);
    EXPECT_EQ(system->setSpeakerMode(mode), kOK);
    EXPECT_EQ(system->init(100, 0, nullptr), kOK);
}

LoopbackKit::~LoopbackKit()
{
    system->release();
    SetPlatformOutput(nullptr);
}

std::vector<float> LoopbackKit::Render(int frames)
{
    std::vector<float> out(size_t(frames) * output.Channels());
    EXPECT_TRUE(output.Render(out.data(), frames));
    return out;
}

Sound* LoopbackKit::Create(const std::vector<uint8_t>& bytes, uint32_t mode, int type, Result* result)
{
    // The kit gets a pointer into this copy, so it must live as long as the fixture. When kept
    // grows, the inner vectors are moved and their buffers stay where they are, so earlier sounds'
    // pointers remain valid.
    kept.push_back(bytes);
    CreateSoundExInfo info = {};
    info.size = sizeof(info);
    info.length = static_cast<unsigned>(bytes.size());
    info.suggestedSoundType = type;
    // Raw samples have no header, so their layout has to be given here.
    info.channelCount = 1;
    info.defaultFrequency = 44100;
    info.format = kFormatPCM16;
    Sound* sound = nullptr;
    const Result created = system->createSound(reinterpret_cast<const char*>(kept.back().data()), mode, &info, &sound);
    if (result != nullptr)
        *result = created;
    return created == kOK ? sound : nullptr;
}

std::vector<float> Deinterleave(const std::vector<float>& frames, int stride, int first)
{
    std::vector<float> out;
    for (size_t i = first; i < frames.size(); i += stride)
        out.push_back(frames[i]);
    return out;
}
