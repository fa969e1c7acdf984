using OvanaEngine;

// Puts a copy of its prefab into the level at its spawn point and tells the
// listeners of Spawned about it; the level's giant spawner (Tags.Spawner)
// spawns the giant this way, and a spawned giant starts walking on the
// start segment. Spawn is reached by name (the spawner's start clip).
public class PrefabSpawner : MonoBehaviour
{
    public delegate void SpawnedHandler(GameObject spawned);

    // A game object: the template of a prefab, under an inactive holder.
    public Object prefab;
    public Transform spawnPoint;
    public LevelSegment startSegment;
    GameObject instance;

    // Starts with a handler shared by every spawner, so a raise never meets
    // an empty list; it is private, so no listener can take it out.
    public event SpawnedHandler Spawned = IgnoreSpawned;

    static void IgnoreSpawned(GameObject spawned)
    {
    }

    // The last spawned object; null until the first spawn.
    public GameObject Instance
    {
        get { return instance; }
        set { instance = value; }
    }

    // A prefab that is no game object spawns nothing (SpawnInstance logs
    // it): the last instance stays and no listener hears of a spawn.
    public void Spawn()
    {
        GameObject spawned = SpawnInstance();
        if (spawned == null)
            return;
        instance = spawned;
        Spawned(instance);
    }

    // A copy of the prefab at the spawn point's position and rotation; a
    // spawned mover walks from the start segment. Null, logged, when the
    // prefab is not a game object: nothing is copied then, so no stray
    // object is left in the level.
    public GameObject SpawnInstance()
    {
        GameObject template = prefab as GameObject;
        if (template == null)
        {
            GameLog.error(string.Format(GameConstants.Logs.PrefabNotGameObject, name, Describe(prefab)));
            return null;
        }
        GameObject spawned = (GameObject)Object.Instantiate(template, spawnPoint.position, spawnPoint.rotation);
        GiantMover mover = spawned.GetComponent<GiantMover>();
        if (mover != null)
            mover.currentSegment = startSegment;
        return spawned;
    }

    static string Describe(Object value)
    {
        return value == null ? "null" : value.GetType().Name + " '" + value.name + "'";
    }
}
