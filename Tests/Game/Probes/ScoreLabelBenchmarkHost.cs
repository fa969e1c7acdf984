using System;
using OvanaEngine;

// The score labels' benchmark host in its scene: a batch of plain gains (49
// points, no rage: the number alone) through the scoring object's
// ScoreLabelSpawner, and the same labels through bare
// WorldLabelSpawner.SpawnSimple calls with the text, colour, rise and scale
// written out; each batch answers the managed bytes it allocated, and Clear
// destroys the labels a batch made. The benchmark reaches it through its
// static calls.
public class ScoreLabelBenchmarkHost : MonoBehaviour
{
    const int Points = 49;
    static ScoreLabelBenchmarkHost instance;
    ScoreLabelSpawner scoreLabels;
    WorldLabelSpawner labels;
    readonly Vector3 at = new Vector3(0f, 0f, 10f);

    void Awake()
    {
        instance = this;
    }

    void Start()
    {
        scoreLabels = GameObject.FindWithTag(GameConstants.Tags.Scoring).GetComponent<ScoreLabelSpawner>();
        labels = scoreLabels.labelSpawner;
    }

    public static bool Ready()
    {
        return instance != null && instance.scoreLabels != null && Camera.main != null;
    }

    public static long Scores(int count)
    {
        if (!Ready())
            return -1;
        ScoreLabelSpawner spawner = instance.scoreLabels;
        Vector3 at = instance.at;
        long before = GC.GetAllocatedBytesForCurrentThread();
        for (int i = 0; i < count; ++i)
            spawner.OnScoreChanged(Points, ScoreType.CreditedGain, UnitDescriptor.UnitType.Peasant, at, false);
        return GC.GetAllocatedBytesForCurrentThread() - before;
    }

    public static long BareSimple(int count)
    {
        if (!Ready())
            return -1;
        WorldLabelSpawner labels = instance.labels;
        Vector3 at = instance.at;
        Color colour = ScoreLabelSpawner.GainColour;
        long before = GC.GetAllocatedBytesForCurrentThread();
        for (int i = 0; i < count; ++i)
            labels.SpawnSimple("+49", at, colour, ScoreLabelSpawner.PlainRiseSpeed, 1f);
        return GC.GetAllocatedBytesForCurrentThread() - before;
    }

    // The labels made so far, destroyed (they go at the end of the next
    // frame); answers how many there were.
    public static int Clear()
    {
        if (!Ready())
            return -1;
        Transform holder = instance.labels.transform;
        int made = holder.childCount;
        for (int i = 0; i < made; ++i)
            Destroy(holder.GetChild(i).gameObject);
        return made;
    }
}
