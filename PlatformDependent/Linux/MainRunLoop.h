#pragma once
// The main thread's run loop as the shell's platform classes use it: a call
// performed after a delay of zero runs at the loop's next turn, after the
// work of the current one (the platform's performSelector: afterDelay: 0).
// The player turns the loop once per display-link tick, before the frame.

#include <functional>

void PerformOnMainRunLoop(std::function<void()> call);
// Runs the calls queued before this turn began, oldest first (calls they
// queue wait for the next turn); the number run.
int RunMainRunLoopTurn();
int GetPendingMainRunLoopCalls();
// The queued calls dropped unrun (at exit).
void ClearMainRunLoop();
