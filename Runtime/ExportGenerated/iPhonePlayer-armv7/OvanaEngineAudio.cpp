// The audio families: the source's playback and settings
// (OvanaEngine.AudioSource), the master volume (OvanaEngine.AudioListener)
// and the clip's samples, script-made clips and lengths (OvanaEngine.AudioClip).
//
// Sections: sources; the listener; clips; the tables.

#include <cstdint>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/AudioBindings.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"

namespace
{
// ---- Sources ------------------------------------------------------------------------------------------
// A script's delay counts samples at 44100 Hz; the kit starts at its own rate.
const double kScriptDelayRate = 44100.0;

// The simple setters here share one pattern: the receiver lookup is both the test and the pointer,
// so a script object that yields no native source changes nothing. The value goes on as it came,
// without a range check in this layer, so any clamping is up to AudioSource.
void AudioSource_set_rolloffMode(MonoObject* self, int mode)
{
    if (AudioSource* source = GetNativeFromManaged<AudioSource>(self))
        source->SetRolloffMode(mode);
}

int AudioSource_get_rolloffMode(MonoObject* self)
{
    AudioSource* source = GetNativeFromManaged<AudioSource>(self);
    // The mode crosses as a plain int, and 0 is the answer when there is no source to ask.
    return source != nullptr ? source->GetRolloffMode() : 0;
}

void AudioSource_set_maxDistance(MonoObject* self, float distance)
{
    if (AudioSource* source = GetNativeFromManaged<AudioSource>(self))
        source->SetMaxDistance(distance);
}

void AudioSource_set_minDistance(MonoObject* self, float distance)
{
    if (AudioSource* source = GetNativeFromManaged<AudioSource>(self))
        source->SetMinDistance(distance);
}

void AudioSource_set_spread(MonoObject* self, float angle)
{
    if (AudioSource* source = GetNativeFromManaged<AudioSource>(self))
        source->SetSpread(angle);
}

void AudioSource_set_dopplerLevel(MonoObject* self, float level)
{
    if (AudioSource* source = GetNativeFromManaged<AudioSource>(self))
        source->SetDopplerLevel(level);
}

void AudioSource_set_loop(MonoObject* self, MonoBoolean loop)
{
    // MonoBoolean is a number, not a C++ bool, so any value other than 0 counts as true.
    if (AudioSource* source = GetNativeFromManaged<AudioSource>(self))
        source->SetLoop(loop != 0);
}

MonoBoolean AudioSource_get_isPlaying(MonoObject* self)
{
    AudioSource* source = GetNativeFromManaged<AudioSource>(self);
    // The && stops at a missing source, so IsPlaying is not called through a null pointer and the
    // script reads false.
    return source != nullptr && source->IsPlaying();
}

void AudioSource_CUSTOM_INTERNAL_CALL_Pause(MonoObject* self)
{
    if (AudioSource* source = GetNativeFromManaged<AudioSource>(self))
        source->Pause();
}

void AudioSource_CUSTOM_INTERNAL_CALL_Stop(MonoObject* self)
{
    if (AudioSource* source = GetNativeFromManaged<AudioSource>(self))
        source->Stop();
}

// Starts the source after a delay that the script counts at 44100 Hz. The count is rescaled to the
// output rate, limited to 64 bits and then passed to the source as two 32-bit halves.
void AudioSource_CUSTOM_Play(MonoObject* self, uint64_t delay)
{
    AudioSource* source = GetNativeFromManaged<AudioSource>(self);
    if (source == nullptr)
        return;
    // Stays 0 for a delay of 0, which skips the rate query and needs no audio manager.
    uint64_t samples = 0;
    if (delay != 0)
    {
        // The rate must start at 0 because it is filled in only when both the manager and its
        // sound system exist. Without them the scaled delay becomes 0 and the source is started
        // with no delay.
        int rate = 0;
        AudioManager* manager = GetAudioManagerPtr();
        if (manager != nullptr && manager->GetSystem() != nullptr)
            manager->GetSystem()->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr);
        // Converts the count so that the time stays the same: at an output rate of 22050 the ratio
        // is 0.5, so a delay of 44100 becomes 22050 samples, one second in both. The work is done
        // in double because the product can pass 64 bits. The limit below rounds to 2^64 as a
        // double, so each value that reaches the cast fits. The cast drops any fraction of a
        // sample.
        const double scaled = double(delay) * (double(rate) / kScriptDelayRate);
        // Past the 64-bit range (or no number): the latest start there is.
        samples = scaled >= 18446744073709551615.0 ? UINT64_MAX : scaled > 0.0 ? static_cast<uint64_t>(scaled) : 0;
    }
    // The low half goes first and the high half second. A count of 0x100000002 is passed as 2 and
    // 1, and the limit value as 0xFFFFFFFF twice. Swapping the arguments would still compile.
    source->Play(static_cast<uint32_t>(samples & 0xFFFFFFFFu), static_cast<uint32_t>(samples >> 32));
}

