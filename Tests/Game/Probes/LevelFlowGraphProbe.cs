using System;
using System.Collections;
using System.Collections.Generic;
using System.Reflection;
using OvanaEngine;
using Object = OvanaEngine.Object;

// The playable level's flow, loaded three times (the probe survives the
// loads): on the third, the order of the level start's steps as the giant's
// spawn, its first successor and the intro after it see them, one
// path-completed event raised at once, and the flow followed to its outro.
// Rows "probe flow <what>=<value>".
public class LevelFlowGraphProbe : MonoBehaviour
{
    static void Row(string name, object value)
    {
        Probe.Log("flow " + name, value);
    }

    IEnumerator Start()
    {
        Object.DontDestroyOnLoad(gameObject);
        // The level's villagers and shells from a generator of fixed seed: the
        // same draws every run.
        SeededGameRandom.Install(1219);
        for (int load = 0; load < 3; ++load)
        {
            Application.LoadLevel(1);
            yield return null;
        }
        PrefabSpawner spawner = GameObject.Find(GameConstants.Objects.GiantSpawner).GetComponent<PrefabSpawner>();
        PeasantSpawner peasants = spawner.GetComponent<PeasantSpawner>();
        LevelStartNode levelStart = (LevelStartNode)Object.FindObjectOfType(typeof(LevelStartNode));
        spawner.Spawned += giant =>
        {
            Row("at the spawn: peasants started, level start completed, alpha",
                ((object)peasants.giantMover != null) + " " + levelStart.Completed + " " + ScreenFader.Instance.alpha);
            Row("at the spawn: the giant's segment handlers", SegmentHandlers(spawner));
        };
        // The level start's first successor sees what its activation did
        // before completing; the intro activated after it covers the screen.
        RecordingNode first = RecordingNode.Make("Level Start Watcher");
        levelStart.onCompletionActivate.Insert(0, first);
        int completedFrame = -1;
        first.whenActivated = () =>
        {
            completedFrame = Time.frameCount;
            Row("at the completion: the giant's segment handlers", SegmentHandlers(spawner));
        };
        PathEndNode pathEnd = (PathEndNode)Object.FindObjectOfType(typeof(PathEndNode));
        GameEvents.RaisePathCompleted();
        Row("path end nodes live", Object.FindObjectsOfType(typeof(PathEndNode)).Length);
        Row("path end completed by one event", pathEnd.Completed);
        while (!levelStart.Completed)
            yield return null;
        Row("after the level start: peasants started, completed", ((object)peasants.giantMover != null) + " " + levelStart.Completed);
        while (Time.frameCount < completedFrame + 2)
            yield return null;
        Row("two frames after the completion: alpha under the intro's black", ScreenFader.Instance.alpha);
    }

    // The handlers of the giant's SegmentCompleted, by their objects' classes
    // in call order (the mover's own static one left out).
    static string SegmentHandlers(PrefabSpawner spawner)
    {
        FieldInfo field = typeof(GiantMover).GetField("SegmentCompleted", BindingFlags.NonPublic | BindingFlags.Instance);
        Delegate list = (Delegate)field.GetValue(spawner.Instance.GetComponent<GiantMover>());
        List<string> names = new List<string>();
        foreach (Delegate handler in list.GetInvocationList())
            if (handler.Target != null)
                names.Add(handler.Target.GetType().Name);
        return names.Count == 0 ? "none" : string.Join(" ", names.ToArray());
    }
}
