#pragma once
// The player loop's hook table: one slot per point of the frame where a
// subsystem above the engine core runs its work. A module fills its slots from
// its install and empties them from its uninstall; the loop (PlayerLoop.h)
// runs each slot from its step, and an empty slot does nothing. The table sits
// below the render, GUI and plug-in areas so that they can fill it without
// linking the player.

// What subsystems above this layer install; each is called from its step.
enum PlayerLoopHook
{
    kHookUpdateWebStreams,          // 6
    kHookUpdatePreloading,          // 7
    kHookSceneBeginFrame,           // 8
    kHookRenderTexturePool,         // 9
    kHookTextMeshCache,             // 10
    kHookInputProcess,              // 11
    kHookAudioFixedUpdate,          // 14.2
    kHookAnimatorFixedPass1,        // 14.4
    kHookAnimationUpdate,           // 14.5 and 22
    kHookAnimatorFixedPass2,        // 14.7
    kHookGUIDispatchInput,          // 17
    kHookNavigationUpdate,          // 19
    kHookAnimatorPass1,             // 22
    kHookAnimatorPass2,             // 22
    kHookParticlesBegin,            // 24
    kHookAudioUpdate,               // 27
    kHookLegacyParticles,           // 28
    kHookParticlesEnd,              // 30
    kHookRendererUpdate,            // 31
    kHookSkinnedMeshes,             // 32
    kHookShellMessages,             // 33
    kHookPlayingTextures,           // 34
    kHookRenderCameras,             // 35.1
    kHookGUIRepaint,                // 35.1
    kHookSceneEndFrame,             // 36
    kHookScreenManagerUpdate,       // 37
    kHookInputEndFrame,             // 38
    kHookResetInputAxes,            // 40
    kHookGameCenterCallbacks,       // 42
    kPlayerLoopHookCount
};

using PlayerLoopHookFunction = void (*)();
// Null removes the hook; a value outside the table is ignored.
void SetPlayerLoopHook(PlayerLoopHook hook, PlayerLoopHookFunction function);
// Runs one hook: from its step, or outside it (a level load brings the new
// scene's particles and renderers up to date before its first frame).
void RunPlayerLoopHook(PlayerLoopHook hook);
void ClearPlayerLoopHooks();
