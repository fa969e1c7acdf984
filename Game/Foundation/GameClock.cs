using System;
using System.Runtime.CompilerServices;
using OvanaEngine;

// The clocks the game reads: scaled game time and unscaled real time. Tests
// on plain mono, where the engine's internal calls do not exist, replace
// them with a clock of their own.
internal static class GameClock
{
    // The engine's scaled clock is installed while gameTime is this delegate
    // (Timer.Progress compares the two itself: a bool between them would cost
    // the JIT a set and a test more on every read).
    internal static readonly Func<float> engineGameTime = () => Time.time;
    static readonly Func<float> engineRealTime = () => Time.realtimeSinceStartup;

    internal static Func<float> gameTime = engineGameTime;
    internal static Func<float> realTime = engineRealTime;

    // The clocks as the game's timers read them, many times a frame: while
    // the engine's clocks are installed, the engine is asked directly,
    // without the call through the seam.
    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    internal static float GameTime()
    {
        return (object)gameTime == (object)engineGameTime ? Time.time : gameTime();
    }

    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    internal static float RealTime()
    {
        return (object)realTime == (object)engineRealTime ? Time.realtimeSinceStartup : realTime();
    }

    // Back to the engine's clocks.
    internal static void Restore()
    {
        gameTime = engineGameTime;
        realTime = engineRealTime;
    }
}
