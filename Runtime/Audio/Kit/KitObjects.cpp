// The handles' operations: each takes the system's lock, finds its state and
// answers kErrInvalidHandle for a channel that has ended or been stolen.
//
// Sections: sounds; channels; groups; DSP units; reverbs.
#include <algorithm>
#include <cstring>

#include "Runtime/Audio/Kit/SampleFormat.h"
#include "Runtime/Audio/Kit/SoftwareSystem.h"

namespace AudioKit
{
namespace
{
using Guard = std::lock_guard<std::recursive_mutex>;
}

// ---- Sounds ------------------------------------------------------------------------------------------
Sound::~Sound() = default;

// The system deletes this object during the call, so no member may be touched afterwards and the
// caller's pointer is dead on return.
Result Sound::release()
{
    m_System->ReleaseSound(this);
    return kOK;
}

void SoftwareSystem::ReleaseSound(Sound* sound)
{
    Guard guard(m_Lock);
    // Channels playing the sound stop first, because they point at the state deleted below. The
    // lock is held throughout, so no other holder of it sees a channel with a dead sound.
    for (ChannelState& channel : m_Channels)
        if (channel.active && channel.sound == sound->m_State)
            StopChannel(channel);
    m_Sounds.erase(std::remove(m_Sounds.begin(), m_Sounds.end(), sound), m_Sounds.end());
    delete sound->m_State;
    delete sound;
}

Result Sound::getLength(unsigned int* length, TimeUnit unit)
{
    if (length == nullptr)
        return kErrInvalidParam;
    const DecodedFormat& format = m_State->format;
    switch (unit)
    {
    // Multiplies in 64 bits before dividing, which keeps the fraction of a second: 66150 frames at
    // 44100 Hz give 1500 ms.
    case kTimeUnitMS: *length = static_cast<unsigned int>(format.frames * 1000 / uint64_t(format.sampleRate)); return kOK;
    case kTimeUnitPCM: *length = static_cast<unsigned int>(format.frames); return kOK;
    // Counts bytes in the sound's own format, not in the floats kept in memory: 1000 stereo frames
    // of 16 bits are 4000 bytes.
    case kTimeUnitPCMBytes:
        *length = static_cast<unsigned int>(format.frames * format.channels * (format.bits / 8));
        return kOK;
    default: return kErrInvalidParam;
    }
}

Result Sound::getFormat(SoundType* type, SoundFormat* format, int* channels, int* bits)
{
    if (type != nullptr)
        *type = m_State->format.type;
    if (format != nullptr)
        *format = m_State->format.format;
    if (channels != nullptr)
        *channels = m_State->format.channels;
    if (bits != nullptr)
        *bits = m_State->format.bits;
    return kOK;
}

// Volume and pan are the constants 1 and 0; the frequency and priority come from the sound's
// state. Null pointers are skipped, so a caller can ask for just one value.
Result Sound::getDefaults(float* frequency, float* volume, float* pan, int* priority)
{
    if (frequency != nullptr)
        *frequency = m_State->defaultFrequency;
    if (volume != nullptr)
        *volume = 1.0f;
    if (pan != nullptr)
        *pan = 0.0f;
    if (priority != nullptr)
        *priority = m_State->priority;
    return kOK;
}

Result Sound::getMode(uint32_t* mode)
{
    if (mode == nullptr)
        return kErrInvalidParam;
    *mode = m_State->mode;
    return kOK;
}

// Loop bits and 2D/3D bits are two groups, each replaced as a whole. A group with no bit in `mode`
// keeps its old setting, and bits outside both groups are ignored.
Result Sound::setMode(uint32_t mode)
{
    Guard guard(m_System->Lock());
    if ((mode & kModeLoopMask) != 0)
        m_State->mode = (m_State->mode & ~kModeLoopMask) | (mode & kModeLoopMask);
    if ((mode & (kMode2D | kMode3D)) != 0)
        m_State->mode = (m_State->mode & ~uint32_t(kMode2D | kMode3D)) | (mode & (kMode2D | kMode3D));
    return kOK;
}

// A sample's samples in its own format, converted out of the floats the
// mixer plays and back in at unlock. A region past the sound's end wraps
// round to its start: that part is the second.
Result Sound::lock(unsigned int offset, unsigned int length, void** ptr1, void** ptr2, unsigned int* len1,
                   unsigned int* len2)
{
    if (ptr1 == nullptr || len1 == nullptr)
        return kErrInvalidParam;
    Guard guard(m_System->Lock());
    SoundState& state = *m_State;
    // A stream is refused, since locking works on the whole sound held in `pcm`.
    if (state.stream != nullptr)
        return kErrBadCommand;
    const size_t bytesPerSample = static_cast<size_t>(BytesPerSample(state.format.format));
    if (bytesPerSample == 0)
        return kErrFormat;
    // `pcm` is counted in single samples, not frames, so an offset has to fall on a sample but may
    // fall between the channels of a frame.
    const size_t total = state.pcm.size() * bytesPerSample;
    if (offset % bytesPerSample != 0 || offset >= total)
        return kErrInvalidParam;
    // Example with 1000 samples of 16 bits, offset 1800 and length 501: the total is 2000 bytes,
    // `wanted` rounds down to 500, `first` is the 200 bytes up to the end and `second` the 300
    // from the start.
    size_t wanted = std::min<size_t>(length, total);
    wanted -= wanted % bytesPerSample;
    const size_t first = std::min(wanted, total - offset);
    // A caller that passes no second pointer gets just the part before the sound's end.
    const size_t second = ptr2 != nullptr ? wanted - first : 0;
    // The sound has one lock buffer, and the pointers handed out lead into it. Another lock
    // refills it and may move it, so finish one lock before starting the next.
    state.lockBytes.resize(first + second);
    // Kept for unlock, which is handed pointers and lengths but no offset.
    state.lockFirstSample = offset / bytesPerSample;
    const SoundFormat format = state.format.format;
    FloatsToSamples(format, state.pcm.data() + state.lockFirstSample, first / bytesPerSample, state.lockBytes.data());
    FloatsToSamples(format, state.pcm.data(), second / bytesPerSample, state.lockBytes.data() + first);
    *ptr1 = state.lockBytes.data();
    *len1 = static_cast<unsigned int>(first);
    if (ptr2 != nullptr)
        *ptr2 = second != 0 ? state.lockBytes.data() + first : nullptr;
    if (len2 != nullptr)
        *len2 = static_cast<unsigned int>(second);
    return kOK;
}

Result Sound::unlock(void* ptr1, void* ptr2, unsigned int len1, unsigned int len2)
{
    Guard guard(m_System->Lock());
    SoundState& state = *m_State;
    const size_t bytesPerSample = static_cast<size_t>(BytesPerSample(state.format.format));
    uint8_t* bytes = state.lockBytes.data();
    // The first pointer must be the one lock gave out, and the lengths together may not exceed
    // what it converted. Shorter lengths are allowed and write back less.
    if (ptr1 != bytes || bytesPerSample == 0 || size_t(len1) + (ptr2 != nullptr ? len2 : 0) > state.lockBytes.size())
        return kErrInvalidParam;
    const size_t first = len1 / bytesPerSample;
    // Checked again before writing, so the floats never land past the end of `pcm`.
    if (state.lockFirstSample + first > state.pcm.size())
        return kErrInvalidParam;
    SamplesToFloats(state.format.format, bytes, first, state.pcm.data() + state.lockFirstSample);
    // The second part counts only if it starts right after `len1` bytes, as lock laid it out. It
    // goes back to the sound's first sample, because it is the part that wrapped.
    if (ptr2 == bytes + len1)
        SamplesToFloats(state.format.format, bytes + len1, std::min<size_t>(len2 / bytesPerSample, state.pcm.size()),
                        state.pcm.data());
    return kOK;
}

Result Sound::getMemoryUsed(unsigned int* bytes)
{
    if (bytes == nullptr)
        return kErrInvalidParam;
    // Uses capacity, not size, so memory reserved but not filled is counted. A stream adds its
    // ring; the lock buffer is not included.
    size_t used = sizeof(SoundState) + m_State->pcm.capacity() * sizeof(float);
    if (m_State->stream != nullptr)
        used += m_State->stream->ring.capacity() * sizeof(float);
    *bytes = static_cast<unsigned int>(used);
    return kOK;
}

Result Sound::setUserData(void* data)
{
    m_State->userData = data;
    return kOK;
}

Result Sound::getUserData(void** data)
{
    if (data == nullptr)
        return kErrInvalidParam;
    *data = m_State->userData;
    return kOK;
}

// ---- Channels ------------------------------------------------------------------------------------------
ChannelState* Channel::Resolve() const
{
    return m_System->ResolveChannel(m_Slot, m_Generation);
}

// Declares `guard` and `state` in the calling method, so the lock lasts until that method returns.
// The state pointer may be used only that long, as the slot can pass to another sound once the
// lock is free. A stale handle returns here, before any later line runs.
#define CHANNEL_STATE()                  \
    Guard guard(m_System->Lock());       \
    ChannelState* state = Resolve();     \
    if (state == nullptr)                \
        return kErrInvalidHandle;

Result Channel::stop()
{
    CHANNEL_STATE();
    m_System->StopChannel(*state);
    return kOK;
}

Result Channel::setPaused(bool paused)
{
    CHANNEL_STATE();
    state->paused = paused;
    return kOK;
}

Result Channel::getPaused(bool* paused)
{
    // Cleared before the handle is resolved, so a caller that ignores the error for an ended
    // channel reads false, not an unset value.
    if (paused != nullptr)
        *paused = false;
    CHANNEL_STATE();
    if (paused != nullptr)
        *paused = state->paused;
    return kOK;
}

// A handle that still resolves is a playing channel, so a paused one also answers true.
Result Channel::isPlaying(bool* playing)
{
    if (playing != nullptr)
        *playing = false;
    CHANNEL_STATE();
    if (playing != nullptr)
        *playing = true;
    return kOK;
}

Result Channel::setVolume(float volume)
{
    CHANNEL_STATE();
    state->volume = volume;
    return kOK;
}

Result Channel::getVolume(float* volume)
{
    CHANNEL_STATE();
    if (volume != nullptr)
        *volume = state->volume;
    return kOK;
}

Result Channel::setFrequency(float frequency)
{
    CHANNEL_STATE();
    state->frequency = frequency;
    return kOK;
}

Result Channel::setMute(bool mute)
{
    CHANNEL_STATE();
    state->mute = mute;
    return kOK;
}

Result Channel::getMute(bool* mute)
{
    CHANNEL_STATE();
    *mute = state->mute;
    return kOK;
}

Result Channel::getFrequency(float* frequency)
{
    CHANNEL_STATE();
    if (frequency != nullptr)
        *frequency = state->frequency;
    return kOK;
}

Result Channel::setPan(float pan)
{
    CHANNEL_STATE();
    // Out-of-range pans are clamped, not refused: 1.5 becomes 1 and the call succeeds.
    state->pan = pan < -1.0f ? -1.0f : pan > 1.0f ? 1.0f : pan;
    return kOK;
}

Result Channel::setPriority(int priority)
{
    CHANNEL_STATE();
    // Unlike pan, a bad priority is refused and the old one stays. Both ends, 0 and 256, are
    // accepted.
    if (priority < 0 || priority > 256)
        return kErrInvalidParam;
    state->priority = priority;
    return kOK;
}

Result Channel::getPriority(int* priority)
{
    CHANNEL_STATE();
    if (priority != nullptr)
        *priority = state->priority;
    return kOK;
}

// Changes this channel's own mode and leaves the sound's alone. The two bit groups are replaced as
// in Sound::setMode.
Result Channel::setMode(uint32_t mode)
{
    CHANNEL_STATE();
    if ((mode & kModeLoopMask) != 0)
        state->mode = (state->mode & ~kModeLoopMask) | (mode & kModeLoopMask);
    if ((mode & (kMode2D | kMode3D)) != 0)
    {
        state->mode = (state->mode & ~uint32_t(kMode2D | kMode3D)) | (mode & (kMode2D | kMode3D));
        // Cleared whenever a 2D or 3D bit is given, even when it repeats the mode already set.
        state->spatialised = false;
    }
    return kOK;
}

Result Channel::getMode(uint32_t* mode)
{
    CHANNEL_STATE();
    if (mode != nullptr)
        *mode = state->mode;
    return kOK;
}

Result Channel::setLoopCount(int count)
{
    CHANNEL_STATE();
    state->loopCount = count;
    return kOK;
}

Result Channel::setDelay(DelayType type, unsigned int high, unsigned int low)
{
    CHANNEL_STATE();
    if (type != kDelayDSPClockStart)
        return kErrUnsupported;
    // Widened before the shift, as shifting a 32-bit value by 32 is undefined. A high word of 1
    // and a low word of 5 give clock 4294967301, which getDelay splits back into the same two
    // words.
    state->startClock = (uint64_t(high) << 32) | low;
    return kOK;
}

Result Channel::getDelay(DelayType type, unsigned int* high, unsigned int* low)
{
    CHANNEL_STATE();
    if (type != kDelayDSPClockStart)
        return kErrUnsupported;
    if (high != nullptr)
        *high = static_cast<unsigned int>(state->startClock >> 32);
    if (low != nullptr)
        *low = static_cast<unsigned int>(state->startClock & 0xFFFFFFFFu);
    return kOK;
}

Result Channel::setPosition(unsigned int position, TimeUnit unit)
{
    CHANNEL_STATE();
    // A channel that plays a DSP unit has no position to move.
    if (state->sound == nullptr)
        return kErrBadCommand;
    const DecodedFormat& format = state->sound->format;
    // Milliseconds become frames, rounded down: 1500 ms at 44100 Hz is frame 66150. Any other unit
    // passes through unchanged until the next check lets PCM alone go on.
    uint64_t frame = unit == kTimeUnitMS ? uint64_t(position) * format.sampleRate / 1000 : position;
    if (unit != kTimeUnitMS && unit != kTimeUnitPCM)
        return kErrInvalidParam;
    if (state->sound->stream != nullptr)
    {
        StreamState& stream = *state->sound->stream;
        // The stream's lock is taken while the system's is held. Code that needs both must take
        // them in this order, or two threads could block each other.
        std::lock_guard<std::mutex> streamGuard(stream.lock);
        // The seek comes before the ring is touched, so when it fails the samples already decoded
        // are still there to play.
        if (!stream.decoder->Seek(frame))
            return kErrFileCouldNotSeek;
        // The ring holds samples from before the seek, which would otherwise be heard first.
        // Clearing `ended` matters for a stream that had already reached its end.
        stream.ring.clear();
        stream.readAt = 0;
        stream.ended = false;
        state->position = 0.0;
        return kOK;
    }
    // In a sound held in memory the last valid target is its final frame: with 1000 frames, 999 is
    // taken and 1000 refused.
    if (frame >= format.frames)
        return kErrInvalidParam;
    state->position = double(frame);
    return kOK;
}

Result Channel::getPosition(unsigned int* position, TimeUnit unit)
{
    CHANNEL_STATE();
    if (position == nullptr)
        return kErrInvalidParam;
    const double frame = state->position;
    // A channel playing a DSP unit has no sound and so no rate. Its position in milliseconds is
    // given as 0, which also avoids dividing by zero.
    const double rate = state->sound != nullptr ? state->sound->format.sampleRate : 0.0;
    if (unit == kTimeUnitMS && !(rate > 0.0))
    {
        *position = 0;
        return kOK;
    }
    *position = unit == kTimeUnitMS ? static_cast<unsigned int>(frame * 1000.0 / rate)
                                    : static_cast<unsigned int>(frame);
    return kOK;
}

Result Channel::setChannelGroup(ChannelGroup* group)
{
    CHANNEL_STATE();
    // A null group means the master, so a channel is not left without one and getChannelGroup can
    // follow the pointer unchecked.
    state->group = group != nullptr ? group->m_State : m_System->Master();
    return kOK;
}

Result Channel::getChannelGroup(ChannelGroup** group)
{
    CHANNEL_STATE();
    if (group != nullptr)
        *group = state->group->handle;
    return kOK;
}

Result Channel::getCurrentSound(Sound** sound)
{
    CHANNEL_STATE();
    // A channel playing a DSP unit succeeds with a null sound.
    if (sound != nullptr)
        *sound = state->sound != nullptr ? state->sound->handle : nullptr;
    return kOK;
}

Result Channel::set3DAttributes(const Vector* position, const Vector* velocity)
{
    CHANNEL_STATE();
    if (position != nullptr)
        state->position3D = *position;
    if (velocity != nullptr)
        state->velocity3D = *velocity;
    return kOK;
}

Result Channel::get3DAttributes(Vector* position, Vector* velocity)
{
    CHANNEL_STATE();
    if (position != nullptr)
        *position = state->position3D;
    if (velocity != nullptr)
        *velocity = state->velocity3D;
    return kOK;
}

Result Channel::set3DMinMaxDistance(float minDistance, float maxDistance)
{
    CHANNEL_STATE();
    // Written as negated comparisons so that NaN fails too. The minimum must be above 0, and may
    // equal the maximum.
    if (!(minDistance > 0.0f) || !(maxDistance >= minDistance))
        return kErrInvalidParam;
    state->minDistance = minDistance;
    state->maxDistance = maxDistance;
    return kOK;
}

Result Channel::get3DMinMaxDistance(float* minDistance, float* maxDistance)
{
    CHANNEL_STATE();
    if (minDistance != nullptr)
        *minDistance = state->minDistance;
    if (maxDistance != nullptr)
        *maxDistance = state->maxDistance;
    return kOK;
}

Result Channel::set3DPanLevel(float level)
{
    CHANNEL_STATE();
    state->panLevel = level < 0.0f ? 0.0f : level > 1.0f ? 1.0f : level;
    return kOK;
}

Result Channel::set3DSpread(float angle)
{
    CHANNEL_STATE();
    // Clamped to 0 to 360 degrees, so 400 is stored as 360.
    state->spread = angle < 0.0f ? 0.0f : angle > 360.0f ? 360.0f : angle;
    return kOK;
}

Result Channel::get3DPanLevel(float* level)
{
    CHANNEL_STATE();
    *level = state->panLevel;
    return kOK;
}

Result Channel::get3DSpread(float* angle)
{
    CHANNEL_STATE();
    *angle = state->spread;
    return kOK;
}

Result Channel::set3DDopplerLevel(float level)
{
    CHANNEL_STATE();
    state->dopplerLevel = level < 0.0f ? 0.0f : level > 5.0f ? 5.0f : level;
    return kOK;
}

Result Channel::set3DConeSettings(float insideAngle, float outsideAngle, float outsideVolume)
{
    CHANNEL_STATE();
    // Needs 0 <= inside <= outside <= 360. The angles are checked together before any is stored,
    // so a refused call leaves the old cone whole.
    if (insideAngle < 0.0f || outsideAngle < insideAngle || outsideAngle > 360.0f)
        return kErrInvalidParam;
    state->coneInside = insideAngle;
    state->coneOutside = outsideAngle;
    state->coneOutsideVolume = outsideVolume;
    return kOK;
}

Result Channel::set3DConeOrientation(const Vector* orientation)
{
    CHANNEL_STATE();
    if (orientation == nullptr)
        return kErrInvalidParam;
    state->coneOrientation = *orientation;
    return kOK;
}

Result Channel::addDSP(DSP* dsp)
{
    CHANNEL_STATE();
    if (dsp == nullptr)
        return kErrInvalidParam;
    // Leaves its old chain first, so a unit sits in one chain at most, and adding it again moves
    // it to the end. remove() takes the system's lock a second time, which the recursive mutex
    // allows, and resets the slot, so the slot is set after it.
    dsp->remove();
    state->dsps.push_back(dsp);
    dsp->m_ChannelSlot = m_Slot;
    return kOK;
}

Result Channel::getAudibility(float* audibility)
{
    CHANNEL_STATE();
    if (audibility != nullptr)
        *audibility = state->audibility * state->volume;
    return kOK;
}

Result Channel::setUserData(void* data)
{
    CHANNEL_STATE();
    state->userData = data;
    return kOK;
}

Result Channel::getUserData(void** data)
{
    // Nulled first, so an ended channel does not leave the caller with an old pointer.
    if (data != nullptr)
        *data = nullptr;
    CHANNEL_STATE();
    if (data != nullptr)
        *data = state->userData;
    return kOK;
}

#undef CHANNEL_STATE

// ---- Groups ------------------------------------------------------------------------------------------------
ChannelGroup::~ChannelGroup() = default;

Result ChannelGroup::release()
{
    // The master cannot be released: it takes in the channels and child groups of the groups that
    // are.
    if (m_State == m_System->Master())
        return kErrBadCommand;
    m_System->ReleaseGroup(this);
    return kOK;
}

void SoftwareSystem::ReleaseGroup(ChannelGroup* group)
{
    Guard guard(m_Lock);
    // All slots are checked, active or not, so none keeps a pointer to the state deleted below.
    GroupState* state = group->m_State;
    // Its channels and child groups go to the master.
    for (ChannelState& channel : m_Channels)
        if (channel.group == state)
            channel.group = m_Master;
    for (GroupState* child : state->children)
    {
        child->parent = m_Master;
        m_Master->children.push_back(child);
    }
    if (state->parent != nullptr)
    {
        // The parent's list must drop this group as well, or it would hold a deleted child.
        std::vector<GroupState*>& siblings = state->parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), state), siblings.end());
    }
    // The units outlive the group. Clearing their back pointer stops a later remove() from
    // reaching into the freed chain.
    for (DSP* dsp : state->dsps)
        dsp->m_Group = nullptr;
    m_Groups.erase(std::remove(m_Groups.begin(), m_Groups.end(), state), m_Groups.end());
    delete state;
    delete group;
}

