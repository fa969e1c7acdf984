using System.Collections.Generic;
using OvanaEngine;

// Loads the playable level and follows its hits to the level's end: every
// hit the hub carries (logged with its frame), the credited strikes and
// grabs it tallies by unit type into the level's three sums (the peasants'
// credited strikes, the peasants' grabs, the buildings' credited strikes),
// the recorded scores' total, and the announced result beside them. Every
// 25 frames it logs where the giant stands, and every frame the first two
// houses' points on the screen with their distance from the giant, from
// which a test times its taps.
public class HitLevelProbe : MonoBehaviour
{
    static readonly UnitDescriptor.UnitType[] peasants = { UnitDescriptor.UnitType.Peasant, UnitDescriptor.UnitType.Farmer,
                                                           UnitDescriptor.UnitType.Soldier };
    static readonly UnitDescriptor.UnitType[] buildings = { UnitDescriptor.UnitType.House, UnitDescriptor.UnitType.Cart,
                                                            UnitDescriptor.UnitType.Fence };

    // The first houses beside the path, whose screen points the probe logs.
    static readonly string[] Watched = { "House 1", "House 2" };

    readonly Dictionary<UnitDescriptor.UnitType, int> credited = new Dictionary<UnitDescriptor.UnitType, int>();
    readonly Dictionary<UnitDescriptor.UnitType, int> grabbed = new Dictionary<UnitDescriptor.UnitType, int>();
    ScoreKeeper keeper;
    Transform giant;
    int recorded;

    void Start()
    {
        DontDestroyOnLoad(gameObject);
        // The level's artillery fires at the giant; its damage would take
        // points off the score these hits are tallied against, so a shell
        // that strikes the giant is an ordinary miss here.
        ProjectileDamage.find = transform => null;
        GameEvents.UnitScored += OnUnitScored;
        GameEvents.LevelFinished += OnLevelFinished;
        // The level's villagers and shells from a generator of fixed seed: the
        // same draws every run.
        SeededGameRandom.Install(1219);
        Application.LoadLevel(1);
    }

    void OnDestroy()
    {
        GameEvents.UnitScored -= OnUnitScored;
        GameEvents.LevelFinished -= OnLevelFinished;
    }

    void OnLevelWasLoaded(int level)
    {
        if (level != 1)
            return;
        keeper = GameObject.FindWithTag(GameConstants.Tags.Scoring).GetComponent<ScoreKeeper>();
        keeper.ScoreChanged += OnScoreChanged;
    }

    // The keeper's total never goes below 0: a defender's strike on a total
    // of 0 is an event of -15 that records nothing.
    void OnScoreChanged(int points, ScoreType type, UnitDescriptor.UnitType unitType, Vector3 position, bool rage)
    {
        recorded = Mathf.Max(0, recorded + points);
    }

    void OnUnitScored(HitInfo hit)
    {
        Probe.Log("hit in frame " + Time.frameCount, HitLog.Describe(hit) + " at " + Rounding.Of(hit.position));
        Dictionary<UnitDescriptor.UnitType, int> tally = hit.grabbed ? grabbed : hit.credited ? credited : null;
        if (tally == null)
            return;
        int count;
        tally.TryGetValue(hit.unitType, out count);
        tally[hit.unitType] = count + 1;
    }

    static int Sum(Dictionary<UnitDescriptor.UnitType, int> tally, UnitDescriptor.UnitType[] types)
    {
        int sum = 0;
        foreach (UnitDescriptor.UnitType unitType in types)
        {
            int count;
            if (tally.TryGetValue(unitType, out count))
                sum += count;
        }
        return sum;
    }

    void OnLevelFinished(GameResult result)
    {
        Probe.Log("level finished", "score " + result.score + " sums " + result.sumA + " " + result.sumB + " " + result.sumC);
        Probe.Log("the hits tallied", "score " + recorded + " sums " + Sum(credited, peasants) + " " + Sum(grabbed, peasants) +
                                      " " + Sum(credited, buildings));
    }

    void Update()
    {
        if (giant == null)
        {
            GameObject found = GameObject.FindWithTag(GameConstants.Tags.Player);
            giant = found != null ? found.transform : null;
        }
        if (giant == null)
            return;
        if (Time.frameCount % 25 == 0)
            Probe.Log("giant in frame " + Time.frameCount, Rounding.Of(giant.position));
        foreach (string house in Watched)
        {
            GameObject found = GameObject.Find(house);
            if (found == null)
                continue;
            Vector3 at = found.transform.position;
            Vector3 centre = Camera.main.WorldToScreenPoint(at + new Vector3(0f, 1.5f, 0f));
            Probe.Log(house + " on screen in frame " + Time.frameCount,
                      Mathf.RoundToInt(centre.x) + " " + Mathf.RoundToInt(OvanaEngine.Screen.height - centre.y) + " " +
                          Mathf.RoundToInt(GeometryUtil.FlattenY(at - giant.position).magnitude));
        }
    }
}
