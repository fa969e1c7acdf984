using System.Collections;
using OvanaEngine;

// Raises a target at 14 units a second of game time, from the moment Rise
// is reached by name, for as long as both exist.
public class Riser : MonoBehaviour
{
    const float RiseSpeed = 14f;

    public Transform target;

    public void Rise()
    {
        StartCoroutine(GameConstants.Coroutines.Rising);
    }

    internal IEnumerator RiseRoutine()
    {
        while (target != null)
        {
            target.position = target.position + Vector3.up * (RiseSpeed * Time.deltaTime);
            yield return null;
        }
    }
}
