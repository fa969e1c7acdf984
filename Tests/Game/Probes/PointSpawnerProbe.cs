using OvanaEngine;

// The point spawner over prefabs and points made here, reached by name as
// scene events reach it: a clone at each point's position and rotation,
// none kept, so two calls give two clones.
public class PointSpawnerProbe : MonoBehaviour
{
    void Start()
    {
        PointSpawner spawner = new GameObject("Point Spawner").AddComponent<PointSpawner>();
        spawner.firstPrefab = new GameObject("First Puff");
        spawner.secondPrefab = new GameObject("Second Puff");
        spawner.firstPoint = new GameObject("First Point").transform;
        spawner.firstPoint.position = new Vector3(1f, 2f, 3f);
        spawner.firstPoint.rotation = Quaternion.Euler(0f, 90f, 0f);
        spawner.secondPoint = new GameObject("Second Point").transform;
        spawner.secondPoint.position = new Vector3(-4f, 0f, 6f);
        spawner.secondPoint.rotation = Quaternion.Euler(0f, -30f, 0f);

        spawner.SendMessage(GameConstants.Messages.SpawnFirst);
        Transform first = Clone("First Puff(Clone)");
        Probe.Log("SpawnFirst clone at", first == null ? "none" : Rounding.Of(first.position) + " turned " +
                                                                  Rounding.Of(first.eulerAngles.y));
        spawner.SendMessage(GameConstants.Messages.SpawnSecond);
        Transform second = Clone("Second Puff(Clone)");
        Probe.Log("SpawnSecond clone at", second == null ? "none" : Rounding.Of(second.position) + " turned " +
                                                                    Rounding.Of(second.eulerAngles.y));
        spawner.SendMessage(GameConstants.Messages.SpawnFirst);
        Probe.Log("clones after two SpawnFirst and one SpawnSecond",
                  Count("First Puff(Clone)") + " " + Count("Second Puff(Clone)"));
    }

    static Transform Clone(string name)
    {
        GameObject found = GameObject.Find(name);
        return found == null ? null : found.transform;
    }

    internal static int Count(string name)
    {
        int n = 0;
        foreach (Object found in Object.FindObjectsOfType(typeof(Transform)))
            if (found.name == name)
                ++n;
        return n;
    }
}
