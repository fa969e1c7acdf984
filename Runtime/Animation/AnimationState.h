#pragma once
// AnimationState: the playback record of one clip inside one Animation
// component: time and its wrapping, speed, weight and its fade, layer, blend
// mode, the transforms it may drive, the curve that drives each of the
// component's bindings and the event cursor. Owned by the component; no
// engine object and never stored.
//
// Sections: wrapping; the state (flags; set-up; time and speed; weight and
// fades; mixing transforms; curves; the per-frame update; events; the final
// sample; fields).

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Utilities/LinkedList.h"

class Animation;
class AnimationClip;
class Transform;
struct AnimationEvent;

// Script wrap modes of curves, clips and states.
enum WrapMode : int
{
    kWrapDefault = 0,
    kWrapOnce = 1,
    kWrapLoop = 2,
    kWrapPingPong = 4,
    kWrapClampForever = 8,
};

enum AnimationBlendMode : int
{
    kBlendModeBlend = 0,
    kBlendModeAdditive = 1,
};

// ---- Wrapping -----------------------------------------------------------------------------------
// The time mapped into [range.first, range.second] by the mode. A range of
// length 0 (a clip with one key) wraps every time to its start, where the
// loop and ping-pong formulas would divide by 0.
float WrapTime(float time, const std::pair<float, float>& range, int wrapMode);

// ---- The state ------------------------------------------------------------------------------------
class AnimationState
{
public:
    enum Flags : std::uint32_t
    {
        kFading = 0x1,
        kEnabled = 0x2,
        kStopWhenFaded = 0x4,
        kQueuedClone = 0x8,
        kOwnsCurves = 0x10,
        kAutoFadeOutStarted = 0x20,
        kDestroy = 0x40,
        kHasEvents = 0x80,
        kIsClone = 0x100,
        kCursorShift = 9,
        kCursorMask = 0x3u << kCursorShift,
    };
    // Event cursor states (flag bits 9-10).
    enum CursorState : int
    {
        kCursorValid = 0,
        kCursorSearch = 1,
        kCursorNotFound = 2,
        kCursorParked = 3,
    };
    enum DirtyBits : std::uint32_t
    {
        kDirtyBindings = 1,
        kDirtySort = 2,
    };

    static constexpr float kFadeThreshold = 0.001f;
    static constexpr float kImmediateFadeSpeed = 100000.0f;
    static constexpr float kNoFadeThreshold = 0.0001f;
    static constexpr float kFinalSampleWeight = 0.0001001f;

    AnimationState();
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // ---- Set-up ----
    void Init(const std::string& name, AnimationClip* clip, double globalTime, int wrapMode, bool isClone);
    // The clip class's change callback: every state in users hears of a
    // change (clip set) or of the clip's destruction (clip null).
    static void OnClipChanged(AnimationClip* changed, List<AnimationState>& users);

    // ---- Time and speed ----
    void SetTime(float time);
    void SetSpeed(float speed);
    void SetWrapMode(int mode);
    void SetEnabled(bool enable);
    void Stop();
    void SetLayer(int layer)
    {
        m_Layer = layer;
        m_DirtyMask |= kDirtySort;
    }

    // ---- Weight and fades ----
    void SetWeightTarget(float target, float length, bool stopWhenFaded);
    void SetWeightTargetImmediate(float weight, bool stopWhenFaded);
    void SetFadeOutLength(float length) { m_FadeOutLength = length; }

    // ---- Mixing transforms ----
    void AddMixingTransform(Transform& transform, bool recursive);
    bool ShouldMixTransform(Transform& transform) const;

    // ---- Curves (one slot per binding of the owner; the curve's type follows the binding's kind) ----
    void AllocateCurves(int count);
    void ReleaseCurves();
    void ShareCurvesFrom(AnimationState& other);
    const void** GetCurves() { return m_Curves; }
    int GetCurveCount() const { return m_CurveCount; }

    // ---- The per-frame update: true when a fade stopped the state ----
    bool UpdateTime(double globalTime, Animation& animation);
    // The usual frame of a looping state with no events and no fade, the
    // whole of its update: the time moves on and stays inside the clip. False,
    // with nothing changed, for any other state or frame (UpdateTime then
    // takes the full path).
    bool AdvanceWithinClip(double globalTime)
    {
        if (m_WrapMode != kWrapLoop || (m_Flags & (kHasEvents | kFading)) != 0)
            return false;
        const float dt = static_cast<float>(globalTime - m_LastGlobalTime);
        const float delta = dt * m_SyncedSpeed;
        const float provisional = m_WrappedTime + delta;
        if (!(delta != 0.0f && provisional >= m_ClipRange.first && provisional < m_ClipRange.second))
            return false;
        m_LastGlobalTime = globalTime;
        m_Time += delta;
        m_WrappedTime = provisional;
        return true;
    }

