#pragma once
// AnimationClip: one animation. Keyframed curves for the local rotation,
// position and scale of transforms found by path, float curves for any other
// animated property, events that call script functions at given times, and
// the vektrum clip constant kept in the clip's own arena. Whoever uses the
// clip hears of every change.
//
// Sections: curve records and events; the clip; the transfer.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Animation/Motion.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Filters/Mesh/CompressedAnimationCurve.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialize/TransferMathTypes.h"
#include "Runtime/vektrum/ClipMuscle.h"
#include "Runtime/vektrum/OvanaVektrumAllocator.h"

class AnimationState;

// ---- Curve records and events -------------------------------------------------------------------
// `hash` is the binding's cached hash (0: not computed yet); never stored.
struct QuaternionCurve
{
    std::string path;
    AnimationCurveT<Quaternionf> curve;
    std::uint32_t hash = 0;

    static const char* GetTypeString() { return "QuaternionCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(curve);
        TRANSFER(path);
    }
};

struct Vector3Curve
{
    std::string path;
    AnimationCurveT<Vector3f> curve;
    std::uint32_t hash = 0;

    static const char* GetTypeString() { return "Vector3Curve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(curve);
        TRANSFER(path);
    }
};

// Identified by path, attribute, classID and script together.
struct FloatCurve
{
    std::string path;
    std::string attribute;
    int classID = 0;
    PPtr<MonoScript> script;
    AnimationCurve curve;
    std::uint32_t hash = 0;

    static const char* GetTypeString() { return "FloatCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(curve);
        TRANSFER(attribute);
        TRANSFER(path);
        TRANSFER(classID);
        TRANSFER(script);
    }
};

struct AnimationEvent
{
    float time = 0.0f;
    std::string functionName;
    std::string data;
    PPtr<Object> objectReferenceParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
    int messageOptions = 0;
    // The state firing the event, for the length of the call; never stored,
    // so a pass over the clip's (const) events may set it.
    mutable AnimationState* stateSender = nullptr;

    static const char* GetTypeString() { return "AnimationEvent"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(time);
        TRANSFER(functionName);
        TRANSFER(data);
        TRANSFER(objectReferenceParameter);
        TRANSFER(floatParameter);
        TRANSFER(intParameter);
        TRANSFER(messageOptions);
    }
};

// Animation types of "m_AnimationType".
enum AnimationType
{
    kAnimationLegacy = 1,
    kAnimationGeneric = 2,
    kAnimationHuman = 3,
};

// ---- The clip -------------------------------------------------------------------------------------
class AnimationClip : public Motion
{
    DECLARE_OBJECT_CLASS(AnimationClip, kAnimationClipClassID, Motion)
public:
    typedef std::vector<QuaternionCurve> QuaternionCurves;
    typedef std::vector<Vector3Curve> Vector3Curves;
    typedef std::vector<FloatCurve> FloatCurves;
    typedef std::vector<AnimationEvent> Events;
    // Called as (clip, states) after every change, (null, states) when the clip goes.
    typedef void (*DidModifyClipCallback)(AnimationClip* clip, List<AnimationState>& states);

    AnimationClip(MemoryLabel label, ObjectCreationMode mode);
    ~AnimationClip() override;

    void FinishLoad(int mode) override;
    DECLARE_OBJECT_SERIALIZE()

    // ---- Curves and events ----
    // Adds, replaces or removes (curve null) the curve of one property.
    void SetCurve(const std::string& relativePath, int classID, const PPtr<MonoScript>& script,
                  const std::string& propertyName, const AnimationCurve* curve);
    void ClearCurves();
    // Before the first event of the same or a later time: the newest of equal times comes first.
    void AddEvent(const AnimationEvent& event);
    // Consecutive rotations in one hemisphere, slopes recomputed.
    void EnsureQuaternionContinuity();
    // (start, stop) over all curves and events; (0, 1) when there are none.
    std::pair<float, float> GetRange();
    // Appends one cut curve to destination for every curve of source with
    // keys in [start, stop] (swapped when reversed), optionally closed into a
    // loop one frame after the end; events, rate, wrap mode and bounds stay.
    static void ExtractRange(AnimationClip& source, AnimationClip& destination, float start, float stop,
                             bool addLoopFrame);

    QuaternionCurves& GetRotationCurves() { return m_RotationCurves; }
    Vector3Curves& GetPositionCurves() { return m_PositionCurves; }
    Vector3Curves& GetScaleCurves() { return m_ScaleCurves; }
    FloatCurves& GetFloatCurves() { return m_FloatCurves; }
    const Events& GetEvents() const { return m_Events; }
    List<AnimationState>& GetAnimationStates() { return m_AnimationStates; }

    float GetSampleRate() const { return m_SampleRate; }
    void SetSampleRate(float rate) { m_SampleRate = rate; }
    bool GetCompressed() const { return m_Compressed; }
    void SetCompressed(bool compressed) { m_Compressed = compressed; }
    int GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int mode) { m_WrapMode = mode; }
    int GetAnimationType() const { return m_AnimationType; }
    void SetAnimationType(int type) { m_AnimationType = type; }
    bool IsHumanMotion() const { return m_AnimationType == kAnimationHuman; }
    const AABB& GetBounds() const { return m_Bounds; }
    void SetBounds(const AABB& bounds) { m_Bounds = bounds; }

    // ---- The vektrum constant ----
    // Null when there is none or it holds no curve.
    vektrum::animation::ClipMuscleConstant* GetMuscleClip() const;
    // The constant whether or not it holds curves (null until read or written).
    vektrum::animation::ClipMuscleConstant* GetMuscleClipConstant() const { return m_MuscleClip; }
    std::uint32_t GetMuscleClipSize() const { return m_MuscleClipSize; }
    // The arena the constant lives in, for builders that fill its arrays.
    vektrum::memory::ChainedAllocator& GetMuscleClipAllocator() { return m_ClipAllocator; }
    // What the clip's arena holds, in usable bytes of its blocks.
    std::size_t GetMuscleClipReservedBytes() const { return m_ClipAllocator.GetReservedBytes(); }
    // A default constant in the clip's arena when it has none; its size is
    // then recorded. For builders and the first write.
    vektrum::animation::ClipMuscleConstant* EnsureMuscleClip();

    // After every change: the users' message, the range forgotten, the callback.
    void NotifyDidModify();
    static void SetDidModifyClipCallback(DidModifyClipCallback callback);

