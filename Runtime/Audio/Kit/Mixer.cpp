// The mixer: one block of interleaved floats from the group tree, channel by
// channel, each resampled linearly (a step of exactly 1 copies), panned and
// added; starts wait for their DSP clock. A DSP unit's output buffer starts
// as a copy of its input: what the unit leaves unwritten passes through.
// Every buffer is kept and only grows, so a block makes no heap call once
// the system has played its sounds for a block. Runs on the mixer thread, or on
// whoever renders an output on demand.
//
// Sections: the block; groups; channels; sources.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Audio/Kit/SoftwareSystem.h"

namespace AudioKit
{
// ---- The block ----------------------------------------------------------------------------------
void SoftwareSystem::MixBlock(float* interleaved)
{
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    const int frames = static_cast<int>(m_BlockFrames);
    std::memset(interleaved, 0, sizeof(float) * size_t(frames) * m_OutputChannels);
    if (m_Master != nullptr)
        MixGroup(*m_Master, interleaved, frames, 1.0f);
    m_Clock += static_cast<uint64_t>(frames);
}

// ---- Groups ------------------------------------------------------------------------------------------
void SoftwareSystem::MixGroup(GroupState& group, float* out, int frames, float parentVolume)
{
    if (group.paused)
        return;
    const float volume = parentVolume * group.volume;
    bool hasActiveDSP = false;
    for (DSP* dsp : group.dsps)
        hasActiveDSP = hasActiveDSP || (!dsp->m_Bypass && dsp->m_Description.read != nullptr);
    // A group with a DSP chain mixes into its own block first (volume after
    // the chain), kept in the group: grown once, never freed while it plays.
    const size_t samples = size_t(frames) * m_OutputChannels;
    float* target = out;
    float channelVolume = volume;
    if (hasActiveDSP)
    {
        group.ownBlock.resize(samples);
        group.processedBlock.resize(samples);
        std::fill(group.ownBlock.begin(), group.ownBlock.end(), 0.0f);
        target = group.ownBlock.data();
        channelVolume = 1.0f;
    }
    for (ChannelState& channel : m_Channels)
        if (channel.active && channel.group == &group)
            MixChannel(channel, target, frames, channelVolume);
    for (GroupState* child : group.children)
        MixGroup(*child, target, frames, channelVolume);
    if (!hasActiveDSP)
        return;
    for (DSP* dsp : group.dsps)
    {
        if (dsp->m_Bypass || dsp->m_Description.read == nullptr)
            continue;
        // What a unit leaves unwritten is what came in.
        std::copy(group.ownBlock.begin(), group.ownBlock.end(), group.processedBlock.begin());
        dsp->m_Description.read(dsp, group.ownBlock.data(), group.processedBlock.data(),
                                static_cast<unsigned int>(frames), m_OutputChannels, m_OutputChannels);
        group.ownBlock.swap(group.processedBlock);
    }
    for (size_t i = 0; i < samples; ++i)
        out[i] += group.ownBlock[i] * volume;
}

// ---- Channels -----------------------------------------------------------------------------------------
void SoftwareSystem::MixChannel(ChannelState& channel, float* out, int frames, float groupVolume)
{
    // A negative frequency plays a sample backwards. A stream decodes only
    // forwards, so it stands still at one, as any channel does at 0 (or NaN):
    // silent, not one sample held.
    // A channel without a sound plays a DSP unit (System::playDSP).
    const bool generated = channel.sound == nullptr;
    if (channel.paused || !(channel.frequency != 0.0f) ||
        (channel.frequency < 0.0f && !generated && channel.sound->stream != nullptr))
        return;
    int skip = 0;
    if (channel.startClock > m_Clock)
    {
        const uint64_t wait = channel.startClock - m_Clock;
        if (wait >= static_cast<uint64_t>(frames))
            return;
        skip = static_cast<int>(wait);
    }
    const int count = frames - skip;
    const int sourceChannels = generated ? m_OutputChannels : channel.sound->format.channels;
    const bool is3D = (channel.mode & kMode3D) != 0;
    int64_t got = count;
    if (generated)
    {
        // A unit played by itself: its input is silence, its output the
        // channel's sound; one taken out of the graph (or bypassed) is silent.
        m_ChannelScratch.resize(size_t(count) * sourceChannels);
        m_SourceScratch.resize(m_ChannelScratch.size());
        std::fill(m_ChannelScratch.begin(), m_ChannelScratch.end(), 0.0f);
        std::fill(m_SourceScratch.begin(), m_SourceScratch.end(), 0.0f);
        DSP* unit = channel.generator;
        if (unit != nullptr && !unit->m_Bypass && unit->m_Description.read != nullptr)
            unit->m_Description.read(unit, m_ChannelScratch.data(), m_SourceScratch.data(),
                                     static_cast<unsigned int>(count), sourceChannels, sourceChannels);
    }
    else
    {
        const double step = double(channel.frequency) * (is3D ? channel.pitch3D : 1.0f) / m_SampleRate;
        m_SourceScratch.resize(size_t(count) * sourceChannels);
        got = ReadSource(channel, m_SourceScratch.data(), count, step);
    }
    for (DSP* dsp : channel.dsps)
    {
        if (dsp->m_Bypass || dsp->m_Description.read == nullptr)
            continue;
        m_ChannelScratch.resize(m_SourceScratch.size());
        std::copy(m_SourceScratch.begin(), m_SourceScratch.end(), m_ChannelScratch.begin());
        dsp->m_Description.read(dsp, m_SourceScratch.data(), m_ChannelScratch.data(), static_cast<unsigned int>(got),
                                sourceChannels, sourceChannels);
        m_SourceScratch.swap(m_ChannelScratch);
    }

    // Gains from the source's channels to the speakers: the 2D pan, and for 3D
    // the update's gains mixed in by pan level.
    const int oc = m_OutputChannels;
    const float volume = channel.mute ? 0.0f : groupVolume * channel.volume;
    float gains2D[kMaxOutputChannels] = {};
    if (sourceChannels == 1 && oc >= 2)
    {
        gains2D[0] = channel.pan <= 0.0f ? 1.0f : 1.0f - channel.pan;
        gains2D[1] = channel.pan >= 0.0f ? 1.0f : 1.0f + channel.pan;
    }
    else
        gains2D[0] = 1.0f;
    float* target = out + size_t(skip) * oc;
    if (is3D && channel.spatialised)
    {
        float gains[kMaxOutputChannels];
        for (int c = 0; c < oc; ++c)
            gains[c] = volume * (channel.panLevel * channel.gains3D[c] + (1.0f - channel.panLevel) *
                                                                           (sourceChannels == 1 ? gains2D[c] : 1.0f));
        const float down = 1.0f / sourceChannels;
        if (sourceChannels == 1 && oc == 2)
        {
            const float left = gains[0], right = gains[1];
            const float* source = m_SourceScratch.data();
            for (int64_t i = 0; i < got; ++i)
            {
                target[2 * i] += source[i] * left;
                target[2 * i + 1] += source[i] * right;
            }
        }
        else
        {
            for (int64_t i = 0; i < got; ++i)
            {
                float mono = 0.0f;
                for (int s = 0; s < sourceChannels; ++s)
                    mono += m_SourceScratch[size_t(i) * sourceChannels + s];
                mono *= down;
                for (int c = 0; c < oc; ++c)
                    target[size_t(i) * oc + c] += mono * gains[c];
            }
        }
    }
    else if (sourceChannels == 1)
    {
        for (int64_t i = 0; i < got; ++i)
            for (int c = 0; c < oc; ++c)
                target[size_t(i) * oc + c] += m_SourceScratch[size_t(i)] * volume * (oc >= 2 ? gains2D[c] : 1.0f);
    }
    else
    {
        for (int64_t i = 0; i < got; ++i)
            for (int s = 0; s < sourceChannels; ++s)
                target[size_t(i) * oc + (s % oc)] += m_SourceScratch[size_t(i) * sourceChannels + s] * volume;
    }
    if (got < count)
        StopChannel(channel);
}

// ---- Sources --------------------------------------------------------------------------------------------
bool SoftwareSystem::FillStream(StreamState& stream, size_t frames, bool loop)
{
    const int channels = stream.decoder->Format().channels;
    float chunk[4096];
    const int64_t chunkFrames = 4096 / channels;
    bool restarted = false;
    while (!stream.ended && stream.ring.size() / channels - stream.readAt < frames)
    {
        const int64_t got = stream.decoder->Read(chunk, chunkFrames);
        if (got > 0)
        {
            stream.ring.insert(stream.ring.end(), chunk, chunk + got * channels);
            restarted = false;
            continue;
        }
        // A loop starts over; one that yields nothing even from the start has ended.
        if (!loop || restarted || !stream.decoder->Seek(0))
            stream.ended = true;
        restarted = true;
    }
    return stream.ring.size() / channels - stream.readAt >= frames;
}

int64_t SoftwareSystem::ReadSource(ChannelState& channel, float* frames, int64_t count, double step)
{
    SoundState& sound = *channel.sound;
    const int channels = sound.format.channels;
    const bool loop = (channel.mode & kModeLoopNormal) != 0 && channel.loopCount != 0;
    if (sound.stream == nullptr)
    {
        const int64_t length = std::min<int64_t>(static_cast<int64_t>(sound.format.frames),
                                                 static_cast<int64_t>(sound.pcm.size() / size_t(channels)));
        const float* pcm = sound.pcm.data();
        // A position outside the sound (its end, reached in an earlier block,
        // or one a negative or non-finite step left) reads nothing more from a
        // sound played once; a looping one goes on inside it.
        const auto keepInside = [&]() {
            if (channel.position >= 0.0 && channel.position < double(length))
                return true;
            if (!loop || length <= 0)
                return false;
            const double wrapped = std::isfinite(channel.position) ? std::fmod(channel.position, double(length)) : 0.0;
            channel.position = wrapped < 0.0 ? wrapped + double(length) : wrapped;
            if (!(channel.position < double(length)))
                channel.position = 0.0;
            return true;
        };
        if (!keepInside())
            return 0;
        // At the sound's own rate on a whole frame: runs of frames are copied.
        if (step == 1.0 && channel.position == std::floor(channel.position))
        {
            int64_t at = static_cast<int64_t>(channel.position);
            int64_t done = 0;
            while (done < count)
            {
                const int64_t run = std::min(count - done, length - at);
                std::memcpy(frames + size_t(done) * channels, pcm + size_t(at) * channels,
                            sizeof(float) * size_t(run) * channels);
                done += run;
                at += run;
                if (at < length)
                    continue;
                if (!loop)
                {
                    channel.position = double(at);
                    return done;
                }
                at = 0;
                if (channel.loopCount > 0)
                    --channel.loopCount;
            }
            channel.position = double(at);
            return count;
        }
        for (int64_t i = 0; i < count; ++i)
        {
            if (!keepInside())
                return i;
            const int64_t at = static_cast<int64_t>(channel.position);
            const float fraction = static_cast<float>(channel.position - double(at));
            int64_t next = at + 1;
            if (next >= length)
                next = loop ? 0 : -1;
            for (int c = 0; c < channels; ++c)
            {
                const float a = pcm[size_t(at) * channels + c];
                const float b = next >= 0 ? pcm[size_t(next) * channels + c] : 0.0f;
                frames[size_t(i) * channels + c] = fraction == 0.0f ? a : a + (b - a) * fraction;
            }
            channel.position += step;
            if (channel.position >= double(length))
            {
                if (!loop)
                    return i + 1;
                channel.position = std::fmod(channel.position, double(length));
                if (channel.loopCount > 0)
                    --channel.loopCount;
            }
        }
        return count;
    }

    StreamState& stream = *sound.stream;
    std::lock_guard<std::mutex> guard(stream.lock);
    const size_t needed = static_cast<size_t>(std::ceil(channel.position + double(count) * step)) + 2;
    FillStream(stream, needed, loop);
    const int64_t available = static_cast<int64_t>(stream.ring.size() / channels - stream.readAt);
    const float* ring = stream.ring.data() + stream.readAt * channels;
    int64_t produced = 0;
    for (; produced < count; ++produced)
    {
        if (!(channel.position >= 0.0))
            break;
        const int64_t at = static_cast<int64_t>(channel.position);
        if (at >= available)
            break;
        const float fraction = static_cast<float>(channel.position - double(at));
        for (int c = 0; c < channels; ++c)
        {
            const float a = ring[size_t(at) * channels + c];
            const float b = at + 1 < available ? ring[size_t(at + 1) * channels + c] : 0.0f;
            frames[size_t(produced) * channels + c] = fraction == 0.0f ? a : a + (b - a) * fraction;
        }
        channel.position += step;
    }
    // Frames behind the read position are done with.
    const size_t consumed = static_cast<size_t>(std::min<double>(channel.position, double(available)));
    stream.readAt += consumed;
    channel.position -= double(consumed);
    if (stream.readAt * channels * 2 > stream.ring.size())
    {
        stream.ring.erase(stream.ring.begin(), stream.ring.begin() + stream.readAt * channels);
        stream.readAt = 0;
    }
    return produced;
}
} // namespace AudioKit
