using System.Runtime.CompilerServices;

namespace OvanaEngine
{
    // Puts a game object under the physics engine's control.
    public class Rigidbody : Component
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_AddExplosionForce(Rigidbody self, float explosionForce,
                                                           ref Vector3 explosionPosition, float explosionRadius,
                                                           float upwardsModifier, int mode);

        // A push away from the position, weaker with distance up to the
        // radius; the modifier lowers the push's centre for an upward throw.
        public void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                                      float upwardsModifier, int mode)
        {
            INTERNAL_CALL_AddExplosionForce(this, explosionForce, ref explosionPosition, explosionRadius,
                                            upwardsModifier, mode);
        }
    }
}
