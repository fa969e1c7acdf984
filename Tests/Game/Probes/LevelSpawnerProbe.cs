using OvanaEngine;

// Loads the playable level and reads its giant spawner: the giant's
// template under its inactive holder, and the copy the start clip spawns
// 0.1 s in, active, parentless and linked to the level's objects; the
// level's defender and camera take the copy.
public class LevelSpawnerProbe : MonoBehaviour
{
    PrefabSpawner spawner;
    GameObject giant;
    float loadTime;
    int framesAfterSpawn;

    void Start()
    {
        DontDestroyOnLoad(gameObject);
        // The level's villagers and shells from a generator of fixed seed: the
        // same draws every run.
        SeededGameRandom.Install(1219);
        Application.LoadLevel(1);
    }

    void OnLevelWasLoaded(int level)
    {
        if (level != 1)
            return;
        loadTime = Time.time;
        spawner = GameObject.FindWithTag(GameConstants.Tags.Spawner).GetComponent<PrefabSpawner>();
        GameObject template = (GameObject)spawner.prefab;
        Probe.Log("level spawner", spawner.gameObject.name + ", prefab " + template.name + " under " +
                                   template.transform.parent.gameObject.name);
        Probe.Log("level template active, in an active hierarchy", template.activeSelf + " " + template.activeInHierarchy);
        Probe.Log("level giant before the spawn", GameObject.FindWithTag(GameConstants.Tags.Player) == null ? "none" : "found");
        spawner.Spawned += OnSpawned;
    }

    void OnDestroy()
    {
        if (spawner != null)
            spawner.Spawned -= OnSpawned;
    }

    void OnSpawned(GameObject spawned)
    {
        giant = spawned;
        Probe.Log("level giant spawned after (s)", Rounding.Of(Mathf.Round((Time.time - loadTime) * 100f) / 100f));
        Probe.Log("level giant active, parentless", spawned.activeSelf + " " + (spawned.transform.parent == null));
        Probe.Log("level giant at", Rounding.Of(spawned.transform.position));
        Probe.Log("level giant's segment", spawned.GetComponent<GiantMover>().currentSegment.gameObject.name);
    }

    void LateUpdate()
    {
        if (giant == null || ++framesAfterSpawn != 2)
            return;
        GiantMover mover = giant.GetComponent<GiantMover>();
        Probe.Log("level giant is the tagged one", GameObject.FindWithTag(GameConstants.Tags.Player) == giant);
        Probe.Log("level giant walks the level's chain", mover.spawnGrid.gameObject.name + ", " + mover.pathCurves.Count + " paths");
        // The camera is the level's own; its path-follow shot takes the giant this spawner makes.
        Probe.Log("level camera follows the spawner's giant",
                  Camera.main.transform.parent == null && Camera.main.GetComponent<PathFollowShot>().spawner == spawner);
        TagFollower defender = GameObject.Find("Defender").GetComponent<TagFollower>();
        Probe.Log("level defender tracks the giant", defender.trackedObject == giant.transform);
        Probe.Log("level counter enabled", GameObject.Find("Diagnostics").GetComponent<FpsCounter>().enabled);
    }
}
