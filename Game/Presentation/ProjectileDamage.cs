using System;
using OvanaEngine;

// How a projectile hurts the target it struck: the damage receiver on the
// struck collider or its nearest parent takes the damage (amount, kind,
// restart). Tests install a find of their own.
internal static class ProjectileDamage
{
    // The receiver's hurt call for a struck transform, or null when no
    // receiver sits on it or above it.
    internal static Func<Transform, Action<float, int, bool>> find = FindReceiver;

    static Action<float, int, bool> FindReceiver(Transform transform)
    {
        DamageReceiver receiver = GameUtil.FindComponentInParents(typeof(DamageReceiver), transform) as DamageReceiver;
        return receiver == null ? null
            : (Action<float, int, bool>)((amount, kind, restart) => receiver.TakeDamage(amount, (UnitDescriptor.UnitType)kind, restart));
    }
}
