using System.Collections.Generic;
using OvanaEngine;

// Loads the playable level and follows the peasants its spawner sends in,
// after every update (LateUpdate): each new child of the grid is a spawned
// peasant, with the frame, its side and row and the giant's row then; a
// spawned peasant gone is one its culler removed, with its last row and the
// giant's. Every second of game time the live peasants (every active mover,
// the villagers too) are logged ("probe live peasants at second N=K");
// every screenEvery frames of the player's count (as its captures are
// numbered) each spawned peasant that entered within the last second and is
// in view, no other unit in front of it, is logged with the
// screen point of its body's middle (origin top left), its cloth and its
// side. The dogs are looked at 3 s in. The counts are logged in frame
// reportFrame; 5 frames later every house's streamed spawner spawns once.
public class SpawningLevelProbe : MonoBehaviour
{
    public int reportFrame = 560;
    public int screenEvery = 25;
    // The body's middle above the feet (before the peasant's own scale), and how recent an entry is.
    const float BodyMiddle = 0.8f;
    const int EnteringFrames = 50;

    class Spawned
    {
        public PeasantMover mover;
        public int frame;
        public int side;
        public float row;
        public string cloth;
        public bool gone;
    }

    readonly List<Spawned> spawned = new List<Spawned>();
    readonly HashSet<int> known = new HashSet<int>();
    SpawnPointGrid grid;
    GiantMover giant;
    float giantRow = float.NaN;
    bool loaded;
    float loadTime;
    int frame;
    int second;
    int mostLive;
    int sides0, sides1, notAhead, culled, culledTooSoon;

    void Start()
    {
        DontDestroyOnLoad(gameObject);
        SeededGameRandom.Install(1219);
        Application.LoadLevel(1);
    }

    void OnLevelWasLoaded(int level)
    {
        if (level != 1)
            return;
        loaded = true;
        loadTime = Time.time;
        grid = GameObject.FindWithTag(GameConstants.Tags.SpawnGrid).GetComponent<SpawnPointGrid>();
    }

    float GiantRow()
    {
        if (giant == null)
        {
            GameObject tagged = GameObject.FindWithTag(GameConstants.Tags.Player);
            giant = tagged != null ? tagged.GetComponent<GiantMover>() : null;
        }
        if (giant == null)
            return giantRow;
        if (giant.CurrentCell != null)
            return giant.CurrentCell.gridPosition.y;
        // The level's start spawns the giant and starts the peasants in one
        // call, so the first peasants enter before the giant's first update
        // has found its cell: its row then is the one that update will find.
        if (giant.CurrentPathData != null && giant.levelProgress == 0f)
            return Mathf.RoundToInt(grid.rowCount * PeasantSpawner.RowFraction(giant.pathCurves, giant.CurrentPathData.Path,
                                                                               giant.pathFraction, grid.totalLength, 0f));
        return giantRow;
    }

    void LateUpdate()
    {
        if (!loaded)
            return;
        ++frame;
        float rowBefore = giantRow;
        giantRow = GiantRow();
        FollowSpawned(rowBefore);
        if (Time.time - loadTime >= second + 1)
        {
            ++second;
            int live = FindObjectsOfType(typeof(PeasantMover)).Length;
            mostLive = Mathf.Max(mostLive, live);
            Probe.Log("live peasants at second " + second, live);
        }
        if (Time.frameCount % screenEvery == 0)
            LogOnScreen();
        if (frame == 150)
            LogDogs();
        if (frame == reportFrame + 5)
            SpawnFromHouses();
        if (frame == reportFrame)
        {
            Probe.Log("spawned peasants", spawned.Count);
            Probe.Log("spawned on side 0 (the last column), side 1 (the first)", sides0 + " " + sides1);
            Probe.Log("spawned not ahead of the giant", notAhead);
            Probe.Log("culled", culled);
            Probe.Log("culled within 15 rows of the giant", culledTooSoon);
            Probe.Log("most live peasants", mostLive);
        }
    }

