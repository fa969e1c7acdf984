using System;
using OvanaEngine;

// The screen the interface lays out on: its size in pixels and its density.
// Tests on plain mono, where the engine's screen does not exist, and the
// benchmarks replace them with sizes of their own.
internal static class GameScreen
{
    internal static Func<int> width = () => Screen.width;
    internal static Func<int> height = () => Screen.height;
    internal static Func<float> dpi = () => Screen.dpi;

    internal static void Restore()
    {
        width = () => Screen.width;
        height = () => Screen.height;
        dpi = () => Screen.dpi;
    }
}