private:
    template <class TransferFunction>
    void TransferRotationCurves(TransferFunction& transfer);
    template <class TransferFunction>
    void TransferMuscleClip(TransferFunction& transfer);
    // Refuses a stored size the rest of the object cannot back.
    bool MuscleClipSizeFits(std::size_t available) const;
    void CompressRotationCurves(std::vector<CompressedAnimationCurve>& compressed) const;
    void DecompressRotationCurves(const std::vector<CompressedAnimationCurve>& compressed);

    List<AnimationState> m_AnimationStates;
    float m_SampleRate = 60.0f;
    bool m_Compressed = false;
    int m_WrapMode = 0;
    QuaternionCurves m_RotationCurves;
    Vector3Curves m_PositionCurves;
    Vector3Curves m_ScaleCurves;
    FloatCurves m_FloatCurves;
    Events m_Events;
    int m_AnimationType = kAnimationLegacy;
    vektrum::memory::ChainedAllocator m_ClipAllocator;
    OvanaVektrumAllocator m_VektrumAllocator;
    vektrum::animation::ClipMuscleConstant* m_MuscleClip = nullptr;
    std::uint32_t m_MuscleClipSize = 0;
    std::pair<float, float> m_CachedRange;
    AABB m_Bounds;
};

DECLARE_CLASS_ENTRY(AnimationClip)

// ---- The transfer ---------------------------------------------------------------------------------
template <class TransferFunction>
void AnimationClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    TRANSFER(m_AnimationType);
    transfer.Transfer("m_Compressed", m_Compressed, 16);
    transfer.Align();
    TransferRotationCurves(transfer);
    transfer.Transfer("m_PositionCurves", m_PositionCurves, 1);
    transfer.Transfer("m_ScaleCurves", m_ScaleCurves, 1);
    transfer.Transfer("m_FloatCurves", m_FloatCurves, 1);
    TRANSFER(m_SampleRate);
    TRANSFER(m_WrapMode);
    TRANSFER(m_Bounds);
    if constexpr (TransferFunction::IsWriting())
        EnsureMuscleClip();
    TRANSFER(m_MuscleClipSize);
    TransferMuscleClip(transfer);
    transfer.Transfer("m_Events", m_Events, 1);
}

// A compressed clip stores its rotations only in the compressed vector, a
// plain one only in "m_RotationCurves"; the other vector is stored empty and
// dropped when read.
template <class TransferFunction>
void AnimationClip::TransferRotationCurves(TransferFunction& transfer)
{
    QuaternionCurves noCurves;
    std::vector<CompressedAnimationCurve> compressed;
    if constexpr (TransferFunction::IsWriting())
        if (m_Compressed)
            CompressRotationCurves(compressed);
    const bool storesPlain = !m_Compressed || TransferFunction::IsBuildingTypeTree() || TransferFunction::IsRemapping();
    transfer.Transfer("m_RotationCurves", storesPlain ? m_RotationCurves : noCurves, 1);
    transfer.Transfer("m_CompressedRotationCurves", compressed, 1);
    if constexpr (TransferFunction::IsReading())
        if (m_Compressed)
            DecompressRotationCurves(compressed);
}

// The constant is read member by member into the clip's arena, which first
// reserves the stored size in one block.
template <class TransferFunction>
void AnimationClip::TransferMuscleClip(TransferFunction& transfer)
{
    if constexpr (TransferFunction::IsBuildingTypeTree() || TransferFunction::IsRemapping())
    {
        vektrum::animation::ClipMuscleConstant scratch;
        transfer.Transfer("m_MuscleClip", scratch);
    }
    else
    {
        if constexpr (TransferFunction::IsReading())
            if (m_MuscleClip == nullptr && m_ClipAllocator.IsEmpty())
            {
                auto& reader = transfer.GetCachedReader();
                const std::size_t position = reader.GetPosition();
                const std::size_t end = reader.GetRangeEnd();
                if (MuscleClipSizeFits(position <= end ? end - position : 0))
                    m_ClipAllocator.Reserve(m_MuscleClipSize);
                else
                    reader.CheckCountFits(m_MuscleClipSize, 1);
            }
        if (m_MuscleClip == nullptr)
            m_MuscleClip = vektrum::animation::CreateClipMuscleConstant(m_ClipAllocator);
        void* previous = transfer.GetUserData();
        transfer.SetUserData(static_cast<vektrum::memory::Allocator*>(&m_ClipAllocator));
        if (m_MuscleClip != nullptr)
            transfer.Transfer("m_MuscleClip", *m_MuscleClip);
        else
        {
            vektrum::animation::ClipMuscleConstant scratch;
            transfer.Transfer("m_MuscleClip", scratch);
        }
        transfer.SetUserData(previous);
    }
}
