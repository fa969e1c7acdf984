// Clip samples for scripts: reading and writing a sample's values as floats
// whatever its format, and clips whose samples a script makes through the
// kit's user-sound callbacks.
//
// Sections: conversions; reading and writing; script-made clips; the kit's
// callbacks.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingThreadAttachment.h"
#include "Runtime/Utilities/LogAssert.h"

using namespace AudioKit;

// ---- Conversions ----------------------------------------------------------------------------------------
namespace
{
// Ties one integer format to the numbers its conversions need. ToSteps, ConvertFromFloat and
// ConvertToFloat all work from a row of this, so the two directions share one scale and can't
// drift apart.
struct FormatScale
{
    int format;
    int bytes;
    // Steps per 1.0, equal to largest + 1. Reading divides by it and writing multiplies by it.
    double scale;
    // The largest value the format holds: a float of 1.0 would be one step
    // past it, whose low bytes read as the most negative value.
    int64_t largest;
};

// PCMFloat has no row, because both converters copy it unscaled before they look here. A format
// added here becomes readable at once, but is written only when IsWritableFormat names it too.
const FormatScale kFormatScales[] = {
    {kFormatPCM8, 1, 128.0, 127},
    {kFormatPCM16, 2, 32768.0, 32767},
    {kFormatPCM24, 3, 8388608.0, 8388607},
    {kFormatPCM32, 4, 2147483648.0, 2147483647},
};

// Returns a pointer into the constant table, so there is nothing to free. Null means the format
// has no integer scale, and callers must test for it before using the row.
const FormatScale* FindScale(int format)
{
    for (const FormatScale& entry : kFormatScales)
        if (entry.format == format)
            return &entry;
    return nullptr;
}

// Puts the bytes together lowest first, then widens the sign. The caller must have at least
// `bytes` readable bytes at `at`.
int64_t ReadSigned(const uint8_t* at, int bytes)
{
    uint64_t bits = 0;
    for (int b = 0; b < bytes; ++b)
        bits |= uint64_t(at[b]) << (8 * b);
    // Moving the value's top bit up to bit 63 and shifting back as a signed number copies the sign
    // down. The 16-bit bytes 00 80 give 0x8000, the shift is 48, and the result is -32768 instead
    // of 32768.
    const int shift = 64 - 8 * bytes;
    return static_cast<int64_t>(bits << shift) >> shift;
}

// Truncated toward zero, held inside the format's range (NaN as 0).
int64_t ToSteps(float value, const FormatScale& scale)
{
    // Worked out in double, since a float holds only 24 bits of precision and would lose the low
    // steps of a 32-bit sample.
    const double steps = double(value) * scale.scale;
    // NaN is the one value unequal to itself. It has to be caught first: both range tests below
    // are false for it, and it would reach the integer cast, which is undefined for NaN.
    if (!(steps == steps))
        return 0;
    // The limits come before the cast because casting a double outside the integer's range is
    // undefined. For PCM16, 1.0 gives 32768 steps and is held at 32767.
    if (steps >= double(scale.largest))
        return scale.largest;
    // The negative side reaches one step further: -1.0 in PCM16 gives exactly -32768, which fits,
    // and -1.5 is held there too.
    if (steps <= -double(scale.largest) - 1.0)
        return -scale.largest - 1;
    return static_cast<int64_t>(steps);
}

// The formats SetData writes: not PCM24 (nor anything past float).
bool IsWritableFormat(int format)
{
    // Kept apart from the scale table because PCM24 can be read but not written.
    return format == kFormatPCM8 || format == kFormatPCM16 || format == kFormatPCM32 || format == kFormatPCMFloat;
}

// Writes `count` values, counting each channel's value separately, so `out` needs count times the
// format's bytes. A format that can't be written leaves `out` untouched and logs nothing.
void ConvertFromFloat(int format, const float* in, size_t count, uint8_t* out)
{
    if (format == kFormatPCMFloat)
    {
        std::memcpy(out, in, count * sizeof(float));
        return;
    }
    const FormatScale* scale = FindScale(format);
    if (scale == nullptr || !IsWritableFormat(format))
        return;
    for (size_t i = 0; i < count; ++i)
    {
        // Going through unsigned keeps the two's complement bits, so the shifts below are plain
        // byte picks. A value of -2 in PCM16 ends in FE FF, low byte first, the order ReadSigned
        // expects.
        const uint64_t bits = static_cast<uint64_t>(ToSteps(in[i], *scale));
        for (int b = 0; b < scale->bytes; ++b)
            out[i * scale->bytes + b] = static_cast<uint8_t>(bits >> (8 * b));
    }
}

void LogKitFailure(Result result, int instanceID)
{
    ErrorStringObject(std::string("Audio kit: ") + GetErrorText(result), instanceID);
}

// A byte position of the kit's 32-bit range, or its end when past it.
unsigned int KitBytes(uint64_t bytes)
{
    // Holding the value at the maximum matters because a plain cast would wrap: 4294967300 bytes
    // would turn into 4 and lock the start of the clip instead of failing or stopping at the end.
    return bytes > std::numeric_limits<unsigned int>::max() ? std::numeric_limits<unsigned int>::max()
                                                           : static_cast<unsigned int>(bytes);
}
} // namespace