Result ChannelGroup::setVolume(float volume)
{
    Guard guard(m_System->Lock());
    m_State->volume = volume;
    return kOK;
}

Result ChannelGroup::getVolume(float* volume)
{
    if (volume == nullptr)
        return kErrInvalidParam;
    Guard guard(m_System->Lock());
    *volume = m_State->volume;
    return kOK;
}

Result ChannelGroup::addGroup(ChannelGroup* child)
{
    if (child == nullptr || child == this)
        return kErrInvalidParam;
    Guard guard(m_System->Lock());
    // Climbs from this group to the top, looking for the child. If a parent holds a group and that
    // group tries to add the parent, the climb meets it and refuses; a loop would make walks like
    // this one endless.
    for (GroupState* up = m_State; up != nullptr; up = up->parent)
        if (up == child->m_State)
            return kErrDSPConnection;
    GroupState* state = child->m_State;
    if (state->parent != nullptr)
    {
        // A group has one parent, so it leaves the old one's list first. Adding it again to the
        // same parent just moves it to the end.
        std::vector<GroupState*>& siblings = state->parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), state), siblings.end());
    }
    state->parent = m_State;
    m_State->children.push_back(state);
    return kOK;
}

Result ChannelGroup::getParentGroup(ChannelGroup** parent)
{
    if (parent == nullptr)
        return kErrInvalidParam;
    Guard guard(m_System->Lock());
    *parent = m_State->parent != nullptr ? m_State->parent->handle : nullptr;
    return kOK;
}

