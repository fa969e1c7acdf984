using System.Collections.Generic;
using OvanaEngine;

// Follows the walking giant of the spawner-walk scenes: the frame and game
// time each segment is completed in ("probe segment completed=NAME in frame
// F at T") and the frame its chain ends in; the spawns themselves are
// logged by the prefabs' tallies. Each new copy's row is compared with the
// giant's of its frame (the copies stand: they have no behaviour), and
// the spawns not ahead of the giant are counted.
public class SpawnWalkProbe : MonoBehaviour
{
    public int reportFrame = 480;
    GiantMover giant;
    bool ended;
    readonly HashSet<SpawnTally> seen = new HashSet<SpawnTally>();
    int notAhead;
    int withoutMover;
    int frame;

    void Update()
    {
        if (giant == null)
        {
            GameObject tagged = GameObject.FindWithTag(GameConstants.Tags.Player);
            if (tagged == null)
                return;
            giant = tagged.GetComponent<GiantMover>();
            giant.SegmentCompleted += OnSegmentCompleted;
        }
    }

    void OnSegmentCompleted(LevelSegment finished)
    {
        Probe.Log("segment completed", finished.name + " in frame " + Time.frameCount + " at " + Time.time.ToString("F3"));
    }

    void LateUpdate()
    {
        if (++frame == reportFrame)
        {
            Probe.Log("spawns not ahead of the giant", notAhead);
            Probe.Log("copies without a mover", withoutMover);
        }
        if (giant == null)
            return;
        foreach (SpawnTally copy in SpawnTally.Copies(null))
        {
            if (!seen.Add(copy))
                continue;
            PeasantMover mover = copy.GetComponent<PeasantMover>();
            if (mover == null)
            {
                ++withoutMover;
                continue;
            }
            if (mover.CurrentCell == null || giant.CurrentCell == null ||
                !(mover.CurrentCell.gridPosition.y > giant.CurrentCell.gridPosition.y))
            {
                ++notAhead;
                Probe.Log("spawn not ahead of the giant", copy.kind + " in frame " + Time.frameCount);
            }
        }
        if (ended || giant.currentSegment != null)
            return;
        ended = true;
        Probe.Log("chain ended", "in frame " + Time.frameCount + " at " + Time.time.ToString("F3"));
    }
}
