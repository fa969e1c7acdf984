using System;
using OvanaEngine;

// Spawns a projectile at its position and sends it on the arc that meets a
// (led) target point under the projectile's own gravity.
public class ProjectileLauncher : MonoBehaviour, IProjectileLauncher
{
    public GameObject[] prefabs;
    public float speed = 200f;
    Transform cachedTransform;

    void Awake()
    {
        cachedTransform = transform;
    }

    // A random one of the prefabs.
    public void Launch(Vector3 targetPoint, Vector3 targetVelocity)
    {
        Launch(targetPoint, targetVelocity, (GameObject)RandomArrayElement.Pick(prefabs));
    }

    // A prefab without a Projectile raises before any sum; its copy stays
    // where it was spawned.
    public void Launch(Vector3 targetPoint, Vector3 targetVelocity, GameObject prefab)
    {
        if (cachedTransform == null)
            cachedTransform = transform;
        Vector3 from = cachedTransform.position;
        GameObject spawned = (GameObject)SpawnCopy(prefab, from);
        Projectile projectile = spawned.GetComponent<Projectile>();
        if (projectile == null)
            throw new InvalidOperationException(GameConstants.Artillery.NotAProjectile + name);
        Debug.DrawLine(from, targetPoint, Color.red, 10f);
        projectile.Launch(LaunchMath.Velocity(from, targetPoint, targetVelocity, speed, projectile.gravity));
    }

    static OvanaEngine.Object SpawnCopy(GameObject prefab, Vector3 position)
    {
        return OvanaEngine.Object.Instantiate(prefab, position, Quaternion.identity);
    }
}