Result ChannelGroup::addDSP(DSP* dsp)
{
    if (dsp == nullptr)
        return kErrInvalidParam;
    Guard guard(m_System->Lock());
    // remove() clears `m_Group`, so the new owner is written after it. A unit taken from a channel
    // or another group leaves that chain here.
    dsp->remove();
    m_State->dsps.push_back(dsp);
    dsp->m_Group = m_State;
    return kOK;
}

Result ChannelGroup::getNumChannels(int* count)
{
    if (count == nullptr)
        return kErrInvalidParam;
    Guard guard(m_System->Lock());
    *count = m_System->CountChannels(m_State);
    return kOK;
}

Result ChannelGroup::stop()
{
    m_System->StopGroup(m_State);
    return kOK;
}

Result ChannelGroup::setPaused(bool paused)
{
    Guard guard(m_System->Lock());
    m_State->paused = paused;
    return kOK;
}

Result ChannelGroup::getName(char* name, int length)
{
    if (name == nullptr || length <= 0)
        return kErrInvalidParam;
    // Copies at most length - 1 characters and then ends the string, as strncpy adds no terminator
    // when it cuts one short. A length of 8 gives up to 7 characters.
    std::strncpy(name, m_State->name.c_str(), static_cast<size_t>(length) - 1);
    name[length - 1] = '\0';
    return kOK;
}