void AudioSource_set_clip(MonoObject* self, MonoObject* clip)
{
    // Only a missing source stops the call. The clip comes from a different lookup than the
    // receiver, and its result is wrapped in a PPtr with no test here.
    if (AudioSource* source = GetNativeFromManaged<AudioSource>(self))
        source->SetAudioClip(PPtr<AudioClip>(TryGetNativeFromManaged<AudioClip>(clip)));
}

MonoObject* AudioSource_get_clip(MonoObject* self)
{
    AudioSource* source = GetNativeFromManaged<AudioSource>(self);
    // The source keeps a PPtr, so the clip has to be resolved to an object before its managed
    // wrapper can be fetched.
    return source != nullptr ? GetManagedWrapper(source->GetAudioClip().Resolve()) : nullptr;
}

void AudioSource_set_time(MonoObject* self, float seconds)
{
    // The position is given in seconds, unlike the delay of Play, which is a sample count.
    if (AudioSource* source = GetNativeFromManaged<AudioSource>(self))
        source->SetTime(seconds);
}

void AudioSource_set_pitch(MonoObject* self, float pitch)
{
    if (AudioSource* source = GetNativeFromManaged<AudioSource>(self))
        source->SetPitch(pitch);
}

void AudioSource_set_volume(MonoObject* self, float volume)
{
    if (AudioSource* source = GetNativeFromManaged<AudioSource>(self))
        source->SetVolume(volume);
}

// ---- The listener ---------------------------------------------------------------------------------------
void AudioListener_set_volume(float volume)
{
    // The volume belongs to the audio manager and not to one object, so the call has no receiver.
    // Without a manager the value is dropped and not kept for later.
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetVolume(volume);
}

// ---- Clips ------------------------------------------------------------------------------------------------
MonoObject* AudioClip_CUSTOM_Construct_Internal()
{
    // Makes the native object first and then returns its wrapper. No length, channel count or
    // frequency is set here, so a script-made clip gets its format from the separate Init_Internal
    // call.
    Object* clip = CreateObjectFromClassID(kAudioClipClassID, 0, kMemBaseObject, kCreateAndRegister);
    return GetManagedWrapper(clip);
}

void AudioClip_CUSTOM_Init_Internal(MonoObject* self, MonoString* name, int lengthSamples, int channels,
                                    int frequency, MonoBoolean is3D, MonoBoolean stream)
{
    // The receiver is looked up before the name is converted, so a missing clip costs no string
    // work.
    AudioClip* clip = GetNativeFromManaged<AudioClip>(self);
    if (clip == nullptr)
        return;
    // The channel count travels as a 16-bit value.
    clip->Init(ScriptingStringToUTF8(name), static_cast<uint32_t>(lengthSamples), int16_t(channels), frequency,
               is3D != 0, stream != 0);
}

// Whole frames of the array, none for a clip without channels.
uint32_t FramesOf(const AudioClip& clip, MonoArray* data)
{
    // A frame is one sample for each channel. With 2 channels an array of 11 floats gives 5 whole
    // frames and the odd float is left out. The test for a positive count also prevents a division
    // by zero and makes the unsigned cast keep its value.
    const int channels = clip.GetChannelCount();
    return channels > 0 ? static_cast<uint32_t>(mono_array_length(data) / uintptr_t(channels)) : 0;
}

// Copies script samples into the clip. The clip is looked up before the array is tested, so a call
// without a clip returns before the null-array exception can be raised.
void AudioClip_CUSTOM_SetData(MonoObject* self, MonoArray* data, int offsetSamples)
{
    AudioClip* clip = GetNativeFromManaged<AudioClip>(self);
    if (clip == nullptr)
        return;
    // The lines below use the array with no further test, so they rely on this call not returning.
    if (data == nullptr)
        RaiseNullException("The sample array is null");
    // The address points straight at the managed array's first float and no copy is made here. The
    // element size has to match the script's float array, and the length is passed in frames, not
    // in floats.
    clip->SetData(reinterpret_cast<const float*>(mono_array_addr_with_size(data, sizeof(float), 0)),
                  FramesOf(*clip, data), static_cast<uint32_t>(offsetSamples));
}

// The reverse of SetData, with the same order of checks. The script's array is the destination and
// its length sets how much is asked for: 1000 floats for a clip with 2 channels request 500
// frames.
void AudioClip_CUSTOM_GetData(MonoObject* self, MonoArray* data, int offsetSamples)
{
    AudioClip* clip = GetNativeFromManaged<AudioClip>(self);
    if (clip == nullptr)
        return;
    if (data == nullptr)
        RaiseNullException("The sample array is null");
    // The pointer is not const here because the clip writes directly into the script's array.
    clip->GetData(reinterpret_cast<float*>(mono_array_addr_with_size(data, sizeof(float), 0)), FramesOf(*clip, data),
                  static_cast<uint32_t>(offsetSamples));
}

MonoBoolean AudioClip_get_isReadyToPlay(MonoObject* self)
{
    AudioClip* clip = GetNativeFromManaged<AudioClip>(self);
    // A missing clip reads as not ready, so a script that polls this value gets false and not a
    // crash.
    return clip != nullptr && clip->IsReadyToPlay();
}

