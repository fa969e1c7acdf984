using OvanaEngine;

// Makes a copy of each prefab at its own place when it starts, in the
// array's order; the copies stand alone, under no parent. A null entry
// stops the loop with the engine's argument error, the copies before it made.
public class SpawnOnStart : MonoBehaviour
{
    public GameObject[] prefabs;

    void Start()
    {
        Transform place = transform;
        for (int i = 0; i < prefabs.Length; ++i)
            Object.Instantiate(prefabs[i], place.position, place.rotation);
    }
}