// ---- DSP units ---------------------------------------------------------------------------------------------
Result DSP::release()
{
    m_System->RemoveDSP(this);
    return kOK;
}

// Takes no lock and does not check the slot: the caller holds the lock and passes a valid index,
// as DSP::remove does.
void SoftwareSystem::RemoveChannelDSP(int slot, DSP* dsp)
{
    std::vector<DSP*>& chain = m_Channels[slot].dsps;
    chain.erase(std::remove(chain.begin(), chain.end(), dsp), chain.end());
}

// Counts the active channels set directly on this group, paused ones included. Those of its child
// groups are left out. The caller holds the lock.
int SoftwareSystem::CountChannels(const GroupState* group)
{
    int count = 0;
    for (const ChannelState& channel : m_Channels)
        count += channel.active && channel.group == group ? 1 : 0;
    return count;
}

// Reaches just the channels directly on the group; those in child groups play on.
void SoftwareSystem::StopGroup(const GroupState* group)
{
    Guard guard(m_Lock);
    for (ChannelState& channel : m_Channels)
        if (channel.active && channel.group == group)
            StopChannel(channel);
}

void SoftwareSystem::RemoveDSP(DSP* dsp)
{
    Guard guard(m_Lock);
    // Detached before it is deleted, so no group's or channel's chain is left with a dead pointer.
    dsp->remove();
    // A channel that plays it ends with it.
    for (ChannelState& channel : m_Channels)
        if (channel.active && channel.generator == dsp)
            StopChannel(channel);
    m_DSPs.erase(std::remove(m_DSPs.begin(), m_DSPs.end(), dsp), m_DSPs.end());
    delete dsp;
}

