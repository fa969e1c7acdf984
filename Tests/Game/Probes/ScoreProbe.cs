using System.Collections;
using System.Collections.Generic;
using OvanaEngine;

// The score keeper (rage 2, weapon 3) through AddScore with its own lookups
// of the stand-in giant's rage meter and combat: what each score records,
// the total and the event; then the score listener on hub events: grabs and
// uncredited strikes score nothing, a 0 entry an event of 0, a negative one
// a loss, a credited bell rings the score sounds' first sound after its
// score is recorded (and not when its entry is negative); then the scene is
// loaded again and one hit scores once.
public class ScoreProbe : MonoBehaviour
{
    static int loads;
    ScoreKeeper keeper;
    EventRelay meter;
    GiantCombat giant;
    AudioSource pairSource;
    readonly List<string> events = new List<string>();

    void OnScoreChanged(int points, ScoreType type, UnitDescriptor.UnitType unitType, Vector3 position, bool rage)
    {
        events.Add(points + " " + type + " " + (int)unitType + " rage " + rage + " bell ringing " +
                   (pairSource.isPlaying && pairSource.clip != null && pairSource.clip.name == "GameBellRing"));
    }

    string TakeEvents()
    {
        string all = events.Count > 0 ? string.Join(" | ", events.ToArray()) : "none";
        events.Clear();
        return all;
    }

    IEnumerator Start()
    {
        GameObject scoring = GameObject.FindWithTag(GameConstants.Tags.Scoring);
        keeper = scoring.GetComponent<ScoreKeeper>();
        GameObject player = GameObject.FindWithTag(GameConstants.Tags.Player);
        meter = player.GetComponent<EventRelay>();
        giant = player.GetComponent<GiantCombat>();
        pairSource = GameObject.Find(GameConstants.Objects.ScoreSounds).GetComponent<AudioPlayer>().Source;
        keeper.ScoreChanged += OnScoreChanged;
        // Every Start has run (the table is built, the listener subscribed).
        yield return null;
        if (loads++ == 0)
        {
            KeeperCases();
            yield return StartCoroutine(ListenerCases());
            Probe.Log("loading the scene again in frame", Time.frameCount);
            Application.LoadLevel(0);
            yield break;
        }
        GameEvents.RaiseUnitScored(new HitInfo(UnitDescriptor.UnitType.Peasant, true, false, false, Vector3.zero));
        Probe.Log("after the reload one hit", TakeEvents() + "; total " + keeper.Total);
        Probe.Log("cases done in frame", Time.frameCount);
    }

    void OnDestroy()
    {
        if (keeper != null)
            keeper.ScoreChanged -= OnScoreChanged;
    }

    void Score(string name, int start, float score, ScoreType type, bool rage, bool armed)
    {
        keeper.Total = start;
        meter.rageActive = rage;
        giant.weaponMode = armed ? GiantCombat.WeaponMode.Armed : GiantCombat.WeaponMode.Unarmed;
        keeper.AddScore(score, type, UnitDescriptor.UnitType.House, Vector3.zero);
        Probe.Log(name, TakeEvents() + "; total " + keeper.Total);
    }

    void KeeperCases()
    {
        Score("total 10, a loss of -25", 10, -25f, ScoreType.Loss, false, false);
        Score("rage, 30", 0, 30f, ScoreType.CreditedGain, true, false);
        Score("rage, -5", 50, -5f, ScoreType.Loss, true, false);
        Score("armed, a credited 40", 0, 40f, ScoreType.CreditedGain, false, true);
        Score("armed, a loss of -10", 20, -10f, ScoreType.Loss, false, true);
        Score("rage and armed, 10", 0, 10f, ScoreType.CreditedGain, true, true);
        Score("2.5", 0, 2.5f, ScoreType.CreditedGain, false, false);
        Score("3.5", 0, 3.5f, ScoreType.CreditedGain, false, false);
        meter.rageActive = false;
        giant.weaponMode = GiantCombat.WeaponMode.Unarmed;
    }

    void Hit(string name, UnitDescriptor.UnitType unitType, bool credited, bool grabbed)
    {
        keeper.Total = 0;
        GameEvents.RaiseUnitScored(new HitInfo(unitType, credited, grabbed, false, new Vector3(1f, 2f, 3f)));
        Probe.Log(name, TakeEvents() + "; total " + keeper.Total + "; bell ringing " +
                        (pairSource.isPlaying && pairSource.clip.name == "GameBellRing"));
    }

    IEnumerator ListenerCases()
    {
        Hit("a grabbed peasant", UnitDescriptor.UnitType.Peasant, false, true);
        Hit("an uncredited peasant", UnitDescriptor.UnitType.Peasant, false, false);
        Hit("a credited peasant", UnitDescriptor.UnitType.Peasant, true, false);
        Hit("a type the table lacks", UnitDescriptor.UnitType.Sheep, true, false);
        Hit("a credited house worth 0", UnitDescriptor.UnitType.House, true, false);
        Hit("a credited friend worth -40", UnitDescriptor.UnitType.Friend, true, false);
        Hit("a credited bell", UnitDescriptor.UnitType.Bell, true, false);
        yield return new WaitForSeconds(1f);
        pairSource.Stop();
        ScoringInfo scoring = keeper.GetComponent<ScoringInfo>();
        scoring.scoreTable[UnitDescriptor.UnitType.Bell].points = -20;
        Hit("a credited bell worth -20", UnitDescriptor.UnitType.Bell, true, false);
        scoring.scoreTable[UnitDescriptor.UnitType.Bell].points = 100;
        Hit("an uncredited bell", UnitDescriptor.UnitType.Bell, false, false);
        // The alternative event reaches the listener too.
        keeper.Total = 0;
        GameEvents.RaiseUnitScoredAlt(new HitInfo(UnitDescriptor.UnitType.Peasant, true, false, false, Vector3.zero));
        Probe.Log("a credited peasant on the alternative event", TakeEvents() + "; total " + keeper.Total);
    }
}