    void FollowSpawned(float rowBefore)
    {
        foreach (Transform child in grid.transform)
        {
            PeasantMover mover = child.GetComponent<PeasantMover>();
            if (mover == null || !known.Add(mover.GetInstanceID()))
                continue;
            Spawned entry = new Spawned();
            entry.mover = mover;
            entry.frame = frame;
            entry.side = mover.Side;
            GridCell entered = mover.PreviousCell ?? mover.CurrentCell;
            entry.row = entered != null ? entered.gridPosition.y : float.NaN;
            entry.cloth = child.Find(child.name.Replace("(Clone)", "") + " Body").renderer.sharedMaterial.name;
            spawned.Add(entry);
            if (entry.side == 0)
                ++sides0;
            else
                ++sides1;
            if (!(entry.row > giantRow))
                ++notAhead;
            Probe.Log("peasant entered", child.name + " in frame " + frame + " on side " + entry.side + ", row " +
                                             entry.row + ", the giant on row " + giantRow);
        }
        foreach (Spawned entry in spawned)
        {
            if (entry.gone)
                continue;
            if (entry.mover == null)
            {
                entry.gone = true;
                ++culled;
                // The giant's row of this frame or the last, whichever the culler read.
                if (!(entry.row - rowBefore < -14f) && !(entry.row - giantRow < -14f))
                    ++culledTooSoon;
                Probe.Log("peasant culled", "in frame " + frame + " on row " + entry.row + ", the giant on row " +
                                                giantRow);
                continue;
            }
            if (entry.mover.CurrentCell != null)
                entry.row = entry.mover.CurrentCell.gridPosition.y;
        }
    }

    void LogOnScreen()
    {
        Camera eye = Camera.main;
        foreach (Spawned entry in spawned)
        {
            if (entry.gone || frame - entry.frame > EnteringFrames)
                continue;
            int x, row;
            if (!Sightline.ShowsMiddle(eye, entry.mover.transform, BodyMiddle, out x, out row))
                continue;
            Probe.Log("entering peasant on screen in frame " + Time.frameCount,
                      x + " " + row + " " + entry.cloth + " side " + entry.side);
        }
    }

    // After the report: each house's streamed spawner, its cells and groups,
    // and what one Spawn releases beside it.
    void SpawnFromHouses()
    {
        foreach (Object found in FindObjectsOfType(typeof(StreamedSpawner)))
        {
            StreamedSpawner house = (StreamedSpawner)found;
            List<string> groups = new List<string>();
            foreach (StreamedSpawnGroup group in house.spawnGroups)
                groups.Add(group.prefab.name + " " + group.count);
            HashSet<int> before = new HashSet<int>();
            foreach (Transform child in grid.transform)
                before.Add(child.GetInstanceID());
            house.Spawn();
            int released = 0, onCells = 0;
            foreach (Transform child in grid.transform)
            {
                if (before.Contains(child.GetInstanceID()))
                    continue;
                ++released;
                foreach (GridCell cell in house.spawnCells)
                    if (child.position == cell.position)
                    {
                        ++onCells;
                        break;
                    }
            }
            float farthest = 0f;
            foreach (GridCell cell in house.spawnCells)
            {
                Vector3 offset = cell.position - house.transform.position;
                farthest = Mathf.Max(farthest, new Vector2(offset.x, offset.z).magnitude);
            }
            Probe.Log("house spawner " + house.name, house.spawnCells.Count + " cells, " +
                                                        string.Join(", ", groups.ToArray()) + "; released " +
                                                        released + ", " + onCells + " on its cells; its cells within " +
                                                        Mathf.CeilToInt(farthest) + " of it");
        }
    }

    void LogDogs()
    {
        int dogs = 0, onGround = 0, running = 0;
        Vector3 target = giant.transform.position;
        foreach (Object found in FindObjectsOfType(typeof(GroundFollower)))
        {
            Transform dog = ((GroundFollower)found).transform;
            if (dog.name != "Dog")
                continue;
            ++dogs;
            if (Mathf.Abs(dog.position.y) < 1e-3f)
                ++onGround;
            Vector3 ahead = new Vector3(dog.forward.x, 0f, dog.forward.z).normalized;
            Vector3 toGiant = new Vector3(target.x - dog.position.x, 0f, target.z - dog.position.z).normalized;
            if (Vector3.Dot(ahead, toGiant) > 0.99f)
                ++running;
        }
        Probe.Log("dogs 3 s in: on the ground, running at the giant", dogs + " " + onGround + " " + running);
    }
}