// Converts the whole samples between `first` and `end`; a cut-off sample at the end is dropped.
// `out` must have room for one float per sample, as no size is passed to check against.
void ConvertToFloat(int format, const uint8_t* first, const uint8_t* end, float* out)
{
    if (format == kFormatPCMFloat)
    {
        // Dividing and multiplying by the float size rounds down to whole floats: a span of 10
        // bytes copies 8.
        std::memcpy(out, first, size_t(end - first) / sizeof(float) * sizeof(float));
        return;
    }
    // A direct path for 16 bits that skips the table and the byte-by-byte assembly. It gives the
    // same scale as the table row: -32768 becomes -1.0 and 16384 becomes 0.5.
    if (format == kFormatPCM16)
    {
        for (const uint8_t* at = first; at + 2 <= end; at += 2)
        {
            int16_t value;
            // Copied instead of read through an int16_t pointer, because the bytes carry no
            // promise of alignment.
            std::memcpy(&value, at, 2);
            *out++ = float(value) / 32768.0f;
        }
        return;
    }
    const FormatScale* scale = FindScale(format);
    if (scale == nullptr)
    {
        // Nothing is written to `out` on this path, so the caller's array keeps its earlier
        // contents.
        ErrorString("Conversion from this format NOT supported");
        return;
    }
    for (const uint8_t* at = first; at + scale->bytes <= end; at += scale->bytes)
        *out++ = static_cast<float>(double(ReadSigned(at, scale->bytes)) / scale->scale);
}

// ---- Reading and writing --------------------------------------------------------------------------------
void AudioClip::GetData(float* data, uint32_t count, uint32_t offset)
{
    if (m_Sound == nullptr)
        return;
    if (IsStreamedSound())
    {
        ErrorStringObject("Cannot get data from streamed sample", GetInstanceID());
        return;
    }
    // Counts and offsets here are samples per channel, while `data` holds the channels
    // interleaved. The caller's array therefore needs count times the channel count in floats.
    const uint32_t samples = GetSampleCount();
    if (samples < count)
    {
        char message[512];
        std::snprintf(message, sizeof(message), "Data longer than the AudioClip: %s. %i sample(s) copied", GetName(),
                      int(samples));
        WarningStringObject(message, GetInstanceID());
        // Only the count is cut, and against the whole clip's length; the offset plays no part in
        // this test.
        count = samples;
    }
    const uint64_t bytesPerSample = uint64_t(m_BitsPerSample / 8);
    // A clip without channels (its sound could not be read) has nothing to give.
    if (m_Channels <= 0 || bytesPerSample == 0 || count == 0)
        return;
    // Widened to 64 bits before multiplying, as the product can pass 32 bits. For a stereo 16-bit
    // clip, 100 samples from offset 10 lock 400 bytes starting at byte 40.
    const uint64_t length = uint64_t(m_Channels) * count * bytesPerSample;
    void* first = nullptr;
    void* second = nullptr;
    unsigned int firstLength = 0, secondLength = 0;
    // The kit may hand the range back as two separate regions, each with its own length. From a
    // successful lock on, the paths below all run down to the unlock, so don't add an early return
    // between them.
    const Result locked = m_Sound->lock(KitBytes(uint64_t(m_Channels) * offset * bytesPerSample), KitBytes(length),
                                        &first, &second, &firstLength, &secondLength);
    if (locked != kOK)
    {
        LogKitFailure(locked, GetInstanceID());
        return;
    }
    const uint8_t* firstBytes = static_cast<const uint8_t*>(first);
    if (second != nullptr)
    {
        // Added in 64 bits so the sum of two unsigned lengths can't wrap. When the regions hold
        // more than was asked for, nothing is converted, since `data` is only sized for `length`.
        if (uint64_t(firstLength) + secondLength > length)
        {
            char message[256];
            std::snprintf(message, sizeof(message), "Array can not hold the number of samples (%d)",
                          int(uint64_t(firstLength) + secondLength - length));
            WarningStringObject(message, GetInstanceID());
        }
        else
        {
            ConvertToFloat(m_Format, firstBytes, firstBytes + firstLength, data);
            const uint8_t* secondBytes = static_cast<const uint8_t*>(second);
            // The second region continues where the first one's floats stop: 400 bytes of 16-bit
            // samples fill 200 floats, so it starts at data + 200.
            ConvertToFloat(m_Format, secondBytes, secondBytes + secondLength, data + firstLength / bytesPerSample);
        }
    }
    else
        ConvertToFloat(m_Format, firstBytes, firstBytes + std::min<uint64_t>(firstLength, length), data);
    m_Sound->unlock(first, second, firstLength, secondLength);
}

