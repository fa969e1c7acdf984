using System.Collections;
using OvanaEngine;

// A ballistic shot: flies by its velocity under its own gravity, ray-casts
// each frame's step, hurts the target it meets and counts the shot for its
// shooter's unit type (counter 3 a hit on the target, counter 5 a shot that
// ended). It hits once: after its first hit no step casts a ray, so one shot
// never damages or counts twice.
public class Projectile : MonoBehaviour
{
    public const int DamageKind = 19;
    public const float MissDelay = 4f;

    public ParticleEmitter trail;
    public UnitDescriptor shooter;
    public GameObject impactPrefab;
    public float gravity = 60f;
    public int damage = 100;
    public bool raycastCollisions;
    public int collisionLayers;
    public Vector3 velocity;
    bool struck;
    Transform cachedTransform;

    public bool Struck
    {
        get { return struck; }
    }

    public void Launch(Vector3 launchVelocity)
    {
        velocity = launchVelocity;
        StartCoroutine(FlightRoutine());
    }

    IEnumerator FlightRoutine()
    {
        cachedTransform = transform;
        while (true)
        {
            Fly(Time.deltaTime);
            yield return null;
        }
    }

    // One frame of the flight: gravity, the step, and its ray until the first hit.
    internal void Fly(float frameTime)
    {
        if (cachedTransform == null)
            cachedTransform = transform;
        Vector3 step = LaunchMath.Step(ref velocity, gravity, frameTime);
        float length = step.magnitude;
        Vector3 from = cachedTransform.position;
        Vector3 to = from + step;
        // A still frame (time scale 0) has no direction to cast along.
        if (raycastCollisions && !struck && length > 0f)
        {
            RaycastHit hit;
            if (Physics.Raycast(from, step / length, out hit, length, collisionLayers))
            {
                to = hit.point;
                struck = true;
                StartCoroutine(HitRoutine(hit.collider));
            }
        }
        cachedTransform.position = to;
    }

    IEnumerator HitRoutine(Collider collider)
    {
        System.Action<float, int, bool> hurt = collider.tag == GameConstants.Artillery.TargetTag
            ? ProjectileDamage.find(collider.transform) : null;
        if (hurt != null)
        {
            hurt((float)damage, DamageKind, true);
            if (shooter != null)
                GameStats.IncrementCount3(shooter.unitType);
            Explode();
        }
        else
        {
            yield return new WaitForSeconds(MissDelay);
            Explode();
        }
        if (shooter != null)
            GameStats.IncrementCount5(shooter.unitType);
    }

    // The trail stops emitting and is let go so its particles live on; the
    // impact takes the projectile's place.
    void Explode()
    {
        if (trail != null)
        {
            trail.emit = false;
            trail.transform.parent = null;
        }
        if (impactPrefab != null)
            Object.Instantiate(impactPrefab, transform.position, Quaternion.identity);
        Object.Destroy(gameObject);
    }
}
