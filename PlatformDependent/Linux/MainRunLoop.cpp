/*
 * Queues calls for a later turn of the loop, without locking. A turn swaps the queue out first, so
 * calls added while it runs go to the emptied queue and cannot disturb the iteration.
 */
#include "PlatformDependent/Linux/MainRunLoop.h"

#include <utility>
#include <vector>

namespace
{
std::vector<std::function<void()>> gPending;
}

void PerformOnMainRunLoop(std::function<void()> call)
{
    if (call)
        gPending.push_back(std::move(call));
}

int RunMainRunLoopTurn()
{
    std::vector<std::function<void()>> turn;
    turn.swap(gPending);
    for (std::function<void()>& call : turn)
        call();
    return static_cast<int>(turn.size());
}

int GetPendingMainRunLoopCalls() { return static_cast<int>(gPending.size()); }

void ClearMainRunLoop()
{
    std::vector<std::function<void()>> dropped;
    dropped.swap(gPending);
}
