/*
 * Holds a clip's rotation, position, scale and float curves with its events, and tells dependents
 * when they change. SetCurve, ClearCurves, AddEvent and loading lead to NotifyDidModify, which
 * notifies users, empties the cached time range and runs a callback shared by all clips; GetRange
 * fills the cache again on demand. Rotation curves can be packed into compressed records and back
 * through an adapter over each record. The muscle constant is built on request in the clip's own
 * arena and lives only as long as that arena's contents.
 */
#include "Runtime/Animation/AnimationClip.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Runtime/Animation/AnimationCurveUtility.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/RenameRegistry.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"

// Sections: class; construction and destruction; change notification;
// curves; events and range; quaternion continuity; compressed rotations;
// the vektrum constant.

// ---- Class ------------------------------------------------------------------------------------------
namespace
{
// Older data stored the compression switch under its former name.
void InitializeAnimationClipClass() { RegisterFieldRename("AnimationClip", "m_UseCompression", "m_Compressed"); }

// One callback for the whole process, null until it is set. It gets a null clip when the clip is
// being destroyed, so it must not rely on that pointer.
AnimationClip::DidModifyClipCallback gDidModifyClipCallback = nullptr;

const float kInfinity = std::numeric_limits<float>::infinity();
// An inverted range, for two uses: the first real range merged into it by min and max replaces it
// whole, and in m_CachedRange it means that nothing has been computed.
const std::pair<float, float> kNoRange(kInfinity, -kInfinity);
const std::uint32_t kClipArenaBlockSize = 4096;
} // namespace

IMPLEMENT_OBJECT_CLASS_FULL(AnimationClip, kConcreteClass, &InitializeAnimationClipClass, nullptr, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(AnimationClip)

// ---- Construction and destruction -------------------------------------------------------------------
AnimationClip::AnimationClip(MemoryLabel label, ObjectCreationMode mode)
    : Motion(label, mode), m_ClipAllocator(kClipArenaBlockSize), m_VektrumAllocator(label), m_CachedRange(kNoRange),
      m_Bounds(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f))
{
}

AnimationClip::~AnimationClip()
{
    // Comes before the clear, because the callback needs the list of states that used this clip.
    if (gDidModifyClipCallback != nullptr)
        gDidModifyClipCallback(nullptr, m_AnimationStates);
    m_AnimationStates.clear();
    // The constant lives in the arena reset below. Dropping the pointer first means that a user
    // reacting to the delete notice gets null from GetMuscleClip, not memory about to go.
    m_MuscleClip = nullptr;
    NotifyUsers(kOnDidModifyAnimationClipDelete);
    m_ClipAllocator.Reset();
}

void AnimationClip::FinishLoad(int mode)
{
    Super::FinishLoad(mode);
    // Loading replaces the curves and events without passing through SetCurve or AddEvent, so the
    // change is announced here.
    NotifyDidModify();
}

// ---- Change notification ----------------------------------------------------------------------------
void AnimationClip::SetDidModifyClipCallback(DidModifyClipCallback callback) { gDidModifyClipCallback = callback; }

void AnimationClip::NotifyDidModify()
{
    NotifyUsers(kOnDidModifyMotion);
    // Emptied before the callback runs, so a callback that asks for the range gets one computed
    // from the new curves.
    m_CachedRange = kNoRange;
    if (gDidModifyClipCallback != nullptr)
        gDidModifyClipCallback(this, m_AnimationStates);
}

