using System;
using OvanaEngine;

// How a projectile hurts the target it struck: the damage receiver on the
// struck collider or its nearest parent takes the damage. The receiver
// answers TakeDamage (amount, kind, restart); until it is installed, find
// answers nothing and a struck target counts as an ordinary collider.
internal static class ProjectileDamage
{
    // The receiver's hurt call for a struck transform, or null when no
    // receiver sits on it or above it.
    internal static Func<Transform, Action<float, int, bool>> find = transform => null;
}
