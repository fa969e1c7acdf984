namespace OvanaEngine
{
    // Emits particles.
    public class ParticleEmitter : Component
    {
    }
}
