using System.Runtime.CompilerServices;

namespace OvanaEngine
{
    // Emits particles.
    public class ParticleEmitter : Component
    {
        // Whether the emitter makes new particles; those alive live on.
        public extern bool emit
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