    // Asks for the fields an update and a sample read: all lie before the
    // clip's user node.
    void PrefetchForUpdate() const
    {
        const char* first = reinterpret_cast<const char*>(this);
        const char* last = reinterpret_cast<const char*>(&m_Clip) + sizeof(m_Clip) - 1;
        for (const char* line = first; line < last; line += 64)
            __builtin_prefetch(line);
        __builtin_prefetch(last);
    }

    // ---- Events: false when a handler changed the direction or time ----
    bool FireEvents(float toTime, bool forward, Animation& animation, float keyBase, double timeBase, bool mirrored);

    // ---- The final sample of a stopped state ----
    void PrepareFinalSample();
    void RestoreAfterFinalSample();

    // ---- Reading ----
    const std::string& GetName() const { return m_Name; }
    const std::string& GetParentName() const { return m_ParentName; }
    void SetParentName(const std::string& name) { m_ParentName = name; }
    AnimationClip* GetClip() const { return m_Clip; }
    float GetWeight() const { return m_Weight; }
    float GetTargetWeight() const { return m_TargetWeight; }
    float GetFadeSpeed() const { return m_FadeSpeed; }
    float GetWrappedTime() const { return m_WrappedTime; }
    float GetSavedWrappedTime() const { return m_SavedWrappedTime; }
    double GetTime() const { return m_Time; }
    double GetLastGlobalTime() const { return m_LastGlobalTime; }
    int GetLayer() const { return m_Layer; }
    float GetSpeed() const { return m_Speed; }
    float GetSyncedSpeed() const { return m_SyncedSpeed; }
    void SetSyncedSpeed(float speed) { m_SyncedSpeed = speed; }
    float GetStopTime() const { return m_StopTime; }
    float GetFadeOutLength() const { return m_FadeOutLength; }
    int GetWrapMode() const { return m_WrapMode; }
    int GetBlendMode() const { return m_BlendMode; }
    void SetBlendMode(int mode) { m_BlendMode = mode; }
    std::uint32_t GetFlags() const { return m_Flags; }
    bool HasFlag(std::uint32_t flag) const { return (m_Flags & flag) != 0; }
    void SetFlag(std::uint32_t flag, bool on) { m_Flags = on ? (m_Flags | flag) : (m_Flags & ~flag); }
    bool IsEnabled() const { return HasFlag(kEnabled); }
    int GetEventIndex() const { return m_EventIndex; }
    int GetCursorState() const { return static_cast<int>((m_Flags & kCursorMask) >> kCursorShift); }
    std::uint32_t GetDirtyMask() const { return m_DirtyMask; }
    // The owner takes the mask at each update.
    std::uint32_t TakeDirtyMask()
    {
        const std::uint32_t mask = m_DirtyMask;
        m_DirtyMask = 0;
        return mask;
    }
    const std::pair<float, float>& GetClipRange() const { return m_ClipRange; }
    // Whether the state takes part in a blend: a clip, enabled, a weight above the threshold.
    bool IsContributing() const { return m_Clip != nullptr && IsEnabled() && m_Weight > kNoFadeThreshold; }
    ListNode<AnimationState>& GetClipUserNode() { return m_ClipUserNode; }
    // The weak handle of the state's managed twin (0 for none); freed with the state.
    std::uint32_t& GetScriptHandle() { return m_ScriptHandle; }

private:
    void SetCursorState(int state) { m_Flags = (m_Flags & ~kCursorMask) | (static_cast<std::uint32_t>(state) << kCursorShift); }
    void RecomputeStopTime();
    float Wrap(float time) const { return WrapTime(time, m_ClipRange, m_WrapMode); }
    void TakeClipRange();
    bool UpdateFade(float dt, bool completeNow);
    bool UpdateFading(float dt);
    void AdvancePingPong(double oldTime, bool forward, Animation& animation);
    const std::vector<AnimationEvent>* Events() const;

    std::uint32_t m_ScriptHandle = 0;
    const void** m_Curves = nullptr;
    int m_CurveCount = 0;
    float m_Weight = 0.0f;
    float m_WrappedTime = 0.0f;
    double m_Time = 0.0;
    double m_LastGlobalTime = 0.0;
    int m_Layer = 0;
    float m_Speed = 1.0f;
    float m_SyncedSpeed = 1.0f;
    float m_StopTime = 0.0f;
    float m_FadeOutLength = 0.0f;
    float m_TargetWeight = 0.0f;
    std::uint32_t m_Flags = 0;
    int m_EventIndex = -1;
    std::uint32_t m_DirtyMask = 0;
    int m_WrapMode = kWrapDefault;
    int m_BlendMode = kBlendModeBlend;
    float m_FadeSpeed = 0.0f;
    float m_SavedWrappedTime = 0.0f;
    float m_SavedWeight = 0.0f;
    std::pair<float, float> m_ClipRange{0.0f, 1.0f};
    AnimationClip* m_Clip = nullptr;
    ListNode<AnimationState> m_ClipUserNode{this};
    std::string m_Name;
    std::string m_ParentName;
    // Transform instance ID -> recursive.
    std::map<std::int32_t, bool> m_MixingTransforms;
};