int AudioClip_get_frequency(MonoObject* self)
{
    AudioClip* clip = GetNativeFromManaged<AudioClip>(self);
    return clip != nullptr ? clip->GetFrequency() : 0;
}

int AudioClip_get_channels(MonoObject* self)
{
    AudioClip* clip = GetNativeFromManaged<AudioClip>(self);
    return clip != nullptr ? clip->GetChannelCount() : 0;
}

int AudioClip_get_samples(MonoObject* self)
{
    AudioClip* clip = GetNativeFromManaged<AudioClip>(self);
    // The native count is converted to the signed int that the script property returns.
    return clip != nullptr ? static_cast<int>(clip->GetSampleCount()) : 0;
}

float AudioClip_get_length(MonoObject* self)
{
    AudioClip* clip = GetNativeFromManaged<AudioClip>(self);
    return clip != nullptr ? clip->GetLengthSec() : 0.0f;
}

// ---- The tables ----------------------------------------------------------------------------------------------
const InternalCallEntry kAudioSourceCalls[] = {
    {"OvanaEngine.AudioSource::set_rolloffMode", InternalCall(&AudioSource_set_rolloffMode)},
    {"OvanaEngine.AudioSource::get_rolloffMode", InternalCall(&AudioSource_get_rolloffMode)},
    {"OvanaEngine.AudioSource::set_maxDistance", InternalCall(&AudioSource_set_maxDistance)},
    {"OvanaEngine.AudioSource::set_minDistance", InternalCall(&AudioSource_set_minDistance)},
    {"OvanaEngine.AudioSource::set_spread", InternalCall(&AudioSource_set_spread)},
    {"OvanaEngine.AudioSource::set_dopplerLevel", InternalCall(&AudioSource_set_dopplerLevel)},
    {"OvanaEngine.AudioSource::set_loop", InternalCall(&AudioSource_set_loop)},
    {"OvanaEngine.AudioSource::get_isPlaying", InternalCall(&AudioSource_get_isPlaying)},
    {"OvanaEngine.AudioSource::INTERNAL_CALL_Pause", InternalCall(&AudioSource_CUSTOM_INTERNAL_CALL_Pause)},
    {"OvanaEngine.AudioSource::INTERNAL_CALL_Stop", InternalCall(&AudioSource_CUSTOM_INTERNAL_CALL_Stop)},
    {"OvanaEngine.AudioSource::Play", InternalCall(&AudioSource_CUSTOM_Play)},
    {"OvanaEngine.AudioSource::set_clip", InternalCall(&AudioSource_set_clip)},
    {"OvanaEngine.AudioSource::get_clip", InternalCall(&AudioSource_get_clip)},
    {"OvanaEngine.AudioSource::set_time", InternalCall(&AudioSource_set_time)},
    {"OvanaEngine.AudioSource::set_pitch", InternalCall(&AudioSource_set_pitch)},
    {"OvanaEngine.AudioSource::set_volume", InternalCall(&AudioSource_set_volume)},
};
// A family of one call still uses a table, so that it is built in the same way as the larger ones.
const InternalCallEntry kAudioListenerCalls[] = {
    {"OvanaEngine.AudioListener::set_volume", InternalCall(&AudioListener_set_volume)},
};
// Each entry pairs the full managed name with its function. The entries share one type whatever
// the function's parameters are, so a changed signature has to be matched by hand in the script
// declaration.
const InternalCallEntry kAudioClipCalls[] = {
    {"OvanaEngine.AudioClip::Construct_Internal", InternalCall(&AudioClip_CUSTOM_Construct_Internal)},
    {"OvanaEngine.AudioClip::Init_Internal", InternalCall(&AudioClip_CUSTOM_Init_Internal)},
    {"OvanaEngine.AudioClip::SetData", InternalCall(&AudioClip_CUSTOM_SetData)},
    {"OvanaEngine.AudioClip::GetData", InternalCall(&AudioClip_CUSTOM_GetData)},
    {"OvanaEngine.AudioClip::get_isReadyToPlay", InternalCall(&AudioClip_get_isReadyToPlay)},
    {"OvanaEngine.AudioClip::get_frequency", InternalCall(&AudioClip_get_frequency)},
    {"OvanaEngine.AudioClip::get_channels", InternalCall(&AudioClip_get_channels)},
    {"OvanaEngine.AudioClip::get_samples", InternalCall(&AudioClip_get_samples)},
    {"OvanaEngine.AudioClip::get_length", InternalCall(&AudioClip_get_length)},
};
} // namespace

// Defined after its table because objects in one file are initialised in the order they are
// written. The class name repeats the prefix of the names in the table.
const InternalCallFamily kAudioSourceInternalCalls = MakeInternalCallFamily("OvanaEngine.AudioSource", kAudioSourceCalls);
const InternalCallFamily kAudioListenerInternalCalls =
    MakeInternalCallFamily("OvanaEngine.AudioListener", kAudioListenerCalls);
const InternalCallFamily kAudioClipInternalCalls = MakeInternalCallFamily("OvanaEngine.AudioClip", kAudioClipCalls);
