using OvanaEngine;

// Pushes every rigid body below it, once, with an explosion at its centre.
public class ExplosionPush : MonoBehaviour
{
    public const float UpwardsModifier = 0.1f;
    // The impulse force mode.
    public const int ImpulseMode = 2;

    public Transform centre;
    public Rigidbody[] bodies;
    public float force;
    public float radius;

    public void Push()
    {
        bodies = GetComponentsInChildren<Rigidbody>();
        Vector3 at = centre != null ? centre.position : transform.position;
        foreach (Rigidbody body in bodies)
            body.AddExplosionForce(force, at, radius, UpwardsModifier, ImpulseMode);
    }
}
