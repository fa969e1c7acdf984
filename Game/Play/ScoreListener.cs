using OvanaEngine;

// Turns the hub's unit-scored events into points at the score keeper, with
// the points of the level's table (the ScoringInfo on its own object). Only
// credited strikes score; grabs feed the rage meter instead. A negative
// entry scores as a loss. A credited gain on a bell also rings the score
// sounds' first sound, after the score is recorded. Subscribed from start
// to destruction: the hub's events outlive levels.
public class ScoreListener : MonoBehaviour
{
    public ScoreKeeper keeper;
    public ScoringInfo scoring;
    public SoundPair soundPair;
    // Would scale an uncredited hit's points into a Gain; uncredited hits
    // are never scored, so it never takes effect.
    public float reducedFactor;

    void Start()
    {
        scoring = GetComponent<ScoringInfo>();
        soundPair = GameObject.Find(GameConstants.Objects.ScoreSounds).GetComponent<SoundPair>();
        GameEvents.UnitScored += OnUnitScored;
        GameEvents.UnitScoredAlt += OnUnitScored;
    }

    void OnDestroy()
    {
        GameEvents.UnitScored -= OnUnitScored;
        GameEvents.UnitScoredAlt -= OnUnitScored;
    }

    // A unit type the table lacks is not scored.
    public void OnUnitScored(HitInfo hit)
    {
        ScoringInfo.ObjectScore entry;
        if (!scoring.scoreTable.TryGetValue(hit.unitType, out entry))
            return;
        int points = entry.points;
        if (hit.grabbed || !hit.credited)
            return;
        ScoreType type = points < 0 ? ScoreType.Loss : ScoreType.CreditedGain;
        keeper.AddScore(points, type, hit.unitType, hit.position);
        if (hit.unitType == UnitDescriptor.UnitType.Bell && type == ScoreType.CreditedGain)
            soundPair.PlayFirst();
    }
}