// ---- Curves -------------------------------------------------------------------------------------------
namespace
{
// A text shorter than the prefix compares as different, so no length check is needed.
bool StartsWith(const std::string& text, const char* prefix) { return text.compare(0, std::strlen(prefix), prefix) == 0; }

// One transform channel: its prefixes, the letters of its components and
// the removal error's words.
struct TransformChannel
{
    const char* fileName;
    const char* scriptName;
    // A letter's position is its component index: y is 1 and w is 3.
    const char* letters;
    const char* removalWords;
};
const TransformChannel kRotationChannel = {"m_LocalRotation", "localRotation", "xyzw", "animation rotation"};
const TransformChannel kPositionChannel = {"m_LocalPosition", "localPosition", "xyz", "position animation"};
const TransformChannel kScaleChannel = {"m_LocalScale", "localScale", "xyz", "scale animation"};

// -1 when the name's last letter names no component of the channel.
int ComponentIndex(const TransformChannel& channel, const std::string& propertyName)
{
    // Taking the last character of an empty string is undefined.
    if (propertyName.empty())
        return -1;
    // Only the last letter counts: "m_LocalPosition.y" gives 1, while "m_LocalPosition" ends in n
    // and gives -1. strchr also finds the terminator when asked for a zero character, hence the
    // second test below.
    const char* found = std::strchr(channel.letters, propertyName.back());
    return found != nullptr && *found != '\0' ? static_cast<int>(found - channel.letters) : -1;
}

// The rotation, position and scale branches of SetCurve. True when the
// clip changed in a way that is announced.
template <class Record>
bool SetTransformCurve(std::vector<Record>& records, const TransformChannel& channel, const std::string& path,
                       const std::string& propertyName, const AnimationCurve* curve)
{
    // The path alone identifies a record, since one curve holds all the components of a channel.
    auto found = std::find_if(records.begin(), records.end(), [&](const Record& r) { return r.path == path; });
    if (curve != nullptr)
    {
        if (found == records.end())
        {
            records.push_back(Record());
            records.back().path = path;
            // Adding a record may move the vector's storage and invalidate the iterator, so it is
            // taken anew.
            found = records.end() - 1;
        }
        const int component = ComponentIndex(channel, propertyName);
        if (component == -1)
        {
            ErrorString("Can't assign curve because " + propertyName + " is not a valid Transform property.");
            return true;
        }
        // Each call sets one component, so a full position takes three calls, for x, y and z, that
        // all end in the same record.
        CombineComponentCurve(*curve, component, found->curve);
        return true;
    }
    // A null curve asks for removal, and only the bare channel name is accepted: "m_LocalScale"
    // removes the record, "m_LocalScale.x" is an error, because the components share one curve.
    // False means that nothing was removed, and then no change is announced.
    if (propertyName == channel.fileName || propertyName == channel.scriptName)
    {
        if (found == records.end())
            return false;
        records.erase(found);
        return true;
    }
    ErrorString(std::string("Can't remove individual ") + channel.removalWords + " curve " + propertyName +
                " you must remove the entire animation curve with " + channel.fileName + ".");
    return false;
}
} // namespace

void AnimationClip::SetCurve(const std::string& relativePath, int classID, const PPtr<MonoScript>& script,
                             const std::string& propertyName, const AnimationCurve* curve)
{
    // Refused before any list is touched, so there is nothing to announce.
    if (classID == -1)
    {
        ErrorString("Can't assign curve because the type does not inherit from Component.");
        return;
    }
    // Only the Transform channels can clear this. The float branch leaves it set, so it announces
    // a change even when there was no curve to remove.
    bool changed = true;
    if (classID == kTransformClassID && (StartsWith(propertyName, kRotationChannel.fileName) ||
                                         StartsWith(propertyName, kRotationChannel.scriptName)))
        changed = SetTransformCurve(m_RotationCurves, kRotationChannel, relativePath, propertyName, curve);
    else if (classID == kTransformClassID && (StartsWith(propertyName, kPositionChannel.fileName) ||
                                              StartsWith(propertyName, kPositionChannel.scriptName)))
        changed = SetTransformCurve(m_PositionCurves, kPositionChannel, relativePath, propertyName, curve);
    else if (classID == kTransformClassID && (StartsWith(propertyName, kScaleChannel.fileName) ||
                                              StartsWith(propertyName, kScaleChannel.scriptName)))
        changed = SetTransformCurve(m_ScaleCurves, kScaleChannel, relativePath, propertyName, curve);
    else
    {
        // Path, class, attribute and script together identify a float curve, so equally named
        // fields of two scripts on one object stay apart. Transform properties outside the three
        // channels land here too.
        auto found = std::find_if(m_FloatCurves.begin(), m_FloatCurves.end(), [&](const FloatCurve& r) {
            return r.classID == classID && r.path == relativePath && r.attribute == propertyName && r.script == script;
        });
        if (curve != nullptr)
        {
            if (found == m_FloatCurves.end())
            {
                m_FloatCurves.push_back(FloatCurve());
                found = m_FloatCurves.end() - 1;
                found->path = relativePath;
                found->attribute = propertyName;
                found->classID = classID;
                found->script = script;
            }
            // Replaces the stored curve as a whole, whereas the Transform channels merge in one
            // component.
            found->curve = *curve;
        }
        else if (found != m_FloatCurves.end())
            m_FloatCurves.erase(found);
    }
    if (changed)
        NotifyDidModify();
}

void AnimationClip::ClearCurves()
{
    // The events stay, so GetRange may still return a range taken from them.
    m_RotationCurves.clear();
    m_PositionCurves.clear();
    m_ScaleCurves.clear();
    m_FloatCurves.clear();
    NotifyDidModify();
}

