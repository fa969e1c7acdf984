using System;
using OvanaEngine;

// The random numbers the game draws, from the engine's generator; tests on
// plain mono script them.
internal static class GameRandom
{
    // [min, max) when min < max, as Random.Range (int, int).
    internal static Func<int, int, int> range = (min, max) => OvanaEngine.Random.Range(min, max);
    // In [0, 1], as Random.value.
    internal static Func<float> value = () => OvanaEngine.Random.value;
    // From min to max, both reachable, as Random.Range (float, float).
    internal static Func<float, float, float> floatRange = (min, max) => OvanaEngine.Random.Range(min, max);
    // A point on the unit sphere, as Random.onUnitSphere.
    internal static Func<Vector3> onUnitSphere = () => OvanaEngine.Random.onUnitSphere;

    internal static void Restore()
    {
        range = (min, max) => OvanaEngine.Random.Range(min, max);
        value = () => OvanaEngine.Random.value;
        floatRange = (min, max) => OvanaEngine.Random.Range(min, max);
        onUnitSphere = () => OvanaEngine.Random.onUnitSphere;
    }
}
