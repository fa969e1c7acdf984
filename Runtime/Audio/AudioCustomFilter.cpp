// Sections: the list of filters; the unit; the read callback; the script
// services.
#include "Runtime/Audio/AudioCustomFilter.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GameCode/ScriptComponentAreaHooks.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingThreadAttachment.h"
#include "Runtime/Utilities/LogAssert.h"

using namespace AudioKit;

// ---- The list of filters ---------------------------------------------------------------------------
namespace
{
// Main thread only.
std::vector<AudioCustomFilter*>& LiveFilters()
{
    // Built on first use, so a filter can register whatever order the program's globals are
    // initialised in.
    static std::vector<AudioCustomFilter*> filters;
    return filters;
}

void LogFilterKitError(Result result)
{
    if (result != kOK)
        ErrorString(std::string("Audio kit: ") + GetErrorText(result));
}
} // namespace

AudioCustomFilter::AudioCustomFilter(MonoBehaviour& behaviour) : m_Behaviour(&behaviour)
{
    // Listed even if no unit can be made yet. The filter then waits with a null unit, and
    // GetOrCreateDSP tries again later.
    LiveFilters().push_back(this);
    CreateDSP();
}

AudioCustomFilter::~AudioCustomFilter()
{
    // Runs while the filter is still listed, so FromDSP can still find it while its player is
    // being stopped.
    Cleanup();
    std::vector<AudioCustomFilter*>& filters = LiveFilters();
    filters.erase(std::remove(filters.begin(), filters.end(), this), filters.end());
}

// Releases the units but keeps the filters listed. Each is left with a null unit and can get a new
// one through CreateDSP once there is a system again.
void AudioCustomFilter::CleanupAll()
{
    for (AudioCustomFilter* filter : LiveFilters())
        filter->Cleanup();
}

// ---- The unit ---------------------------------------------------------------------------------------
AudioKit::DSP* AudioCustomFilter::GetOrCreateDSP()
{
    CreateDSP();
    return m_DSP;
}

void AudioCustomFilter::CreateDSP()
{
    AudioManager* manager = GetAudioManagerPtr();
    // An existing unit is kept, so repeated calls make no second one. Without a manager or a
    // system the filter simply stays without a unit.
    if (m_DSP == nullptr && manager != nullptr && manager->GetSystem() != nullptr)
    {
        DSPDescription description;
        // Zeroed so that the fields not set below reach the kit as null or 0 instead of stack
        // leftovers.
        std::memset(&description, 0, sizeof(description));
        description.read = &AudioCustomFilter::ReadCallback;
        // This is how the static ReadCallback finds its filter, so the filter must stay at this
        // address as long as the unit lives; copying is deleted for the class.
        description.userData = this;
        DSP* dsp = nullptr;
        const Result result = manager->GetSystem()->createDSP(&description, &dsp);
        if (result != kOK)
            LogFilterKitError(result);
        else
        {
            // Stored before SetBypass, which acts on m_DSP. The call also puts m_Enabled back to
            // false, so a filter switched on before it had a unit must be switched on again.
            m_DSP = dsp;
            SetBypass(true);
        }
    }
    // Stored on each call, not just when a unit is made, so an older unit follows the current
    // domain. The release here pairs with the acquire in ReadCallback.
    m_Domain.store(mono_domain_get(), std::memory_order_release);
}

void AudioCustomFilter::Cleanup()
{
    // Makes a second call harmless, for example the destructor's after CleanupAll has already
    // taken the unit.
    if (m_DSP == nullptr)
        return;
    // The player lets go of the unit (and of this filter) first.
    if (AudioSource* player = m_Player)
        player->Stop();
    m_Player = nullptr;
    // A failed release is only logged; the pointer is dropped either way, so the unit is not used
    // again from here.
    LogFilterKitError(m_DSP->release());
    m_DSP = nullptr;
    m_Enabled.store(false, std::memory_order_release);
}

bool AudioCustomFilter::CollectDSPs(const GameObject& gameObject, std::vector<DSP*>& dsps, bool create)
{
    // Whatever the caller's vector held before is dropped, even when nothing is found.
    dsps.clear();
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        // The class ID is what makes the cast below valid, so this test must stay ahead of it.
        if (gameObject.GetComponentClassIDAtIndex(i) != kMonoBehaviourClassID)
            continue;
        auto* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(i));
        if (behaviour == nullptr)
            continue;
        // Without `create`, behaviours that have no unit yet give null and are passed over.
        void* dsp = create ? behaviour->GetOrCreateAudioCustomFilter() : behaviour->GetAudioCustomFilterDSP();
        if (dsp != nullptr)
            dsps.push_back(static_cast<DSP*>(dsp));
    }
    return !dsps.empty();
}

// By the list, never through the unit: a unit released already is only an address.
AudioCustomFilter* AudioCustomFilter::FromDSP(DSP* dsp)
{
    // Needed because a filter without a unit holds a null m_DSP: a null argument would match the
    // first such filter.
    if (dsp == nullptr)
        return nullptr;
    for (AudioCustomFilter* filter : LiveFilters())
        if (filter->m_DSP == dsp)
            return filter;
    return nullptr;
}

