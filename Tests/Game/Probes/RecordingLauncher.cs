using OvanaEngine;

// The launcher the node's side coroutine calls: the call's frame, target
// above the giant then, velocity and prefab.
public class RecordingLauncher : MonoBehaviour, IProjectileLauncher
{
    public int calls;
    public float at;
    public Vector3 aboveGiant;
    public Vector3 velocity;
    public GameObject prefab;
    public Transform giant;

    public void Launch(Vector3 targetPoint, Vector3 targetVelocity, GameObject projectilePrefab)
    {
        ++calls;
        at = Time.time;
        aboveGiant = targetPoint - giant.position;
        velocity = targetVelocity;
        prefab = projectilePrefab;
    }
}
