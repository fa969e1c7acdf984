#pragma once
// The audio kit's numbers: result codes, mode bits, sample formats, sound
// types, speaker modes, time units, the extended creation info and the
// callbacks the engine hands to the kit. The engine stores these numbers in
// its files ("m_Format", "m_Type", "Default Speaker Mode"), so they are fixed.

#include <cstdint>

namespace AudioKit
{
// ---- Result codes ------------------------------------------------------------------------------
// The engine relies on 0 (ok), 20 (a seek refused), 22 (end of file), 25
// (unsupported format), 36 (invalid handle: the channel has ended), 37
// (invalid parameter) and 54 (not ready); the rest are ours.
enum Result
{
    kOK = 0,
    kErrBadCommand = 2,
    kErrChannelAlloc = 4,
    kErrChannelStolen = 5,
    kErrDSPConnection = 7,
    kErrFileBad = 18,
    kErrFileCouldNotSeek = 20,
    kErrFileEOF = 22,
    kErrFileNotFound = 23,
    kErrFormat = 25,
    kErrInitialization = 33,
    kErrInitialized = 34,
    kErrInternal = 35,
    kErrInvalidHandle = 36,
    kErrInvalidParam = 37,
    kErrInvalidSpeaker = 40,
    kErrMemory = 43,
    kErrOutputAllocated = 50,
    kErrOutputCreateBuffer = 51,
    kErrOutputDriverCall = 52,
    kErrOutputFormat = 53,
    kErrNotReady = 54,
    kErrOutputInit = 55,
    kErrUninitialized = 86,
    kErrUnsupported = 88,
};

// ---- Mode bits ---------------------------------------------------------------------------------
enum ModeBits : uint32_t
{
    kModeLoopOff = 0x1,
    kModeLoopNormal = 0x2,
    kModeLoopBidi = 0x4,
    kMode2D = 0x8,
    kMode3D = 0x10,
    kModeHardware = 0x20,
    kModeSoftware = 0x40,
    kModeCreateStream = 0x80,
    kModeCreateSample = 0x100,
    kModeCreateCompressedSample = 0x200,
    kModeOpenUser = 0x400,
    kModeOpenMemory = 0x800,
    kModeOpenRaw = 0x1000,
    kModeOpenOnly = 0x2000,
    kModeAccurateTime = 0x4000,
    kModeMPEGSearch = 0x8000,
    kModeUnicode = 0x1000000,
    kMode3DCustomRolloff = 0x4000000,
    kModeOpenMemoryPoint = 0x10000000,
};
const uint32_t kModeLoopMask = kModeLoopOff | kModeLoopNormal | kModeLoopBidi;

// ---- Sample formats and sound types -------------------------------------------------------------
enum SoundFormat
{
    kFormatNone = 0,
    kFormatPCM8 = 1,
    kFormatPCM16 = 2,
    kFormatPCM24 = 3,
    kFormatPCM32 = 4,
    kFormatPCMFloat = 5,
};

enum SoundType
{
    kTypeUnknown = 0,
    kTypeAIFF = 2,
    kTypeIT = 10,
    kTypeMOD = 12,
    kTypeMPEG = 13,
    kTypeOggVorbis = 14,
    kTypeRaw = 16,
    kTypeS3M = 17,
    kTypeWAV = 20,
    kTypeXM = 21,
    kTypeAudioQueue = 24,
};

// ---- Speaker modes, time units, output types, delays ----------------------------------------------
enum SpeakerMode
{
    kSpeakerRaw = 0,
    kSpeakerMono = 1,
    kSpeakerStereo = 2,
    kSpeakerQuad = 3,
    kSpeakerSurround = 4,
    kSpeaker5Point1 = 5,
    kSpeaker7Point1 = 6,
    kSpeakerSRS5Point1Matrix = 7,
    kSpeakerMyEars = 8,
    kSpeakerModeCount = 9,
};

enum TimeUnit
{
    kTimeUnitMS = 1,
    kTimeUnitPCM = 2,
    kTimeUnitPCMBytes = 4,
    kTimeUnitRawBytes = 8,
};

enum OutputType
{
    kOutputAutoDetect = 0,
    kOutputNoSound = 2,
};

enum DelayType
{
    kDelayEndMS = 0,
    kDelayDSPClockStart = 1,
    kDelayDSPClockEnd = 2,
};

enum SystemCallbackType
{
    kSystemCallbackDeviceListChanged = 0,
};

enum ChannelIndex
{
    kChannelFree = -1,
    kChannelReuse = -2,
};

struct Vector
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

// ---- Callbacks ------------------------------------------------------------------------------------
class Channel;
class Sound;
class System;
class DSP;

// The 3D rolloff: the gain for a channel at a distance. Called by
// System::update on the caller's thread, never by the mixer.
using RolloffCallback = float (*)(Channel* channel, float distance);
using SystemCallback = Result (*)(System* system, SystemCallbackType type, void* data1, void* data2);
// A user sound's PCM: fill `length` bytes of `data` (interleaved samples of
// the sound's format: floats unless the creation info names another). A
// stream's reads run on the kit's stream and mixer threads.
using PCMReadCallback = Result (*)(Sound* sound, void* data, unsigned int length);
using PCMSetPosCallback = Result (*)(Sound* sound, int subsound, unsigned int position, TimeUnit unit);
// A DSP unit's block: `length` frames of `inChannels` in, `outChannels` out.
using DSPReadCallback = Result (*)(DSP* dsp, const float* in, float* out, unsigned int length, int inChannels,
                                   int outChannels);

// A file system the caller gives a sound instead of a path: the kit reads
// the sound's bytes through these. `name` is what createSound was handed.
// An open may answer kErrNotReady (nothing to read yet): createSound then
// answers it too, and the caller tries again later. A read that reaches the
// end answers kErrFileEOF with the bytes it could copy.
using FileOpenCallback = Result (*)(const char* name, int unicode, unsigned int* fileSize, void** handle,
                                    void** userData);
using FileCloseCallback = Result (*)(void* handle, void* userData);
using FileReadCallback = Result (*)(void* handle, void* buffer, unsigned int sizeBytes, unsigned int* bytesRead,
                                    void* userData);
using FileSeekCallback = Result (*)(void* handle, unsigned int position, void* userData);

// ---- The extended creation info -------------------------------------------------------------------
// `size` must be sizeof(CreateSoundExInfo); the kit reads nothing past it.
// The layout keeps the kit's 136 bytes with 64-bit pointers: the fields no
// caller of this kit gives (inclusion lists, a DLS file, an encryption key)
// are not in it.
struct CreateSoundExInfo
{
    int size;
    unsigned int length;
    unsigned int fileOffset;
    int channelCount;
    int defaultFrequency;
    int format;
    // A user sound's block: the frames one read callback of a stream asks for (0: the kit's choice).
    unsigned int decodeBufferSize;
    int initialSubsound;
    int subsoundCount;
    int maxPolyphony;
    PCMReadCallback pcmReadCallback;
    PCMSetPosCallback pcmSetPosCallback;
    void* userData;
    int suggestedSoundType;
    unsigned int speakerMap;
    unsigned int initialSeekPosition;
    int initialSeekPositionType;
    int ignoreSetFileSystem;
    // 0: a hardware decoder preferred, 1: software only (the audio-queue decoder).
    unsigned int audioQueuePolicy;
    unsigned int minMidiGranularity;
    int nonBlockThreadID;
    FileOpenCallback fileOpen;
    FileCloseCallback fileClose;
    FileReadCallback fileRead;
    FileSeekCallback fileSeek;
    void* initialSoundGroup;
};
static_assert(sizeof(CreateSoundExInfo) == 136, "the creation info block is 136 bytes");

// The kit's 20-field reverb properties.
struct ReverbProperties
{
    int instance;
    int environment;
    float environmentSize;
    float environmentDiffusion;
    int room;
    int roomHF;
    int roomLF;
    float decayTime;
    float decayHFRatio;
    float decayLFRatio;
    int reflections;
    float reflectionsDelay;
    int reverb;
    float reverbDelay;
    float modulationTime;
    float modulationDepth;
    float hfReference;
    float lfReference;
    float diffusion;
    float density;
    unsigned int flags;
};

// The kit's text for a result code; "Unknown error." for a code it has no text for.
const char* GetErrorText(Result result);
} // namespace AudioKit