// The mirror of GetData: it locks the same byte range but converts floats into it. `data` must
// hold count times the channel count in values, and values beyond the clip's length are dropped
// with a warning.
void AudioClip::SetData(const float* data, uint32_t count, uint32_t offset)
{
    if (m_Sound == nullptr)
        return;
    if (IsStreamedSound())
    {
        ErrorStringObject("Cannot set data on streamed sample", GetInstanceID());
        return;
    }
    const uint32_t samples = GetSampleCount();
    if (samples < count)
    {
        char message[512];
        std::snprintf(message, sizeof(message), "Data too long to fit the audioclip: %s. %i sample(s) discarded",
                      GetName(), int(count - samples));
        WarningStringObject(message, GetInstanceID());
        count = samples;
    }
    const uint64_t bytesPerSample = uint64_t(m_BitsPerSample / 8);
    if (m_Channels <= 0 || bytesPerSample == 0 || count == 0)
        return;
    // Counts single values across all channels, the unit ConvertFromFloat works in.
    const uint64_t values = uint64_t(m_Channels) * count;
    void* first = nullptr;
    void* second = nullptr;
    unsigned int firstLength = 0, secondLength = 0;
    const Result locked = m_Sound->lock(KitBytes(uint64_t(m_Channels) * offset * bytesPerSample),
                                        KitBytes(values * bytesPerSample), &first, &second, &firstLength, &secondLength);
    if (locked != kOK)
    {
        LogKitFailure(locked, GetInstanceID());
        return;
    }
    // Capped both by what the caller supplied and by the whole values the region has room for, so
    // neither buffer is overrun.
    if (second == nullptr)
        ConvertFromFloat(m_Format, data, size_t(std::min<uint64_t>(values, firstLength / bytesPerSample)),
                         static_cast<uint8_t*>(first));
    else
    {
        // With 300 values of 16 bits and regions of 400 and 200 bytes, the first takes 200 values
        // and the second the remaining 100.
        const uint64_t firstValues = std::min<uint64_t>(values, firstLength / bytesPerSample);
        const uint64_t secondValues = std::min<uint64_t>(values - firstValues, secondLength / bytesPerSample);
        ConvertFromFloat(m_Format, data, size_t(firstValues), static_cast<uint8_t*>(first));
        ConvertFromFloat(m_Format, data + firstValues, size_t(secondValues), static_cast<uint8_t*>(second));
    }
    m_Sound->unlock(first, second, firstLength, secondLength);
}

// ---- Script-made clips -----------------------------------------------------------------------------------
void AudioClip::Init(const std::string& name, uint32_t length, int channels, int frequency, bool is3D, bool stream)
{
    // The old sounds go before the fields change, because a live sound's callbacks read the clip's
    // channels, domain and methods from the kit's thread.
    ReleaseSounds();
    m_ScriptCreated = true;
    m_ScriptSampleCount = length;
    m_ScriptStream = stream;
    m_Channels = channels;
    m_Frequency = frequency;
    m_3D = is3D;
    m_Format = kFormatPCMFloat;
    m_BitsPerSample = 32;
    SetName(name.c_str());
    // Must come before CreateSound, so that the domain and methods are in place by the time the
    // kit asks for samples.
    SetupScriptCallbacks();
    // Without a channel or a rate there is no sound (a sample count per
    // channel would divide by none); nor past the kit's 32-bit byte length.
    if (channels <= 0 || frequency <= 0 || uint64_t(length) * uint64_t(channels) * 4u > 0xFFFFFFFFull)
    {
        char message[512];
        std::snprintf(message, sizeof(message),
                      "The audio clip '%s' of %u samples, %d channel(s) at %d Hz can not be made: it needs at least "
                      "one channel, a frequency above 0 and fewer than 4 GB of samples. It has no sound.",
                      GetName(), length, channels, frequency);
        ErrorStringObject(message, GetInstanceID());
        return;
    }
    CreateSound();
    if (m_Sound != nullptr)
        m_LoadState = 0;
}

