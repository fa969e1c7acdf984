using System;
using System.Collections;
using OvanaEngine;

// The prefab spawner at --frame-time 0.02, read after the frame's updates
// (LateUpdate): a spawn with only the shared no-op handler, two spawns with
// a handler subscribed twice, the copy's start segment and placement, a
// prefab that is no game object, the relay trigger's relay, the speed
// triggers (walk, an unknown mode halfway through, run), two steering
// blends a second apart, and the camera offset follower while the camera
// moves.
public class SpawnerProbe : MonoBehaviour
{
    PrefabSpawner spawner;
    GameObject first;
    GameObject second;
    GiantMover mover;
    SpeedBlender blender;
    Transform view;
    Transform follower;
    Vector3 followerOffset;
    int frame;
    int handlerCalls;
    float speedBeforeOddTrigger;

    // The spawned event's handlers, by method name in the order they run.
    static Delegate[] Handlers(PrefabSpawner spawner)
    {
        return ProbeHandlers.Of(typeof(PrefabSpawner), "Spawned", spawner);
    }

    static string HandlerNames(PrefabSpawner spawner)
    {
        Delegate[] handlers = Handlers(spawner);
        string[] names = new string[handlers.Length];
        for (int i = 0; i < handlers.Length; ++i)
            names[i] = handlers[i].Method.Name;
        return string.Join(" ", names);
    }

    static T Find<T>(string objectName) where T : Component
    {
        return GameObject.Find(objectName).GetComponent<T>();
    }

    static string Rounded(float f)
    {
        return Rounding.Of(Mathf.Round(f * 100f) / 100f);
    }

    void Start()
    {
        spawner = GameObject.FindWithTag(GameConstants.Tags.Spawner).GetComponent<PrefabSpawner>();
        // The relay trigger subscribed when it woke.
        Probe.Log("handlers before the probe subscribes", HandlerNames(spawner));
        Delegate own = Handlers(spawner)[0];
        Delegate other = Handlers(Find<PrefabSpawner>("Material Spawner"))[0];
        Probe.Log("both spawners start with one shared static handler", own.Equals(other) && own.Target == null);
        Probe.Log("Instance before a spawn", spawner.Instance == null ? "null" : spawner.Instance.name);
        PrefabSpawner quiet = Find<PrefabSpawner>("Quiet Spawner");
        Probe.Log("a spawner nothing subscribed to", HandlerNames(quiet));
        quiet.Spawn();
        Probe.Log("spawn with only the no-op handler", quiet.Instance != null ? quiet.Instance.name : "nothing");
        spawner.Spawned += OnSpawned;
        spawner.Spawned += OnSpawned;
        Probe.Log("handlers after subscribing one twice", HandlerNames(spawner));
        view = Camera.main.transform;
        follower = GameObject.Find("Follower").transform;
        followerOffset = view.position - follower.position;
    }

    void OnDestroy()
    {
        spawner.Spawned -= OnSpawned;
        spawner.Spawned -= OnSpawned;
    }

    void OnSpawned(GameObject spawned)
    {
        ++handlerCalls;
    }

    void Update()
    {
        // The follower is where the camera's offset says, before this frame moves the camera.
        if (frame >= 20 && frame <= 41)
        {
            Vector3 expected = view.position - followerOffset;
            if ((follower.position - expected).magnitude > 1e-4f)
                Probe.Log("the follower left its offset in frame", frame);
        }
        if (frame >= 20 && frame < 40)
            view.position = view.position + new Vector3(0.5f, 0f, 0.25f);
    }