// Takes the unit out of whichever chain holds it, using the back pointers that addDSP set. Calling
// it on a unit in no chain is harmless, so addDSP calls it without asking first.
Result DSP::remove()
{
    Guard guard(m_System->Lock());
    if (m_Group != nullptr)
        m_Group->dsps.erase(std::remove(m_Group->dsps.begin(), m_Group->dsps.end(), this), m_Group->dsps.end());
    m_Group = nullptr;
    if (m_ChannelSlot >= 0)
        m_System->RemoveChannelDSP(m_ChannelSlot, this);
    // -1 stands for no channel, since 0 is a real slot.
    m_ChannelSlot = -1;
    // Out of the graph: a channel that played it goes on silent.
    m_System->ForgetGenerator(this);
    return kOK;
}

Result DSP::setBypass(bool bypass)
{
    Guard guard(m_System->Lock());
    m_Bypass = bypass;
    return kOK;
}

Result DSP::getBypass(bool* bypass)
{
    if (bypass == nullptr)
        return kErrInvalidParam;
    *bypass = m_Bypass;
    return kOK;
}

Result DSP::setUserData(void* data)
{
    // Kept inside the unit's description, so this replaces the user data the description held
    // before.
    m_Description.userData = data;
    return kOK;
}

Result DSP::getUserData(void** data)
{
    if (data == nullptr)
        return kErrInvalidParam;
    *data = m_Description.userData;
    return kOK;
}

