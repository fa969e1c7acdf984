/*
 * Holds the hooks in a static array indexed by the enum; storing and running both check the range
 * first, since a cast can produce an index outside it.
 */
#include "Runtime/Misc/PlayerLoopHooks.h"

namespace
{
PlayerLoopHookFunction gHooks[kPlayerLoopHookCount] = {};
}

void SetPlayerLoopHook(PlayerLoopHook hook, PlayerLoopHookFunction function)
{
    if (hook >= 0 && hook < kPlayerLoopHookCount)
        gHooks[hook] = function;
}

void RunPlayerLoopHook(PlayerLoopHook hook)
{
    if (hook < 0 || hook >= kPlayerLoopHookCount)
        return;
    if (PlayerLoopHookFunction function = gHooks[hook])
        function();
}

void ClearPlayerLoopHooks()
{
    for (PlayerLoopHookFunction& hook : gHooks)
        hook = nullptr;
}