// ---- Events and range -------------------------------------------------------------------------------
void AnimationClip::AddEvent(const AnimationEvent& event)
{
    // Finds the first event that is not earlier, which keeps the list sorted by time. An event
    // with an equal time goes in front of those present: adding 2 to 1, 2, 3 puts it at index 1.
    auto position = std::find_if(m_Events.begin(), m_Events.end(),
                                 [&](const AnimationEvent& e) { return !(e.time < event.time); });
    // A record handed to a handler names its firing state; the stored copy names none.
    AnimationEvent added = event;
    added.stateSender = nullptr;
    m_Events.insert(position, std::move(added));
    NotifyDidModify();
}

namespace
{
template <class Records>
void WidenByCurves(const Records& records, std::pair<float, float>& range)
{
    for (const auto& record : records)
    {
        // A curve without keys has no range to offer and must not widen the result.
        if (record.curve.GetKeyCount() == 0)
            continue;
        const std::pair<float, float> keys = record.curve.GetRange();
        range.first = std::min(range.first, keys.first);
        range.second = std::max(range.second, keys.second);
    }
}
} // namespace

std::pair<float, float> AnimationClip::GetRange()
{
    // Valid until the next NotifyDidModify. Code that changes key or event times in another way
    // has to empty the cache itself.
    if (m_CachedRange != kNoRange)
        return m_CachedRange;
    std::pair<float, float> range = kNoRange;
    WidenByCurves(m_RotationCurves, range);
    WidenByCurves(m_PositionCurves, range);
    WidenByCurves(m_ScaleCurves, range);
    WidenByCurves(m_FloatCurves, range);
    if (!m_Events.empty())
    {
        // With the events sorted by time the two ends are enough. Keys from 0 to 2 and a last
        // event at 2.5 give a range of 0 to 2.5.
        range.first = std::min(range.first, std::min(m_Events.front().time, m_Events.back().time));
        range.second = std::max(range.second, std::max(m_Events.front().time, m_Events.back().time));
    }
    // No keys and no events give one second from 0. This result is cached like any other, as it
    // differs from the empty mark.
    if (range == kNoRange)
        range = std::make_pair(0.0f, 1.0f);
    m_CachedRange = range;
    return range;
}

// ---- Quaternion continuity ----------------------------------------------------------------------------
void AnimationClip::EnsureQuaternionContinuity()
{
    for (QuaternionCurve& record : m_RotationCurves)
    {
        AnimationCurveT<Quaternionf>& curve = record.curve;
        const int n = curve.GetKeyCount();
        // A single key has no neighbour to agree with.
        if (n < 2)
            continue;
        // Compared with the last key, so a first key opposite it flips.
        Quaternionf reference = curve.GetKey(n - 1).value;
        // Each key is compared with its predecessor after that one's own flip, so a change of sign
        // carries on down the curve. With w values of 1, -1, 1 only the middle key flips. The
        // rotations stay the same; what changes is the path between the keys.
        for (int i = 0; i < n; ++i)
        {
            Quaternionf& value = curve.GetKey(i).value;
            if (Dot(value, reference) < 0.0f)
                value = -value;
            reference = value;
        }
        // A second pass, because tangents made for the old signs do not fit flipped keys, and all
        // signs have to be settled first.
        for (int i = 0; i < n; ++i)
            SmoothTangents(curve, i, 0.0f);
        // The keys were edited in place through references, so whatever the curve has cached from
        // them is out of date.
        curve.InvalidateCache();
    }
    // Key times have not moved, so the cached range stays valid; only the callback is run.
    if (gDidModifyClipCallback != nullptr)
        gDidModifyClipCallback(this, m_AnimationStates);
}

// ---- Compressed rotations -------------------------------------------------------------------------
namespace
{
// A rotation curve record as the rotation-curve packing sees it; the
// packing stores and restores the modes as they are kept.
class QuaternionCurveRecordAccess : public RotationCurve
{
public:
    // Keeps a reference, not a copy: the record must outlive the adapter, and its vector must not
    // grow meanwhile.
    explicit QuaternionCurveRecordAccess(QuaternionCurve& record) : m_Record(record) {}
    std::size_t GetKeyCount() const override { return static_cast<std::size_t>(m_Record.curve.GetKeyCount()); }
    const KeyframeT<Quaternionf>& GetKey(std::size_t index) const override
    {
        return m_Record.curve.GetKey(static_cast<int>(index));
    }
    void AssignKeys(const KeyframeT<Quaternionf>* keys, std::size_t count) override
    {
        m_Record.curve.AssignKeys(keys, keys + count);
    }
    int GetPreInfinity() const override { return m_Record.curve.GetPreInfinityInternal(); }
    int GetPostInfinity() const override { return m_Record.curve.GetPostInfinityInternal(); }
    void SetPreInfinity(int mode) override { m_Record.curve.SetPreInfinityInternal(mode); }
    void SetPostInfinity(int mode) override { m_Record.curve.SetPostInfinityInternal(mode); }
    const std::string& GetPath() const override { return m_Record.path; }
    void SetPath(const std::string& path) override { m_Record.path = path; }
    void InvalidateCache() override { m_Record.curve.InvalidateCache(); }

private:
    QuaternionCurve& m_Record;
};
} // namespace

