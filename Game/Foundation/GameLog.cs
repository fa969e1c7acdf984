using System;
using OvanaEngine;

// The log the game's pure code writes through: one line at information,
// warning or error level. Tests on plain mono, where the engine's log does
// not exist, record the lines instead.
internal static class GameLog
{
    internal static Action<string> info = message => Debug.Log(message);
    internal static Action<string> warning = message => Debug.LogWarning(message);
    internal static Action<string> error = message => Debug.LogError(message);

    internal static void Restore()
    {
        info = message => Debug.Log(message);
        warning = message => Debug.LogWarning(message);
        error = message => Debug.LogError(message);
    }
}
