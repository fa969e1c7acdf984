// Sections: access and construction; start-up; output; loading and close;
// the frame; pause, volume, listener; sounds and channels; lists; results.
#include "Runtime/Audio/AudioManager.h"

#include <cstdio>
#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

IMPLEMENT_OBJECT_CLASS(AudioManager, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(AudioManager)

using namespace AudioKit;

namespace
{
// CheckKitResult appends the kit's error text directly to a prefix, hence the trailing separator.
// kSpeakerFallback is a whole message and is logged alone.
const char kInitializePrefix[] = "Audio kit failed to initialize ... ";
const char kSystemCallbacksPrefix[] = "Audio kit failed to setup system callbacks ... ";
const char kChannelCallbacksPrefix[] = "Audio kit failed to setup channel callbacks ... ";
const char kChannelGroupsPrefix[] = "Audio kit failed to setup channel groups ... ";
const char kDriverCountPrefix[] = "Audio kit failed to get number of drivers ... ";
const char kNoSoundPrefix[] = "Audio kit failed to initialize nosound device ... ";
const char kDriverCapsPrefix[] = "Audio kit failed to get driver capabilities ... ";
const char kSpeakerModePrefix[] = "Audio kit failed to set speaker mode ... ";
const char kDSPBufferPrefix[] = "Audio kit failed to set DSP Buffer size ... ";
const char kSpeakerFallback[] =
    "Audio kit could not set speaker mode to the one specified in the project settings. Falling back to stereo.";

// Counted in raw bytes, so the time it covers depends on the sound's data rate: at 16000 bytes a
// second it lasts 4 seconds.
const unsigned int kStreamBufferBytes = 64000;
const int kVirtualChannels = 100;
const int kClipReadFloats = 4096;
// A matrix-encoded mode is kept whatever the driver reports.
const int kMatrixSpeakerMode = kSpeakerSRS5Point1Matrix;

// Null selects System_Create. It is read only when a manager has no system object yet, so a
// creator set after that does not replace the system in use.
AudioKitSystemCreator gCreator = nullptr;



// The objects are gathered before the first visit, so objects made by a visit are not visited. A
// visit must not destroy another object of the class, whose pointer would still be in the vector.
template <class T, class Visit>
void ForEachObjectOf(Visit visit)
{
    std::vector<Object*> objects;
    Object::FindObjectsOfType(T::kClassID, &objects);
    for (Object* object : objects)
        visit(static_cast<T&>(*object));
}
} // namespace

// ---- Access and construction -------------------------------------------------------------------
void SetAudioKitSystemCreator(AudioKitSystemCreator creator)
{
    gCreator = creator;
}

// Requires a manager in the slot, as the pointer is not tested here. Code that may run without one
// uses GetAudioManagerPtr and checks for null.
AudioManager& GetAudioManager()
{
    return *GetAudioManagerPtr();
}

AudioManager* GetAudioManagerPtr()
{
    return static_cast<AudioManager*>(GetManagerFromSlot(kAudioManager));
}

AudioManager::AudioManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

// The system is closed while the manager is still whole, then released. The list nodes belong to
// sources and listeners, which may outlive the manager, so the lists are emptied before they go.
AudioManager::~AudioManager()
{
    CloseSoundSystem();
    if (m_System != nullptr)
        m_System->release();
    m_System = nullptr;
    m_Sources.clear();
    m_PausedSources.clear();
    m_Listeners.clear();
    m_ScheduledSources.clear();
}

// ---- Start-up ---------------------------------------------------------------------------------------
bool AudioManager::InitSoundSystem()
{
    // The system object survives CloseSoundSystem, so a reload initialises the same object again.
    // A later step that fails returns false but leaves m_System set: a non-null system does not
    // prove that the groups exist.
    if (m_System == nullptr)
    {
        System* made = nullptr;
        const Result created = (gCreator != nullptr ? gCreator : &System_Create)(&made);
        if (!CheckKitResult(created, kInitializePrefix))
            return false;
        m_System = made;
    }
    // Comes first because it ends by initialising the system, on which the callbacks and groups
    // below are then set up.
    if (!InitOutput())
        return false;
    if (!CheckKitResult(m_System->setStreamBufferSize(kStreamBufferBytes, kTimeUnitRawBytes), kInitializePrefix))
        return false;
    if (!CheckKitResult(m_System->setCallback(&AudioManager::SystemCallback), kSystemCallbacksPrefix))
        return false;
    if (!CheckKitResult(m_System->set3DRolloffCallback(&AudioManager::RolloffCallback), kChannelCallbacksPrefix))
        return false;
    // MainMix and IgnoreMix become children of the master group, so filters on the master hear
    // both; Preview is not attached to it here. The chain stops at the first failure.
    if (!CheckKitResult(m_System->createChannelGroup("MainMix", &m_MainMix), kChannelGroupsPrefix) ||
        !CheckKitResult(m_System->getMasterChannelGroup(&m_Master), kChannelGroupsPrefix) ||
        !CheckKitResult(m_Master->addGroup(m_MainMix), kChannelGroupsPrefix) ||
        !CheckKitResult(m_System->createChannelGroup("IgnoreMix", &m_IgnoreMix), kChannelGroupsPrefix) ||
        !CheckKitResult(m_Master->addGroup(m_IgnoreMix), kChannelGroupsPrefix) ||
        !CheckKitResult(m_System->createChannelGroup("Preview", &m_Preview), kChannelGroupsPrefix))
        return false;
    // SetVolume changes MainMix alone, so what plays in this group keeps its level when the volume
    // is turned down.
    m_IgnoreMix->setVolume(1.0f);
    // InitOutput may have lowered the active mode to what the driver offers. Setting it back to
    // the default lets FinishLoad see a difference only when the setting itself has changed;
    // otherwise each load on a lesser driver would reload the whole system.
    m_ActiveSpeakerMode = m_DefaultSpeakerMode;

    unsigned int length = 0;
    int count = 0;
    int outputChannels = 0, maxInputChannels = 0;
    m_System->getDSPBufferSize(&length, &count);
    m_System->getSoftwareFormat(nullptr, nullptr, &outputChannels, &maxInputChannels, nullptr);
    // The filter array must hold one mixer block of the widest channel layout: with 2 output
    // channels, up to 6 input channels and a block length of 1024 that is 6 x 1024 = 6144 floats.
    const size_t widest = static_cast<size_t>(outputChannels > maxInputChannels ? outputChannels : maxInputChannels);
    m_ScriptBuffers.reset(new AudioScriptBuffers(kClipReadFloats, widest * length));
    return true;
}

// ---- Output -----------------------------------------------------------------------------------------
bool AudioManager::InitOutput()
{
    int drivers = 0;
    if (!CheckKitResult(m_System->getNumDrivers(&drivers), kDriverCountPrefix))
        return false;
    // A machine without an audio device still gets a system, with output that makes no sound.
    if (drivers == 0 && !CheckKitResult(m_System->setOutput(kOutputNoSound), kNoSoundPrefix))
        return false;
    int driver = 0;
    m_System->getDriver(&driver);
    SpeakerMode controlPanel = kSpeakerStereo;
    if (!CheckKitResult(m_System->getDriverCaps(driver, &m_DriverCaps, nullptr, nullptr, &controlPanel),
                        kDriverCapsPrefix))
        return false;
    m_ControlPanelSpeakerMode = controlPanel;

    // Modes are compared by number: a setting numbered 5 with a control panel numbered 2 gives 2,
    // while a setting of 1 stays 1. The matrix mode is exempt from this.
    m_ActiveSpeakerMode = m_DefaultSpeakerMode;
    if (m_DefaultSpeakerMode != kMatrixSpeakerMode && m_ControlPanelSpeakerMode < m_ActiveSpeakerMode)
        m_ActiveSpeakerMode = m_ControlPanelSpeakerMode;
    // A damaged setting may hold a number that names no speaker mode at all:
    // the kit refuses it like one it cannot set.
    const bool named = m_ActiveSpeakerMode >= 0 && m_ActiveSpeakerMode < kSpeakerModeCount;
    // The range is tested before the cast, so a number without a name never reaches the kit.
    // Stereo is the last resort; when that is refused too, start-up fails.
    if (!named || m_System->setSpeakerMode(static_cast<SpeakerMode>(m_ActiveSpeakerMode)) != kOK)
    {
        ErrorString(kSpeakerFallback);
        if (!CheckKitResult(m_System->setSpeakerMode(kSpeakerStereo), kSpeakerModePrefix))
            return false;
    }
    // The phone's audio-session settings have no counterpart on this output.
    if (m_DSPBufferSize != 0 &&
        !CheckKitResult(m_System->setDSPBufferSize(static_cast<unsigned int>(m_DSPBufferSize), 4), kDSPBufferPrefix))
        return false;
    // Output, speaker mode and buffer size are chosen before this call, which starts the system
    // with them. A buffer size setting of 0 leaves the kit's own size.
    return CheckKitResult(m_System->init(kVirtualChannels, 0, nullptr), kInitializePrefix);
}

// ---- Loading and close ------------------------------------------------------------------------------
void AudioManager::FinishLoad(int mode)
{
    Super::FinishLoad(mode);
    if (m_System == nullptr)
    {
        InitSoundSystem();
        m_IsPaused = false;
        if (m_System == nullptr)
            return;
    }
    // After a complete start-up both modes are equal, so a difference here normally means that new
    // settings were loaded over a running system.
    if (m_ActiveSpeakerMode != m_DefaultSpeakerMode)
    {
        ReloadSoundSystem();
        if (m_System == nullptr)
            return;
    }
    // SetVolume never touches m_Volume, so a load replaces a volume set at run time with the
    // stored one.
    m_CurrentVolume = m_Volume;
    if (m_MainMix != nullptr)
        m_MainMix->setVolume(m_Volume);
    m_System->set3DSettings(m_DopplerFactor, 1.0f, m_RolloffScale);
}

void AudioManager::CloseSoundSystem()
{
    // Sources and clips make their groups and sounds through the manager in
    // the slot: a second one (a damaged file may hold one) leaves them alone.
    const bool ownsObjects = GetAudioManagerPtr() == this;
    // The order matters: sources let go of their groups first, then the groups are released, then
    // the clips' sounds and the filter units, and the system closes last because all of these
    // belong to it. The system object itself is kept for a later InitSoundSystem.
    if (m_System != nullptr)
    {
        // Every source and listener, not only those in the lists: a stopped
        // source still holds groups of this system, which the close frees.
        if (ownsObjects)
        {
            ForEachObjectOf<AudioSource>([](AudioSource& source) { source.Cleanup(); });
            ForEachObjectOf<AudioListener>([](AudioListener& listener) { listener.ReleaseFilters(); });
        }
        ChannelGroup** groups[] = {&m_Preview, &m_MainMix, &m_IgnoreMix};
        for (ChannelGroup** group : groups)
        {
            // Nulling the pointers matters as much as the release: SetVolume and the start of a
            // new system rely on a null group meaning that there is none.
            if (*group != nullptr)
                (*group)->release();
            *group = nullptr;
        }
        // The master group is the kit's own: it goes with the system.
        m_Master = nullptr;
        if (ownsObjects)
        {
            ForEachObjectOf<AudioClip>([](AudioClip& clip) { clip.ReleaseSounds(); });
            // A script filter on a listener, or on a game object without a
            // source, would otherwise keep a unit the close frees.
            AudioCustomFilter::CleanupAll();
        }
        m_System->close();
    }
    // Dropped only after the close, since the mixer passes filter blocks through these buffers for
    // as long as the system runs.
    m_ScriptBuffers.reset();
}

void AudioManager::ReloadSoundSystem()
{
    CloseSoundSystem();
    InitSoundSystem();
    if (GetAudioManagerPtr() == this)
    {
        // Rebuilds from the bottom up: clips get their sounds and scripts their filter units
        // before the sources, which use both, are reloaded.
        ForEachObjectOf<AudioClip>([](AudioClip& clip) { clip.ReloadAfterSystemChange(); });
        // Each script filter's unit again, bypassed exactly while its behaviour is disabled.
        ForEachObjectOf<MonoBehaviour>([](MonoBehaviour& behaviour) {
            if (void* dsp = behaviour.GetOrCreateAudioCustomFilter())
                GetAudioScriptServices().SetDSPBypass(dsp, !behaviour.GetEnabled());
        });
        ForEachObjectOf<AudioSource>([](AudioSource& source) { source.Reload(); });
    }
    // Last, because the listeners need the new master group and the remade filter units.
    ForEachListData(m_Listeners.head(), [](AudioListenerPlayer* listener) { listener->ApplyFilters(); });
}

// ---- The frame ------------------------------------------------------------------------------------------
void AudioManager::Update()
{
    if (m_System == nullptr)
        return;
    // Read once for the whole loop, so that sources scheduled with equal delays get the same start
    // time and begin together.
    unsigned int clockHigh = 0, clockLow = 0;
    m_System->getDSPClock(&clockHigh, &clockLow);
    ForEachListData(m_ScheduledSources.head(), [&](AudioSourcePlayer* source) {
        Channel* channel = source->GetChannel();
        if (channel != nullptr && (source->delayHigh != 0 || source->delayLow != 0))
        {
            // A 64-bit sum, word by word.
            const uint64_t low = uint64_t(clockLow) + source->delayLow;
            // The carry out of the low words goes into the high one: a clock low word of
            // 0xFFFFFF00 plus a delay of 0x200 gives 0x100000100, so the low word is 0x100 and the
            // high word grows by 1.
            const unsigned int high = clockHigh + source->delayHigh + static_cast<unsigned int>(low >> 32);
            channel->setDelay(kDelayDSPClockStart, high, static_cast<unsigned int>(low));
        }
        // Only after the delay is set, as the channel could otherwise start at once. A source
        // paused while it waited stays paused.
        if (channel != nullptr)
            channel->setPaused(source->GetPausedFlag());
        // The visit unlinks the very node it stands on, so ForEachListData has to tolerate that.
        // Back in m_Sources, the source already gets its Update further down in this frame.
        source->scheduledNode.RemoveFromList();
        m_Sources.push_back(source->sourceNode);
    });
    // Listeners go before sources, which measure their distances to the listener's position, and
    // the kit's own update comes last so that it works with this frame's values.
    ForEachListData(m_Listeners.head(), [](AudioListenerPlayer* listener) { listener->Update(); });
    ForEachListData(m_Sources.head(), [](AudioSourcePlayer* source) { source->Update(); });
    m_System->update();
}

void AudioManager::FixedUpdate()
{
    if (m_System == nullptr)
        return;
    // Listeners come first here as well. The kit's own update is left to the per-frame Update.
    ForEachListData(m_Listeners.head(), [](AudioListenerPlayer* listener) { listener->FixedUpdate(); });
    ForEachListData(m_Sources.head(), [](AudioSourcePlayer* source) { source->FixedUpdate(); });
}

// ---- Pause, volume, listener ------------------------------------------------------------------------------
void AudioManager::SetPause(bool paused)
{
    m_IsPaused = paused;
    if (paused)
    {
        // Only sources that are playing are taken, so the resume does not start one that was
        // already silent. The same node moves to the paused list, which also means that the frame
        // updates pass the source over until it is listed again.
        ForEachListData(m_Sources.head(), [&](AudioSourcePlayer* source) {
            if (!source->IsPlaying())
                return;
            source->Pause();
            m_PausedSources.push_back(source->sourceNode);
        });
        ForEachListData(m_Sources.head(), [](AudioSourcePlayer* source) { source->SetOneShotsPaused(true); });
        return;
    }
    // Resumes exactly the sources the pause had set aside.
    ForEachListData(m_PausedSources.head(), [](AudioSourcePlayer* source) { source->PlayUndelayed(); });
    ForEachListData(m_Sources.head(), [](AudioSourcePlayer* source) { source->SetOneShotsPaused(false); });
}

void AudioManager::SetVolume(float volume)
{
    // Without a system the call has no effect, and m_CurrentVolume keeps its old value too.
    if (m_System == nullptr)
        return;
    // A start-up that failed part-way leaves a system without groups.
    if (m_MainMix != nullptr)
        m_MainMix->setVolume(volume);
    m_CurrentVolume = volume;
}

void AudioManager::SetListenerAttributes(const Vector& position, const Vector& velocity, const Vector& forward,
                                         const Vector& up)
{
    if (m_System == nullptr)
        return;
    // All listeners write to the kit's listener 0. Within one pass they run in list order, so with
    // A enabled before B the values of B stand, matching GetActiveListener.
    m_System->set3DListenerAttributes(0, &position, &velocity, &forward, &up);
}

// ---- Sounds and channels ------------------------------------------------------------------------------------
Channel* AudioManager::PlaySoundPaused(Sound* sound, bool paused)
{
    if (m_System == nullptr)
        return nullptr;
    Channel* channel = nullptr;
    const Result result = m_System->playSound(kChannelFree, sound, paused, &channel);
    if (result != kOK)
    {
        // Recorded but not logged, unlike in CheckKitResult. The caller has to handle the null.
        RecordKitError(result);
        return nullptr;
    }
    return channel;
}

// Changes the caller's `info`: the suggested sound type and queue policy may differ afterwards.
// Returns null on failure, with the error recorded but not logged.
Sound* AudioManager::CreateSound(const char* nameOrData, CreateSoundExInfo& info, uint32_t mode, bool useHardware)
{
    if (m_System == nullptr)
        return nullptr;
    // A path reaches the kit as UTF-16, ended by two zero bytes.
    std::vector<uint16_t> wide;
    const char* name = nameOrData;
    // With any of these modes the argument is sound data, a user sound or already UTF-16, so it
    // must pass through untouched. Only a plain path is converted from UTF-8.
    if ((mode & (kModeOpenMemoryPoint | kModeUnicode | kModeOpenMemory | kModeOpenUser)) == 0)
    {
        const std::string path(nameOrData != nullptr ? nameOrData : "");
        for (size_t i = 0; i < path.size();)
        {
            uint32_t code = static_cast<unsigned char>(path[i]);
            // The lead byte tells how many bytes follow, and the mask strips its marker bits. For
            // C3 A9, one byte follows: 0xC3 leaves 3, and (3 << 6) | 0x29 is 0xE9. A sequence cut
            // short by the end of the string stops there.
            int extra = code >= 0xF0 ? 3 : code >= 0xE0 ? 2 : code >= 0xC0 ? 1 : 0;
            code &= extra == 3 ? 0x07 : extra == 2 ? 0x0F : extra == 1 ? 0x1F : 0x7F;
            ++i;
            for (; extra > 0 && i < path.size(); --extra, ++i)
                code = (code << 6) | (static_cast<unsigned char>(path[i]) & 0x3F);
            if (code >= 0x10000)
            {
                // Codes beyond 16 bits become a surrogate pair: 0x1F600 less 0x10000 is 0xF600,
                // which splits into 0xD83D and 0xDE00.
                code -= 0x10000;
                wide.push_back(static_cast<uint16_t>(0xD800 + (code >> 10)));
                wide.push_back(static_cast<uint16_t>(0xDC00 + (code & 0x3FF)));
            }
            else
                wide.push_back(static_cast<uint16_t>(code));
        }
        wide.push_back(0);
        // Taken after the last push_back, since growing the vector can move its storage. The
        // vector is declared outside this block because both createSound calls below read from it.
        name = reinterpret_cast<const char*>(wide.data());
        mode |= kModeUnicode;
    }
    if ((mode & kModeCreateStream) != 0 && info.suggestedSoundType == kTypeMPEG)
    {
        info.suggestedSoundType = kTypeAudioQueue;
        info.audioQueuePolicy = useHardware ? 0 : 1;
    }
    Sound* sound = nullptr;
    Result result = m_System->createSound(name, mode, &info, &sound);
    // Only a format error earns a second try, as MPEG. This also catches a stream that was
    // switched to the audio queue type above and refused there.
    if (result == kErrFormat)
    {
        info.suggestedSoundType = kTypeMPEG;
        result = m_System->createSound(name, mode, &info, &sound);
    }
    if (result != kOK)
    {
        RecordKitError(result);
        return nullptr;
    }
    // The sound leaves here with looping off, whatever loop setting the caller's mode asked for.
    sound->setMode(kModeLoopOff);
    return sound;
}

// ---- Lists ---------------------------------------------------------------------------------------------------
void AudioManager::AddSource(AudioSourcePlayer& source)
{
    m_Sources.push_back(source.sourceNode);
}

void AudioManager::ScheduleSource(AudioSourcePlayer& source, uint32_t delayLow, uint32_t delayHigh)
{
    // A source waits in one list or the other, so it gets no updates from the manager while
    // scheduled. The delay counts from the clock read in the next Update, not from this call; with
    // both words 0 that Update starts it without delay.
    source.sourceNode.RemoveFromList();
    source.delayLow = delayLow;
    source.delayHigh = delayHigh;
    m_ScheduledSources.push_back(source.scheduledNode);
}

void AudioManager::RemoveSource(AudioSourcePlayer& source)
{
    // The source may be in either list, so both nodes are unlinked. The first also covers the
    // paused list, which uses the same node.
    source.sourceNode.RemoveFromList();
    source.scheduledNode.RemoveFromList();
}

void AudioManager::AddListener(AudioListenerPlayer& listener)
{
    // Appending keeps the list in order of enabling, on which GetActiveListener depends.
    m_Listeners.push_back(listener.listenerNode);
}

void AudioManager::RemoveListener(AudioListenerPlayer& listener)
{
    listener.listenerNode.RemoveFromList();
}

AudioListenerPlayer* AudioManager::GetActiveListener()
{
    // The list is circular, so the node before the head is the last one added. In an empty list
    // that would be the head itself, which holds no listener, hence the test.
    return m_Listeners.empty() ? nullptr : m_Listeners.head().GetPrev()->GetData();
}

int AudioManager::GetUpdatePass(const GameObject& gameObject)
{
    // Walks from the object up through its parents: a listener on a child of an object with a
    // rigidbody gives 1, like the object itself. Without a rigidbody up to the root the result is
    // 2. It is never 0, which AudioListener uses for a pass not yet determined.
    for (const GameObject* current = &gameObject; current != nullptr;)
    {
        if (FindComponentOfClass(*current, kRigidbodyClassID) != nullptr)
            return 1;
        const Transform* transform = FindComponent<Transform>(*current);
        const Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
        current = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
    }
    return 2;
}

// ---- Results -----------------------------------------------------------------------------------------------------
void AudioManager::RecordKitError(Result result)
{
    // Holds the latest failure only; a later success does not clear it.
    m_LastErrorText = GetErrorText(result);
    m_LastErrorCode = result;
}

bool AudioManager::CheckKitResult(Result result, const char* prefix)
{
    if (result == kOK)
        return true;
    RecordKitError(result);
    ErrorString(std::string(prefix) + m_LastErrorText);
    return false;
}

// Runs without a manager at hand, so it logs a failure itself instead of going through
// CheckKitResult, and nothing is recorded.
Result AudioManager::SystemCallback(System* system, SystemCallbackType type, void*, void*)
{
    if (type != kSystemCallbackDeviceListChanged)
        return kOK;
    int drivers = 0;
    const Result counted = system->getNumDrivers(&drivers);
    // With no device left there is nothing to switch to, and the result of the count, then kOK,
    // goes back to the kit.
    if (counted != kOK || drivers == 0)
        return counted;
    const Result set = system->setDriver(0);
    if (set != kOK)
    {
        char message[512];
        std::snprintf(message, sizeof(message), "Audio kit failed to initialize default device...(%s)", GetErrorText(set));
        ErrorString(message);
    }
    return set;
}
