using OvanaEngine;

// Puts a copy of one of two prefabs at one of two points when a scene event
// (an animation event, a message sent by name) asks. The copies are not
// kept. A missing prefab is the engine's argument error, which it logs.
public class PointSpawner : MonoBehaviour
{
    public Object firstPrefab;
    public Object secondPrefab;
    public Transform firstPoint;
    public Transform secondPoint;

    public void SpawnFirst()
    {
        Object.Instantiate(firstPrefab, firstPoint.position, firstPoint.rotation);
    }

    public void SpawnSecond()
    {
        Object.Instantiate(secondPrefab, secondPoint.position, secondPoint.rotation);
    }
}
