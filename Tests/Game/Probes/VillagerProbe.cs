using System.Collections.Generic;
using OvanaEngine;

// Loads the playable level and follows its villagers ("Village V Villager
// N") after every update (LateUpdate): the frame each starts to run, with
// its row and the giant's row then and two frames before (a waker may have
// read either that frame's giant cell or the one before), and every step
// from cell to cell: along a link of the grid, from the cell it stood on
// exactly. The counts are logged in frame reportFrame. Every screenEvery
// frames of the player's count (as its frame captures are numbered), each
// villager in view, no other unit in front of it, is logged with the screen
// point of its body's middle (origin top left, as the captures' rows run)
// and its cloth's material.
public class VillagerProbe : MonoBehaviour
{
    public int reportFrame = 400;
    public int screenEvery = 50;
    // The body's middle, above the feet (before the peasant's own scale).
    const float BodyMiddle = 0.8f;

    class Villager
    {
        public string name;
        public PeasantMover mover;
        public bool started;
        public GridCell lastCell;
        public int steps;
        public string cloth;
    }

    readonly List<Villager> villagers = new List<Villager>();
    readonly List<float> giantRows = new List<float>();
    SpawnPointGrid grid;
    GiantMover giant;
    int frame;
    int started, startedEarly, startedLate, badSteps, steps;
    bool loaded;

    void Start()
    {
        DontDestroyOnLoad(gameObject);
        // The level's hints slide across the bottom of the screen over the
        // villagers there: the HUD stays off so the frames show every one in view.
        StaticSwitch.showHud = false;
        SeededGameRandom.Install(1219);
        Application.LoadLevel(1);
    }

    void OnLevelWasLoaded(int level)
    {
        if (level != 1)
            return;
        loaded = true;
        // The overlay camera's emblem would hide the villagers in its corner: it is off too.
        GameObject.Find(GameConstants.Objects.OverlayCamera).camera.enabled = false;
        grid = GameObject.FindWithTag(GameConstants.Tags.SpawnGrid).GetComponent<SpawnPointGrid>();
        for (int v = 1; GameObject.Find("Village " + v + " Villager 1") != null; ++v)
            for (int n = 1; GameObject.Find("Village " + v + " Villager " + n) != null; ++n)
            {
                Villager villager = new Villager();
                villager.name = "Village " + v + " Villager " + n;
                villager.mover = GameObject.Find(villager.name).GetComponent<PeasantMover>();
                villager.cloth = GameObject.Find(villager.name + " Body").renderer.sharedMaterial.name;
                villagers.Add(villager);
            }
        Probe.Log("villagers", villagers.Count);
    }

    // What the giant meets: by cloth, the unit type and what it does to the
    // peasant; a body in the units' layer that a ray from above hits.
    void LogParts()
    {
        SortedDictionary<string, string> looks = new SortedDictionary<string, string>();
        bool bodies = true;
        int units = LayerMask.NameToLayer(GameConstants.Layers.Units);
        foreach (Villager villager in villagers)
        {
            GameObject holder = villager.mover.gameObject;
            looks[villager.cloth] = (int)holder.GetComponent<UnitDescriptor>().unitType + "/" +
                                    holder.GetComponent<AttackTarget>().kind;
            Collider body = holder.collider;
            RaycastHit hit;
            bodies &= holder.layer == units && body != null && body.attachedRigidbody != null &&
                      Physics.Raycast(holder.transform.position + new Vector3(0f, 10f, 0f), Vector3.down, out hit, 20f,
                                      1 << units) && hit.collider == body;
        }
        List<string> entries = new List<string>();
        foreach (KeyValuePair<string, string> look in looks)
            entries.Add(look.Key + " " + look.Value);
        Probe.Log("villager looks: unit type/attack kind", string.Join(", ", entries.ToArray()));
        Probe.Log("villagers have a body in the units' layer that rays hit", bodies);
    }

    // The giant is spawned into the level, so it is looked for until found.
    float GiantRow()
    {
        if (giant == null)
        {
            GameObject tagged = GameObject.FindWithTag(GameConstants.Tags.Player);
            giant = tagged != null ? tagged.GetComponent<GiantMover>() : null;
        }
        return giant != null && giant.CurrentCell != null ? giant.CurrentCell.gridPosition.y : float.NaN;
    }

    bool Linked(GridCell from, GridCell to)
    {
        int target = grid.IndexOfCell(to);
        foreach (GridLink link in from.links)
            if (link.targetIndex == target)
                return true;
        return false;
    }

    void LateUpdate()
    {
        if (!loaded)
            return;
        ++frame;
        giantRows.Add(GiantRow());
        foreach (Villager villager in villagers)
            Follow(villager);
        if (frame == 3)
            LogParts();
        if (Time.frameCount % screenEvery == 0)
            LogOnScreen();
        if (frame == reportFrame)
        {
            Probe.Log("villagers started", started);
            Probe.Log("villagers started before the giant came within 3 rows", startedEarly);
            Probe.Log("villagers started later than the frame after", startedLate);
            Probe.Log("villager steps", steps);
            Probe.Log("villager steps not along a link from the cell stood on", badSteps);
        }
    }

    void LogOnScreen()
    {
        Camera eye = Camera.main;
        foreach (Villager villager in villagers)
        {
            int x, row;
            if (!Sightline.ShowsMiddle(eye, villager.mover.transform, BodyMiddle, out x, out row))
                continue;
            Probe.Log("villager on screen in frame " + Time.frameCount,
                      villager.name + " " + x + " " + row + " " + villager.cloth +
                          (villager.started ? " running" : " standing"));
        }
    }

    void Follow(Villager villager)
    {
        PeasantMover mover = villager.mover;
        if (!villager.started && mover.moving)
        {
            villager.started = true;
            ++started;
            float row = mover.CurrentCell.gridPosition.y;
            float now = giantRows[frame - 1], before = frame >= 3 ? giantRows[frame - 3] : float.NaN;
            // Rows only grow: the giant's row now is the nearest a waker could have read.
            if (!(row - now < 3f))
                ++startedEarly;
            if (!float.IsNaN(before) && !(row - before >= 3f))
                ++startedLate;
            Probe.Log("villager starts", villager.name + " in frame " + frame + " on row " + row + ", the giant on " +
                                             now + ", two frames before " + before);
        }
        GridCell cell = mover.CurrentCell;
        if (villager.lastCell != null && cell != villager.lastCell)
        {
            ++steps;
            ++villager.steps;
            Vector3 position = mover.transform.position;
            bool fromStood = mover.PreviousCell == villager.lastCell && position == villager.lastCell.position;
            if (cell == null || !fromStood || !Linked(villager.lastCell, cell))
                ++badSteps;
        }
        villager.lastCell = cell;
    }
}
