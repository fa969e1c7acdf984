using System;
using OvanaEngine;

// Where a behaviour's object stands: its world position, forward axis and
// local scale, read and written through its transform. Tests on plain mono,
// where the engine's calls do not exist, place their behaviours here instead.
internal static class ObjectPlacement
{
    internal static Func<Component, Vector3> position = ReadPosition;
    internal static Func<Component, Vector3> forward = ReadForward;
    internal static Func<Component, Vector3> localScale = ReadLocalScale;
    internal static Action<Component, Vector3> setLocalScale = WriteLocalScale;

    internal static void Restore()
    {
        position = ReadPosition;
        forward = ReadForward;
        localScale = ReadLocalScale;
        setLocalScale = WriteLocalScale;
    }

    static Vector3 ReadPosition(Component owner) { return owner.transform.position; }

    static Vector3 ReadForward(Component owner) { return owner.transform.forward; }

    static Vector3 ReadLocalScale(Component owner) { return owner.transform.localScale; }

    static void WriteLocalScale(Component owner, Vector3 scale) { owner.transform.localScale = scale; }
}
