using System.Collections;
using System.Collections.Generic;
using OvanaEngine;

// Loads the playable level and follows what it holds of damage and labels:
// the defender's strike from its model two levels down, its loss at the
// keeper and the label it shows; the club moved into the giant's pick-up
// volume and its bonus label; the trigger before House 1 and a first
// hitter moved into it; and the fences' shader on every user of their
// material.
public class DamageLevelProbe : MonoBehaviour
{
    ScoreKeeper keeper;
    WorldLabelSpawner labels;
    GameObject giant;
    readonly List<string> scores = new List<string>();
    readonly List<string> hits = new List<string>();
    readonly NewLabels newLabels = new NewLabels();

    void Start()
    {
        DontDestroyOnLoad(gameObject);
        // The artillery's shells fall at random moments and places: one
        // striking the giant while the club is taken up adds its loss label
        // to the bonus one. The level's draws come from a generator of fixed
        // seed, so every run sees the same shells.
        SeededGameRandom.Install(1219);
        Application.LoadLevel(1);
    }

    void OnDestroy()
    {
        GameEvents.UnitScored -= OnUnitScored;
        if (keeper != null)
            keeper.ScoreChanged -= OnScoreChanged;
    }

    void OnLevelWasLoaded(int level)
    {
        if (level != 1)
            return;
        keeper = GameObject.FindWithTag(GameConstants.Tags.Scoring).GetComponent<ScoreKeeper>();
        keeper.ScoreChanged += OnScoreChanged;
        GameEvents.UnitScored += OnUnitScored;
        labels = FindObjectOfType(typeof(WorldLabelSpawner)) as WorldLabelSpawner;
        StartCoroutine(Cases());
    }

    void OnScoreChanged(int points, ScoreType type, UnitDescriptor.UnitType unitType, Vector3 position, bool rage)
    {
        scores.Add(points + " " + type + " " + (int)unitType);
    }

    // House 1 as the hit's listeners find it, while it still stands.
    StreamedSpawner overriddenSpawner;

    void OnUnitScored(HitInfo hit)
    {
        string seen = "";
        if (overriddenSpawner != null)
        {
            List<string> prefabs = new List<string>();
            foreach (StreamedSpawnGroup group in overriddenSpawner.spawnGroups)
                prefabs.Add(group.prefab.name);
            seen = " (groups " + string.Join(" ", prefabs.ToArray()) + ", kind " +
                   overriddenSpawner.GetComponent<UnitDescriptor>().unitType + ")";
        }
        hits.Add(HitLog.Describe(hit) + seen);
    }

    // The labels made since the last call, main line first: "text (r, g, b) rise".
    string TakeLabels()
    {
        return newLabels.Take(labels, NewLabels.TextColourRise);
    }

    static string Take(List<string> lines)
    {
        string all = lines.Count > 0 ? string.Join(" | ", lines.ToArray()) : "none";
        lines.Clear();
        return all;
    }

    IEnumerator Cases()
    {
        while ((giant = GameObject.FindWithTag(GameConstants.Tags.Player)) == null)
            yield return null;
        yield return null;
        Transform model = GameObject.Find("Defender").transform.Find("Defender Rig/Defender Model");
        Probe.Log("the defender's model two levels down: strike, animation",
                  (model.GetComponent<ChaserStrike>() != null) + ", " + (model.GetComponent<Animation>() != null));
        ShaderCases();
        yield return StartCoroutine(DefenderCases());
        yield return StartCoroutine(PickUpCases());
        yield return StartCoroutine(OverrideCases());
        Probe.Log("level cases done in frame", Time.frameCount);
    }

    // The giant passes the defender on its way: the first loss it deals.
    IEnumerator DefenderCases()
    {
        float waited = 0f;
        while (waited < 30f && !scores.Exists(line => line.EndsWith(" Loss 13")))
        {
            waited += Time.deltaTime;
            yield return null;
        }
        Probe.Log("the defender's strike", scores.Find(line => line.EndsWith(" Loss 13")) ?? "none");
        Probe.Log("the defender's strike label", TakeLabels().Split(new[] { " / " }, System.StringSplitOptions.None)[0]);
        Probe.Log("the total after the strike, at least 0", keeper.Total >= 0);
        scores.Clear();
    }

    IEnumerator PickUpCases()
    {
        GiantCombat combat = giant.GetComponent<GiantCombat>();
        Transform volume = giant.transform.Find("Pick-up Volume");
        Transform club = GameObject.Find("Weapon Pickup").transform;
        while (combat.IsBusy)
            yield return null;
        TakeLabels();
        club.position = volume.TransformPoint(volume.GetComponent<BoxCollider>().center);
        float waited = 0f;
        while (waited < 5f && combat.weaponMode != GiantCombat.WeaponMode.Armed)
        {
            waited += Time.deltaTime;
            yield return null;
        }
        yield return null;
        Probe.Log("the club in the giant's volume: mode, label", combat.weaponMode + ", " + TakeLabels());
        scores.Clear();
    }

    // A first hitter of the probe's moved into the trigger before House 1:
    // the house becomes the trigger's rubble and releases its women only.
    IEnumerator OverrideCases()
    {
        GameObject house = GameObject.Find("House 1");
        HitOverrideTrigger trigger = house.GetComponentInChildren<HitOverrideTrigger>();
        Probe.Log("House 1's override: replacement, peasants, kind, target",
                  trigger.replacement.name + ", " + trigger.spawnPrefab.name + ", " + trigger.unitType + ", " +
                      trigger.target.name);
        StreamedSpawner spawner = house.GetComponent<StreamedSpawner>();
        // A body of its own (it falls): a shape without one never meets the house's.
        GameObject hitter = GameObject.CreatePrimitive(3);
        hitter.AddComponent<Rigidbody>();
        hitter.tag = GameConstants.Tags.FirstHitter;
        hitter.transform.position = trigger.transform.TransformPoint(trigger.GetComponent<BoxCollider>().center);
        hits.Clear();
        overriddenSpawner = spawner;
        int frame = Time.frameCount;
        while (house != null && Time.frameCount - frame < 20)
            yield return null;
        overriddenSpawner = null;
        Probe.Log("House 1 struck through its override: gone, hits", (house == null) + ", " + Take(hits));
        Destroy(hitter);
    }

    void ShaderCases()
    {
        ShaderOverride fences = GameObject.Find("Fences").GetComponent<ShaderOverride>();
        int users = 0, outside = 0, overridden = 0;
        foreach (Renderer renderer in FindObjectsOfType(typeof(Renderer)))
        {
            Material material = renderer.sharedMaterial;
            if (material == null || material.name != "GamePropTimber")
                continue;
            ++users;
            if (!renderer.transform.IsChildOf(fences.transform))
                ++outside;
            if (material.shader == fences.shader)
                ++overridden;
        }
        Probe.Log("the fences' shader", fences.shader.name);
        Probe.Log("timber users outside the fences, all overridden", (outside > 0) + ", " + (overridden == users));
    }
}
