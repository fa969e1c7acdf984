using System;
using OvanaEngine;

// What the game asks of the application: whether it is playing (false while
// a scene is edited) and the platform code. A test scene turns playing off
// to run the interface's edit mode in the player; tests on plain mono
// answer both themselves.
internal static class GameApplication
{
    internal static Func<bool> isPlaying = () => Application.isPlaying;
    internal static Func<int> platform = () => Application.platform;

    internal static void Restore()
    {
        isPlaying = () => Application.isPlaying;
        platform = () => Application.platform;
    }
}
