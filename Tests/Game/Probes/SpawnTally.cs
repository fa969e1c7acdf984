using System.Collections.Generic;
using OvanaEngine;

// On the probes' peasant prefabs: counts the spawn message its copy is told
// and logs it with the frame, the game time and where the spawner put the
// copy: "probe spawned=KIND in frame F at T on (column, row) side S".
public class SpawnTally : MonoBehaviour
{
    public string kind;
    public int told;
    // Every copy woken so far, the destroyed ones dropped on reading.
    static readonly List<SpawnTally> copies = new List<SpawnTally>();

    void Awake()
    {
        copies.Add(this);
    }

    public void OnSpawned()
    {
        ++told;
        PeasantMover mover = GetComponent<PeasantMover>();
        GridCell cell = mover != null ? mover.CurrentCell : null;
        Probe.Log("spawned", kind + " in frame " + Time.frameCount + " at " + Time.time.ToString("F3") + " on " +
                                 (cell != null ? "(" + cell.gridPosition.x + ", " + cell.gridPosition.y + ")" : "none") +
                                 " side " + (mover != null ? mover.Side.ToString() : "none"));
    }

    // The live copies of that kind (any kind when null).
    public static List<SpawnTally> Copies(string kind)
    {
        copies.RemoveAll(copy => copy == null);
        List<SpawnTally> found = new List<SpawnTally>();
        foreach (SpawnTally copy in copies)
            if (kind == null || copy.kind == kind)
                found.Add(copy);
        return found;
    }
}