    void LateUpdate()
    {
        ++frame;
        if (frame == 1)
            SpawnTwice();
        else if (frame == 2)
            SpawnNoGameObject();
        else if (frame == 5)
            ReadRelayTrigger();
        else if (frame == 10)
        {
            blender = second.GetComponent<SpeedBlender>();
            Probe.Log("speed before the triggers", blender.Speed);
            Find<SpeedModeTrigger>("Walk Trigger").Apply();
            SteeringLimitBlender steering = Find<SteeringLimitBlender>("Steering Trigger");
            steering.Apply();
            Probe.Log("steering start of the first Apply", steering.start);
            // Coroutines resume in the order they started: this one runs
            // after the first blend's step and before the second's.
            StartCoroutine(WatchBetweenBlends());
        }
        else if (frame == 42)
            Probe.Log("the follower kept its offset while the camera moved", (view.position - follower.position - followerOffset).magnitude < 1e-4f);
        else if (frame == 60)
        {
            SteeringLimitBlender steering = Find<SteeringLimitBlender>("Steering Trigger");
            Probe.Log("steering limit 1 s after the first Apply", Rounded(mover.maxLateralOffset));
            steering.Apply();
            Probe.Log("the second Apply starts from the value reached", Rounded(steering.start));
        }
        else if (frame == 85)
        {
            Probe.Log("speed 1.5 s after the walk trigger", Rounded(blender.Speed) + " moving " + blender.Moving);
            speedBeforeOddTrigger = blender.Speed;
            Find<SpeedModeTrigger>("Odd Trigger").Apply();
        }
        else if (frame == 86)
            Probe.Log("mode 2 leaves the walk blend running", blender.Speed < speedBeforeOddTrigger && blender.Moving);
        else if (frame == 111)
            Probe.Log("steering limit when the first blend has ended", Rounded(mover.maxLateralOffset));
        else if (frame == 161)
            Probe.Log("steering limit when the second blend has ended", mover.maxLateralOffset);
        else if (frame == 170)
        {
            Probe.Log("speed 3.2 s after the walk trigger", blender.Speed);
            Find<SpeedModeTrigger>("Run Trigger").Apply();
        }
        else if (frame == 245)
            Probe.Log("speed 1.5 s after the run trigger", Rounded(blender.Speed));
        if (frame > 60 && frame < 160 && mover != null)
            LogSteeringRow();
    }

    void SpawnTwice()
    {
        spawner.Spawn();
        first = spawner.Instance;
        Destroy(first);
        spawner.Spawn();
        second = spawner.Instance;
        Probe.Log("Instance is the second spawn", (object)second != (object)first && second != null);
        Probe.Log("handler calls over two spawns", handlerCalls);
        mover = second.GetComponent<GiantMover>();
        Probe.Log("spawned mover's segment", mover.currentSegment.gameObject.name);
        Transform placed = second.transform;
        Probe.Log("spawned at", Rounding.Of(placed.position) + " turned " + Rounding.Of(placed.eulerAngles.y));
        Probe.Log("copy active, parentless", second.activeSelf + " " + (placed.parent == null));
        Probe.Log("the copy's body is its own transform", mover.bodyTransform == placed);
        GameObject template = (GameObject)spawner.prefab;
        Probe.Log("template active under an inactive holder", template.activeSelf + " " + template.activeInHierarchy);
        Probe.Log("the template's mover never started", template.GetComponent<GiantMover>().pathCurves.Count == 0);
    }

    void SpawnNoGameObject()
    {
        Probe.Log("the copy started on the level's grid", mover.spawnGrid.name + " " + mover.pathCurves.Count + " path");
        Probe.Log("the copy's speed is its own blender's", mover.speedSource == second.GetComponent<SpeedBlender>());
        PrefabSpawner wrong = Find<PrefabSpawner>("Material Spawner");
        wrong.Instance = second;
        int callsBefore = handlerCalls;
        wrong.Spawned += OnSpawned;
        wrong.Spawn();
        Probe.Log("a material prefab: Instance kept", wrong.Instance == second);
        Probe.Log("a material prefab: handlers called", handlerCalls - callsBefore);
        wrong.Spawned -= OnSpawned;
    }

    void ReadRelayTrigger()
    {
        PeriodicRelayTrigger trigger = Find<PeriodicRelayTrigger>("Relay Trigger");
        Probe.Log("the relay trigger's relay is the spawned copy's", trigger.relay == second.GetComponent<PeriodicSoundRelay>());
    }

    // Both blends write every frame; the value read after the frame's
    // updates is the last writer's, the one read between them the first's.
    void LogSteeringRow()
    {
        Probe.Log("steering after the frame", frame + " " + Exact(mover.maxLateralOffset));
    }

    IEnumerator WatchBetweenBlends()
    {
        while (frame < 160)
        {
            if (frame > 60)
                Probe.Log("steering between the blends", (frame + 1) + " " + Exact(mover.maxLateralOffset));
            yield return null;
        }
    }

    static string Exact(float f)
    {
        return f.ToString("R", System.Globalization.CultureInfo.InvariantCulture);
    }
}
