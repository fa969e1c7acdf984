// Any bytes as a scripted input file: a refusal keeps no step and says why;
// an acceptance holds frames from 1 that never go back, finite positions
// and texts and message names without NUL, touch phases 0 to 4 and fingers
// 0 to 15; its touches played into a touch table, frame by frame, never
// show more than 16 touches or a phase out of range.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "PlatformDependent/Linux/ScriptedInputFile.h"
#include "Runtime/Input/TouchTable.h"

namespace
{
// The touches as the player's GL view would receive them: finger f is
// identity f + 1; the event's whole set is the fingers down after it.
class TouchReplay
{
public:
    void Play(const ScriptedInputStep& step)
    {
        PlatformTouch touch;
        const bool press = step.kind == ScriptedInputKind::MouseDown, release = step.kind == ScriptedInputKind::MouseUp;
        if (step.kind != ScriptedInputKind::Touch && !press && !release)
            return;
        const int finger = press || release ? 0 : step.finger;
        touch.phase = press ? kTouchBegan : release ? kTouchEnded : static_cast<TouchPhase>(step.integer);
        touch.identity = static_cast<std::uintptr_t>(finger) + 1;
        touch.location = touch.previousLocation = Vector2f(step.x, step.y);
        touch.tapCount = 1;
        touch.timestamp = step.frame * 0.02;
        if (touch.phase == kTouchBegan)
            m_Down[finger] = true;
        else if (IsFinishedPhase(touch.phase))
            m_Down[finger] = false;
        std::uintptr_t all[16];
        int count = 0;
        for (int i = 0; i < 16; ++i)
            if (m_Down[i])
                all[count++] = static_cast<std::uintptr_t>(i) + 1;
        TouchViewGeometry geometry;
        geometry.viewWidth = geometry.screenWidth = 640.0f;
        geometry.viewHeight = geometry.screenHeight = 480.0f;
        m_Table.Update(&touch, 1, all, count, geometry);
    }
    void AdvanceTo(int frame)
    {
        // At most a few passes: a gap of frames settles the same as two.
        for (int passes = 0; m_Frame < frame && passes < 3; ++passes, ++m_Frame)
            Pass();
        m_Frame = frame;
    }
    void Pass()
    {
        m_Table.AdvanceFrame();
        const int visible = m_Table.GetTouchCount();
        if (visible > kTouchSlotCount || m_Table.GetActiveTouchCount() > kTouchSlotCount)
            std::abort();
        for (int i = 0; i < visible; ++i)
        {
            TouchRecord record;
            if (!m_Table.GetTouch(i, record) || record.phase < kTouchBegan || record.phase > kTouchCanceled ||
                record.fingerID < 0 || record.fingerID >= kTouchSlotCount)
                std::abort();
        }
    }

private:
    TouchTable m_Table;
    bool m_Down[16] = {};
    int m_Frame = 1;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string contents(reinterpret_cast<const char*>(data), size);
    std::vector<ScriptedInputStep> steps;
    std::string error;
    if (!ParseScriptedInput(contents, steps, error))
    {
        if (!steps.empty() || error.compare(0, 5, "line ") != 0)
            std::abort();
        return 0;
    }
    int previous = 1;
    TouchReplay replay;
    for (const ScriptedInputStep& step : steps)
    {
        if (step.kind == ScriptedInputKind::Touch &&
            (step.integer < kTouchBegan || step.integer > kTouchCanceled || step.finger < 0 || step.finger > 15))
            std::abort();
        replay.AdvanceTo(step.frame);
        replay.Play(step);
        if (step.frame < previous || !std::isfinite(step.x) || !std::isfinite(step.y) ||
            step.text.find('\0') != std::string::npos || step.objectName.find('\0') != std::string::npos ||
            step.methodName.find('\0') != std::string::npos ||
            (step.kind == ScriptedInputKind::SendMessage && (step.objectName.empty() || step.methodName.empty())))
            std::abort();
        previous = step.frame;
    }
    replay.Pass();
    replay.Pass();
    return 0;
}
