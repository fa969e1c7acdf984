#pragma once
// PlayerLoop: the engine's whole frame, as a fixed table of steps run in
// order. Subsystems that live above this layer (physics through its manager,
// the others through hooks their modules set from their install) are reached
// from the steps; a step whose hook is not installed does nothing.
//
// Sections: frame statistics; the steps and their hooks; shell queries; the
// loop and the present.

#include <cstdint>

#include "Runtime/Misc/PlayerLoopHooks.h"

// ---- Frame statistics ----------------------------------------------------------------
// Sums of raw clock ticks (PlatformClock.h) over one frame; zeroed at every present.
struct FrameStats
{
    uint64_t fixedBehaviourTime;
    uint64_t physicsTime;
    uint64_t behaviourTime;
    uint64_t delayedCallTime;
    uint64_t skinningTime;
    uint64_t animationTime;
    uint64_t renderTime;
    uint32_t fixedStepCount;
};

const FrameStats& GetFrameStats();
uint32_t GetPlayerFrameCounter();

// ---- The steps and their hooks ---------------------------------------------------------
// A step is (number, sub-step); sub-step 0 is the step itself. The fixed-step
// sub-steps (14.1 to 14.9) run once per granted fixed step, the render
// sub-steps (35.1 to 35.4) once per frame.
struct PlayerLoopStepID
{
    int step;
    int substep;
};

// The hooks the steps run are in the loop's hook table (PlayerLoopHooks.h).

// Seen before every step and sub-step that runs (tests, profiling).
using PlayerLoopStepObserver = void (*)(PlayerLoopStepID step);
void SetPlayerLoopStepObserver(PlayerLoopStepObserver observer);

// ---- Shell queries -------------------------------------------------------------------------
// The loop asks the input manager, the GUI and the screen manager through the
// app shell (ApplicationShell.h); without one there is no text field input,
// no mouse event used, and no mouse inside a screen of zero size.

// ---- The loop and the present --------------------------------------------------------------
// One frame; always true. A call from inside a frame only logs an error.
bool PlayerLoop();
bool IsInsidePlayerLoop();
void PlayerRender();
void PresentAfterDraw(int presentMode);
void PresentFrame();
void UpdateCursorInsideWindow();

// Back to the state before the first frame (start-up, tests).
void ResetPlayerLoopState();
