using OvanaEngine;

// What the sequence nodes ask of the artillery: the barrage started and
// stopped, one projectile launched. The artillery's behaviours take these
// shapes; the nodes hold them as behaviours and reach them through these.
public interface IArtilleryDirector
{
    void StartFiring();
    void StopFiring();
}

public interface IProjectileLauncher
{
    void Launch(Vector3 targetPoint, Vector3 targetVelocity, GameObject prefab);
}