// ---- Reverbs --------------------------------------------------------------------------------------------------
Result Reverb::release()
{
    m_System->ReleaseReverb(this);
    return kOK;
}

void SoftwareSystem::ReleaseReverb(Reverb* reverb)
{
    Guard guard(m_Lock);
    // Taken off the system's list before it is deleted, so a walk of that list under the lock does
    // not meet a dead reverb.
    m_Reverbs.erase(std::remove(m_Reverbs.begin(), m_Reverbs.end(), reverb), m_Reverbs.end());
    delete reverb;
}

Result Reverb::setProperties(const ReverbProperties* properties)
{
    if (properties == nullptr)
        return kErrInvalidParam;
    // Copied whole, so the caller's struct need not outlive the call.
    m_Properties = *properties;
    return kOK;
}

Result Reverb::getProperties(ReverbProperties* properties)
{
    if (properties == nullptr)
        return kErrInvalidParam;
    *properties = m_Properties;
    return kOK;
}

Result Reverb::set3DAttributes(const Vector* position, float minDistance, float maxDistance)
{
    // A null position keeps the old one, while both distances are stored on each call.
    if (position != nullptr)
        m_Position = *position;
    m_MinDistance = minDistance;
    m_MaxDistance = maxDistance;
    return kOK;
}

Result Reverb::setActive(bool active)
{
    // Just sets a flag: an inactive reverb stays on the system's list with its properties and can
    // be switched on again.
    m_Active = active;
    return kOK;
}

Result Reverb::getActive(bool* active)
{
    if (active == nullptr)
        return kErrInvalidParam;
    *active = m_Active;
    return kOK;
}
} // namespace AudioKit
