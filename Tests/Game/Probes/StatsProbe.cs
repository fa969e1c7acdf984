using System.Collections.Generic;
using System.Globalization;
using OvanaEngine;

// The statistics' count of the scene's units at start, then the results:
// counters raised by hand, the result key pressed twice by the scripted
// input (the second time at time scale 0), each announcement's real time
// after its key, and a path completion building a third; the results
// behaviour short of an objective logs its error each time and announces
// nothing.
public class StatsProbe : MonoBehaviour
{
    const int TimeStopFrame = 50;
    const int PathEndFrame = 100;
    const int DoneFrame = 160;

    readonly List<float> builds = new List<float>();
    int announced;
    // The script library's time scale is set-only: the probe keeps what it set.
    bool timeStopped;

    void OnEnable()
    {
        GameEvents.LevelFinished += OnLevelFinished;
    }

    void OnDisable()
    {
        GameEvents.LevelFinished -= OnLevelFinished;
    }

    void OnLevelFinished(GameResult result)
    {
        ++announced;
        float after = builds.Count >= announced ? Time.realtimeSinceStartup - builds[announced - 1] : -1f;
        Probe.Log("LevelFinished " + announced + " real seconds after its build",
                  (Mathf.Round(after * 100f) / 100f).ToString("R", CultureInfo.InvariantCulture) +
                      (timeStopped ? " at time scale 0" : " at time scale 1"));
        Probe.Log("LevelFinished " + announced + " result", result.score + " " + result.sumA + " " + result.sumB + " " +
                                                             result.sumC + " " + result.outcome2.value);
    }

    void Update()
    {
        if (Input.GetKeyDown(KeyCode.H))
            builds.Add(Time.realtimeSinceStartup);
        int frame = Time.frameCount;
        if (frame == 2)
            CountAtStart();
        else if (frame == TimeStopFrame)
        {
            Time.timeScale = 0f;
            timeStopped = true;
        }
        else if (frame == PathEndFrame)
        {
            Time.timeScale = 1f;
            timeStopped = false;
            builds.Add(Time.realtimeSinceStartup);
            GameEvents.RaisePathCompleted();
        }
        else if (frame == DoneFrame)
        {
            Probe.Log("announced", announced);
            Probe.Log("cases done in frame", frame);
        }
    }

    // What Start counted, then counters for the result: 3 credited
    // peasants, a grab, 4 peasant hits, a spawned peasant, a credited house.
    void CountAtStart()
    {
        GameStats stats = GameStats.instance;
        Probe.Log("peasants at start", stats.GetCount1(UnitDescriptor.UnitType.Peasant));
        Probe.Log("houses at start", stats.GetCount1(UnitDescriptor.UnitType.House));
        Probe.Log("bells, never counted", HitLog.Counts(UnitDescriptor.UnitType.Bell));
        Probe.Log("entries", stats.stats.Count);
        for (int i = 0; i < 3; ++i)
            GameStats.IncrementCount3(UnitDescriptor.UnitType.Peasant);
        GameStats.IncrementCount4(UnitDescriptor.UnitType.Peasant);
        for (int i = 0; i < 4; ++i)
            GameStats.IncrementCount5(UnitDescriptor.UnitType.Peasant);
        GameStats.IncrementCount2(UnitDescriptor.UnitType.Peasant);
        GameStats.IncrementCount3(UnitDescriptor.UnitType.House);
        GameObject.FindWithTag(GameConstants.Tags.Scoring).GetComponent<ScoreKeeper>().Total = 345;
    }
}