void AnimationClip::CompressRotationCurves(std::vector<CompressedAnimationCurve>& compressed) const
{
    bool toldNegativeTime = false;
    // Packed curve i belongs to rotation curve i; the order is all that ties them together.
    compressed.resize(m_RotationCurves.size());
    for (std::size_t i = 0; i < m_RotationCurves.size(); ++i)
    {
        // The adapter serves both directions and therefore wants a writable record. This method is
        // const, so the packing must only read through it.
        QuaternionCurve& record = const_cast<QuaternionCurve&>(m_RotationCurves[i]);
        // Looks at the first key only, which is the earliest when keys are in time order. The
        // small tolerance lets rounding noise just below zero pass, and the flag limits the
        // message to one per call.
        if (!toldNegativeTime && record.curve.GetKeyCount() > 0 && record.curve.GetKey(0).time < -0.00001f)
        {
            LogStringMode(Format("Animation Clip %s contains negative time keys. This may cause your animation to look "
                                 "wrong, as negative time keys are not supported in compressed animation clips!",
                                 GetName()),
                          kLogModeLog);
            toldNegativeTime = true;
        }
        QuaternionCurveRecordAccess access(record);
        compressed[i].CompressQuatCurve(access);
    }
}

void AnimationClip::DecompressRotationCurves(const std::vector<CompressedAnimationCurve>& compressed)
{
    // Clearing first makes every record a fresh one, with nothing left of the old curves. The list
    // gets its full size before the loop, so the references held by the adapters stay valid.
    m_RotationCurves.clear();
    m_RotationCurves.resize(compressed.size());
    for (std::size_t i = 0; i < compressed.size(); ++i)
    {
        QuaternionCurveRecordAccess access(m_RotationCurves[i]);
        compressed[i].DecompressQuatCurve(access);
    }
}

// ---- The vektrum constant ----------------------------------------------------------------------------
vektrum::animation::ClipMuscleConstant* AnimationClip::GetMuscleClip() const
{
    // A constant without curves is reported as none, while EnsureMuscleClip returns it all the
    // same.
    return m_MuscleClip != nullptr && m_MuscleClip->GetCurveCount() != 0 ? m_MuscleClip : nullptr;
}

vektrum::animation::ClipMuscleConstant* AnimationClip::EnsureMuscleClip()
{
    if (m_MuscleClip != nullptr)
        return m_MuscleClip;
    // The recorded size is reserved only while the arena is empty, before the first allocation
    // from it.
    if (m_ClipAllocator.IsEmpty())
        m_ClipAllocator.Reserve(m_MuscleClipSize);
    m_MuscleClip = vektrum::animation::CreateClipMuscleConstant(m_ClipAllocator);
    // A size of zero means none has been recorded yet, so the nested parts are built now and
    // measured. With a recorded size only the outer constant is made here.
    if (m_MuscleClip != nullptr && m_MuscleClipSize == 0)
    {
        // The parts a transfer would build anyway, so the recorded size covers them.
        vektrum::animation::Clip* clip = vektrum::memory::Construct<vektrum::animation::Clip>(m_ClipAllocator);
        m_MuscleClip->m_Clip.Set(clip);
        if (clip != nullptr)
            clip->m_Binding.Set(vektrum::memory::Construct<vektrum::ValueArrayConstant>(m_ClipAllocator));
        // Counts everything in the arena, so it has to be read after all the parts are built.
        m_MuscleClipSize = static_cast<std::uint32_t>(m_ClipAllocator.GetAllocatedBytes());
    }
    return m_MuscleClip;
}

// In memory the constant takes its fixed parts and, for its arrays, no more
// bytes than the stream holds for them; a larger stored size is damage.
bool AnimationClip::MuscleClipSizeFits(std::size_t available) const
{
    // The size comes from stored data and EnsureMuscleClip reserves that many bytes, so a damaged
    // value could ask for far too much memory. With 200 bytes left in the stream, fixedBytes + 200
    // is accepted and one byte more is refused.
    const std::size_t fixedBytes = sizeof(vektrum::animation::ClipMuscleConstant) + sizeof(vektrum::animation::Clip) +
                                   sizeof(vektrum::ValueArrayConstant) + 8 * 16;
    return m_MuscleClipSize <= fixedBytes + available;
}