void AudioClip::SetupScriptCallbacks()
{
    // Takes the domain of the thread calling Init. The kit's threads attach to this stored one
    // later, as they have none of their own to ask.
    m_ScriptDomain = mono_domain_get();
    // Cleared before the early return, so a clip without a script object keeps no old methods.
    // Both callbacks test for null and then skip the script.
    m_PCMReaderMethod = m_PCMSetPositionMethod = nullptr;
    ScriptingManager* scripting = GetScriptingManagerPtr();
    if (GetCachedScriptingObject() == nullptr || scripting == nullptr)
        return;
    MethodLookupCache& methods = scripting->GetMethodCache();
    // Looked up once here, so the kit's thread only reads the stored handles.
    m_PCMReaderMethod = methods.GetMethod("OvanaEngine", "AudioClip", "InvokePCMReaderCallback_Internal");
    m_PCMSetPositionMethod = methods.GetMethod("OvanaEngine", "AudioClip", "InvokePCMSetPositionCallback_Internal");
}

// ---- The kit's callbacks -----------------------------------------------------------------------------------
namespace
{
// Turns the kit's sound back into its clip through the user data. The cast is right only for
// sounds created with an AudioClip as user data, so don't install these callbacks on others.
AudioClip* ClipOfSound(Sound* sound)
{
    void* data = nullptr;
    if (sound == nullptr || sound->getUserData(&data) != kOK)
        return nullptr;
    return static_cast<AudioClip*>(data);
}
} // namespace

// Fills the kit's buffer by asking the script for floats piece by piece. `length` is in bytes. It
// returns kOK even when no script runs, and the buffer then stays as the kit passed it.
Result AudioClip::PCMReadCallback(Sound* sound, void* data, unsigned int length)
{
    AudioClip* clip = ClipOfSound(sound);
    if (clip == nullptr || data == nullptr)
        return kOK;
    // The kit's thread stays attached between calls (see
    // KeepCurrentThreadAttachedToScripting).
    if (!KeepCurrentThreadAttachedToScripting(clip->m_ScriptDomain))
        return kOK;
    AudioManager* manager = GetAudioManagerPtr();
    AudioScriptBuffers* buffers = manager != nullptr ? manager->GetScriptBuffers() : nullptr;
    MonoObject* instance = ToMonoObject(clip->GetCachedScriptingObject());
    // At least 1, as the piece size below divides by it.
    const int channels = clip->m_Channels > 0 ? clip->m_Channels : 1;
    if (buffers != nullptr && instance != nullptr && clip->m_PCMReaderMethod != nullptr)
    {
        // Longer requests go out in calls the clip array holds, each of whole frames.
        const size_t piece = buffers->ClipSize() / size_t(channels) * size_t(channels);
        const size_t total = length / sizeof(float);
        float* out = static_cast<float*>(data);
        // A piece of 0, when one frame is larger than the array, must skip the loop, as it would
        // never advance. With pieces of 4096, a request for 10000 floats goes out as 4096, 4096
        // and 1808.
        for (size_t done = 0; piece > 0 && done < total;)
        {
            const size_t count = std::min(piece, total - done);
            MonoArray* array = static_cast<MonoArray*>(buffers->GetClipArray(count));
            if (array == nullptr)
                break;
            ScriptingInvocation invocation(clip->m_PCMReaderMethod);
            invocation.object = instance;
            invocation.logContext = clip;
            invocation.arguments.AddArray(array);
            MonoException* exception = nullptr;
            invocation.InvokeWithException(&exception);
            // A thrown reader (logged) leaves the rest of the kit's buffer as it was.
            if (exception != nullptr)
                break;
            // Copied out before the next round, because the following call reuses the same script
            // buffers.
            std::memcpy(out + done, buffers->ClipData(), count * sizeof(float));
            done += count;
        }
    }
    return kOK;
}

// Passes a new play position on to the script. With no script object or method it does nothing and
// still reports kOK.
Result AudioClip::PCMSetPositionCallback(Sound* sound, int, unsigned int position, TimeUnit)
{
    AudioClip* clip = ClipOfSound(sound);
    if (clip == nullptr)
        return kOK;
    // The kit's thread stays attached between calls (see
    // KeepCurrentThreadAttachedToScripting).
    if (!KeepCurrentThreadAttachedToScripting(clip->m_ScriptDomain))
        return kOK;
    MonoObject* instance = ToMonoObject(clip->GetCachedScriptingObject());
    if (instance != nullptr && clip->m_PCMSetPositionMethod != nullptr)
    {
        ScriptingInvocation invocation(clip->m_PCMSetPositionMethod);
        invocation.object = instance;
        invocation.logContext = clip;
        invocation.arguments.AddInt(static_cast<int32_t>(position));
        invocation.Invoke();
    }
    return kOK;
}
