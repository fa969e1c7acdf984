namespace OvanaEngine
{
    // Simulates and draws particles.
    public class ParticleSystem : Component
    {
    }
}
