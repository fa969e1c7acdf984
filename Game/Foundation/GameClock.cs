using System;
using OvanaEngine;

// The clocks the game reads: scaled game time and unscaled real time. Tests
// on plain mono, where the engine's internal calls do not exist, replace
// them with a clock of their own.
internal static class GameClock
{
    internal static Func<float> gameTime = () => Time.time;
    internal static Func<float> realTime = () => Time.realtimeSinceStartup;

    // Back to the engine's clocks.
    internal static void Restore()
    {
        gameTime = () => Time.time;
        realTime = () => Time.realtimeSinceStartup;
    }
}
