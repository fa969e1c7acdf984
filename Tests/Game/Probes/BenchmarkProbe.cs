using OvanaEngine;

// The benchmark loop in level 0, which each run reloads: every load of the
// level (a new probe) logs the run number and the runs recorded so far;
// once the fourth run has frozen the game (its game step is 0) it logs the
// runs' summaries.
public class BenchmarkProbe : MonoBehaviour
{
    static int loads;
    bool reported;

    void Start()
    {
        ++loads;
        Probe.Log("load " + loads, "run " + FpsCounter.runNumber + ", runs recorded " + FpsCounter.runs.Count +
                                   ", benchmark " + DebugTimeKeys.benchmarkMode);
    }

    void LateUpdate()
    {
        // The time scale set in one frame is the next frame's game step over its real one.
        if (reported || FpsCounter.runs.Count < 4 || Time.deltaTime != 0f)
            return;
        reported = true;
        Probe.Log("frozen in load " + loads, "game step " + Time.deltaTime + ", run " + FpsCounter.runNumber);
        for (int i = 0; i < FpsCounter.runs.Count; ++i)
        {
            FpsData run = FpsCounter.runs[i];
            Probe.Log("run " + (i + 1), FpsCounter.FormatFixed(run.average, 1) + " " + FpsCounter.FormatFixed(run.minimum, 1) +
                                        " " + FpsCounter.FormatFixed(run.maximum, 1));
        }
    }
}