void AudioCustomFilter::SetBypass(bool bypass)
{
    // The flag is set even without a unit. ReadCallback looks at it, so a block arriving after it
    // is cleared skips the script even if the kit still calls the unit.
    m_Enabled.store(!bypass, std::memory_order_release);
    if (m_DSP != nullptr)
        LogFilterKitError(m_DSP->setBypass(bypass));
}

// ---- The read callback -------------------------------------------------------------------------------
Result AudioCustomFilter::ReadCallback(DSP* dsp, const float* in, float* out, unsigned int length, int inChannels,
                                       int)
{
    void* data = nullptr;
    if (dsp == nullptr || dsp->getUserData(&data) != kOK || data == nullptr)
        return kOK;
    AudioCustomFilter& filter = *static_cast<AudioCustomFilter*>(data);
    // A late block of a disabled filter leaves the output as the kit had it.
    if (!filter.IsEnabledForMixer() || inChannels <= 0)
        return kOK;
    // Marks the time spent attaching and in the script, which IsInCallback reports. Relaxed order
    // is enough for a bare flag that guards no other data.
    filter.m_InCallback.store(1, std::memory_order_relaxed);
    // The mixer thread stays attached between blocks (see
    // KeepCurrentThreadAttachedToScripting).
    if (KeepCurrentThreadAttachedToScripting(filter.m_Domain.load(std::memory_order_acquire)))
        filter.Process(in, out, length, inChannels);
    filter.m_InCallback.store(0, std::memory_order_relaxed);
    return kOK;
}

// Runs the block through the script in place: input goes into the shared array, the script changes
// it, and the same floats are copied to the output. `length` counts frames, not floats.
void AudioCustomFilter::Process(const float* in, float* out, unsigned int length, int inChannels)
{
    AudioManager* manager = GetAudioManagerPtr();
    AudioScriptBuffers* buffers = manager != nullptr ? manager->GetScriptBuffers() : nullptr;
    MonoObject* instance = m_Behaviour->GetInstance();
    const MethodHandle* method = m_Behaviour->GetMethod(kOnAudioFilterRead);
    if (buffers == nullptr || instance == nullptr || method == nullptr)
        return;
    // A block larger than the array goes in pieces: the array is never
    // exposed past its allocation.
    const size_t channels = size_t(inChannels);
    // In frames, so a piece never splits one. With an array of 4096 floats and 8 channels a piece
    // is 512 frames, and a block of 1024 frames takes two script calls.
    const size_t piece = buffers->FilterSize() / channels;
    // With more channels than the array has floats no frame fits, and the loop below would never
    // advance.
    if (piece == 0)
        return;
    for (size_t done = 0; done < length;)
    {
        const size_t frames = std::min<size_t>(piece, length - done);
        const size_t count = frames * channels;
        MonoArray* array = static_cast<MonoArray*>(buffers->GetFilterArray(count));
        // Pieces already copied stay in the output; the rest remains as the kit had it.
        if (array == nullptr)
            return;
        float* floats = buffers->FilterData();
        std::memcpy(floats, in + done * channels, count * sizeof(float));
        ScriptingInvocation invocation(method);
        invocation.object = instance;
        invocation.logContext = m_Behaviour;
        invocation.arguments.AddArray(array);
        invocation.arguments.AddInt(inChannels);
        MonoException* exception = nullptr;
        invocation.InvokeWithException(&exception);
        // An exception (logged) leaves that block's output as the kit had it.
        if (exception == nullptr)
            std::memcpy(out + done * channels, floats, count * sizeof(float));
        // Moves on after an exception too, so the next piece still gets its script call, unlike a
        // clip's reader, which stops at the first throw.
        done += frames;
    }
}

// ---- The script services --------------------------------------------------------------------------------
namespace
{
class CustomFilterServices : public AudioScriptServices
{
public:
    AudioCustomFilter* CreateFilter(Behaviour& component) override
    {
        // The caller owns the filter and gives it back through DestroyFilter. The cast needs the
        // component to be a MonoBehaviour; nothing checks that here.
        return new AudioCustomFilter(static_cast<MonoBehaviour&>(component));
    }
    void DestroyFilter(AudioCustomFilter* filter) override { delete filter; }
    void* GetOrCreateDSP(AudioCustomFilter& filter) override { return filter.GetOrCreateDSP(); }
    void* GetDSP(AudioCustomFilter& filter) override { return filter.GetDSP(); }
    void SetDSPBypass(void* dsp, bool bypass) override
    {
        // A filter's own unit goes through the filter so that m_Enabled changes with the kit's
        // bypass. Setting only the kit's side would leave ReadCallback returning early on a unit
        // that is no longer bypassed.
        if (AudioCustomFilter* filter = AudioCustomFilter::FromDSP(static_cast<DSP*>(dsp)))
            filter->SetBypass(bypass);
        else if (dsp != nullptr)
            LogFilterKitError(static_cast<DSP*>(dsp)->setBypass(bypass));
    }
};

// Holds no state of its own, so one shared object serves all components.
CustomFilterServices gFilterServices;
} // namespace

AudioScriptServices& GetAudioCustomFilterServices()
{
    return gFilterServices;
}
