using System.Collections;
using System.Collections.Generic;
using OvanaEngine;

// Damage to the spawned giant through its DamageReceiver: the loss at the
// keeper (at "Chest"), the hurt sound of its relay, the damage flash, the
// additive hit reaction restarted by reacting damages and left running by
// the others; the chaser strike, a defender's strike and a damage source
// reaching the same receiver; the score labels of recorded scores; and the
// weapons entering the giant's pick-up volume with their bonus labels.
public class DamageProbe : MonoBehaviour
{
    ScoreKeeper keeper;
    DamageReceiver receiver;
    GiantCombat combat;
    WorldLabelSpawner labels;
    AudioSource hurtSource;
    MaterialFlash flash;
    AnimationState reaction;
    readonly List<string> events = new List<string>();
    readonly HashSet<WorldLabel> labelsSeen = new HashSet<WorldLabel>();
    const int Cube = 3;

    void OnScoreChanged(int points, ScoreType type, UnitDescriptor.UnitType unitType, Vector3 position, bool rage)
    {
        events.Add(points + " " + type + " " + (int)unitType + " at chest " +
                   ((position - receiver.damagePoint.position).magnitude < 1e-4f));
    }

    string TakeEvents()
    {
        string all = events.Count > 0 ? string.Join(" | ", events.ToArray()) : "none";
        events.Clear();
        return all;
    }

    // The labels made since the last call: "caption / text (r, g, b) rise", main line first.
    string TakeLabels()
    {
        WorldLabel[] all = labels.GetComponentsInChildren<WorldLabel>();
        List<string> made = new List<string>();
        for (int i = 0; i < all.Length; ++i)
        {
            if (!labelsSeen.Add(all[i]))
                continue;
            Color c = all[i].style.normal.textColor;
            made.Add(all[i].text + " (" + Probe.Format(c.r) + ", " + Probe.Format(c.g) + ", " + Probe.Format(c.b) +
                     ") rise " + Probe.Format(all[i].riseSpeed) + " scale " + Probe.Format(all[i].fontScale));
        }
        return made.Count > 0 ? string.Join(" / ", made.ToArray()) : "none";
    }

    bool Hurting()
    {
        bool playing = hurtSource.isPlaying && hurtSource.clip != null && hurtSource.clip.name == "GameGiantHurt";
        hurtSource.Stop();
        return playing;
    }

    string Shown()
    {
        return flash.flashRenderer.sharedMaterial.name;
    }

    IEnumerator Start()
    {
        PrefabSpawner spawner = GameObject.FindWithTag(GameConstants.Tags.Spawner).GetComponent<PrefabSpawner>();
        spawner.Spawn();
        GameObject giant = spawner.Instance;
        receiver = giant.GetComponent<DamageReceiver>();
        combat = giant.GetComponent<GiantCombat>();
        flash = giant.GetComponent<MaterialFlash>();
        hurtSource = giant.GetComponent<AudioPlayer>().Source;
        keeper = GameObject.FindWithTag(GameConstants.Tags.Scoring).GetComponent<ScoreKeeper>();
        labels = FindObjectOfType(typeof(WorldLabelSpawner)) as WorldLabelSpawner;
        keeper.ScoreChanged += OnScoreChanged;
        // Every Start has run.
        yield return null;
        yield return null;
        Probe.Log("damage point", receiver.damagePoint.name);
        yield return StartCoroutine(DamageCases());
        yield return StartCoroutine(ReactionCases());
        yield return StartCoroutine(StrikeCases());
        yield return StartCoroutine(LabelCases());
        yield return StartCoroutine(PickUpCases());
        Probe.Log("cases done in frame", Time.frameCount);
    }

    void OnDestroy()
    {
        if (keeper != null)
            keeper.ScoreChanged -= OnScoreChanged;
    }

    IEnumerator DamageCases()
    {
        keeper.Total = 10;
        receiver.TakeDamage(2.5f, UnitDescriptor.UnitType.House, false);
        Probe.Log("total 10, a damage of 2.5", TakeEvents() + "; total " + keeper.Total + "; hurt sound " + Hurting() +
                                                   "; flash shows " + Shown());
        Probe.Log("the loss's labels", TakeLabels());
        yield return new WaitForSeconds(0.5f);
        Probe.Log("after the flash the torso shows", Shown());
        keeper.Total = 0;
        receiver.TakeDamage(4f, UnitDescriptor.UnitType.House, false);
        Probe.Log("total 0, a damage of 4", TakeEvents() + "; total " + keeper.Total + "; hurt sound " + Hurting() +
                                                 "; flash shows " + Shown());
        TakeLabels();
        yield return new WaitForSeconds(0.5f);
    }

    IEnumerator ReactionCases()
    {
        reaction = receiver.reactionAnimation[GameConstants.Clips.HitReaction];
        Probe.Log("reaction fade seconds", receiver.animationLibrary.GetScaledLength(GameConstants.Clips.HitReaction));
        keeper.Total = 100;
        receiver.TakeDamage(1f, UnitDescriptor.UnitType.GiantDamage, true);
        Probe.Log("a reacting damage starts the reaction at", reaction.normalizedTime);
        yield return new WaitForSeconds(0.2f);
        Probe.Log("0.2 s in: running, weight above 0",
                  (reaction.normalizedTime > 0f) + ", " + (reaction.weight > 0f) + ", " +
                  receiver.reactionAnimation.IsPlaying(GameConstants.Clips.HitReaction));
        receiver.TakeDamage(1f, UnitDescriptor.UnitType.GiantDamage, true);
        Probe.Log("a second reacting damage restarts at", reaction.normalizedTime);
        yield return new WaitForSeconds(0.2f);
        float running = reaction.normalizedTime;
        receiver.TakeDamage(1f, UnitDescriptor.UnitType.GiantDamage, false);
        yield return null;
        Probe.Log("a damage without reaction leaves it running", reaction.normalizedTime > running);
        yield return new WaitForSeconds(1.5f);
        Probe.Log("the reaction faded out: weight", reaction.weight);
        TakeEvents();
        TakeLabels();
        Hurting();
    }

    IEnumerator StrikeCases()
    {
        GameObject chaser = new GameObject("Probe Chaser");
        GameObject body = new GameObject("Probe Chaser Body");
        GameObject model = new GameObject("Probe Chaser Model");
        body.transform.parent = chaser.transform;
        model.transform.parent = body.transform;
        chaser.transform.position = new Vector3(40f, 0f, 0f);
        UnitDescriptor soldier = chaser.AddComponent<UnitDescriptor>();
        soldier.unitType = UnitDescriptor.UnitType.Soldier;
        TagFollower follower = chaser.AddComponent<TagFollower>();
        follower.unitDescriptor = soldier;
        follower.damage = 7;
        ChaserStrike strike = model.AddComponent<ChaserStrike>();
        GameObject source = new GameObject("Probe Damage Source");
        UnitDescriptor archer = source.AddComponent<UnitDescriptor>();
        archer.unitType = UnitDescriptor.UnitType.Archer;
        DamageSource damage = source.AddComponent<DamageSource>();
        damage.unitDescriptor = archer;
        yield return null;
        keeper.Total = 100;
        Probe.Log("the chaser strike's damage", strike.damage);
        strike.Strike();
        Probe.Log("a chaser strike", TakeEvents() + "; total " + keeper.Total + "; reacting " +
                                         receiver.reactionAnimation.IsPlaying(GameConstants.Clips.HitReaction));
        damage.restart = false;
        damage.Apply();
        Probe.Log("a damage source", TakeEvents() + "; total " + keeper.Total);
        Probe.Log("one receiver for all", follower.Target == receiver && damage.Target == receiver);
        damage.restart = true;
        damage.Apply();
        Probe.Log("a restarting damage source reacts at", reaction.normalizedTime);
        TakeEvents();
        TakeLabels();
        yield return new WaitForSeconds(1.5f);
    }

    void Score(string name, int points, ScoreType type, UnitDescriptor.UnitType unit)
    {
        keeper.Total = 1000;
        keeper.AddPoints(points, type, unit, Vector3.zero);
        Probe.Log(name, TakeLabels());
    }

    IEnumerator LabelCases()
    {
        yield return new WaitForSeconds(0.5f);
        Probe.Log("the 150 label in frame", Time.frameCount);
        Score("label of 150", 150, ScoreType.CreditedGain, UnitDescriptor.UnitType.House);
        yield return new WaitForSeconds(1.6f);
        Score("label of 49", 49, ScoreType.CreditedGain, UnitDescriptor.UnitType.Peasant);
        Score("label of -20 of a friend", -20, ScoreType.Loss, UnitDescriptor.UnitType.Friend);
        Score("label of 0", 0, ScoreType.CreditedGain, UnitDescriptor.UnitType.Peasant);
        yield return new WaitForSeconds(2f);
        TakeLabels();
    }

    IEnumerator PickUpCases()
    {
        Transform volume = combat.transform.Find("Pick-up Volume");
        BoxCollider box = volume.GetComponent<BoxCollider>();
        keeper.Total = 0;
        GameObject stranger = GameObject.CreatePrimitive(Cube);
        stranger.transform.position = volume.TransformPoint(box.center);
        yield return new WaitForSeconds(0.3f);
        Probe.Log("another tag in the volume: mode, busy, labels",
                  combat.weaponMode + ", " + combat.IsBusy + ", " + TakeLabels());
        Destroy(stranger);
        Transform first = GameObject.Find("Damage Club A").transform;
        Transform second = GameObject.Find("Damage Club B").transform;
        first.position = volume.TransformPoint(box.center);
        yield return new WaitForSeconds(0.2f);
        Probe.Log("a club in the volume: busy", combat.IsBusy);
        // While the giant takes up the first, the second enters.
        second.position = volume.TransformPoint(box.center);
        float waited = 0f;
        while (combat.IsBusy && waited < 5f)
        {
            waited += Time.deltaTime;
            yield return null;
        }
        Probe.Log("the bonus label in frame", Time.frameCount);
        Probe.Log("the first club: mode, label, total", combat.weaponMode + ", " + TakeLabels() + ", " + keeper.Total);
        Probe.Log("the club entering while busy is left", second.gameObject.activeInHierarchy && !combat.IsBusy);
        // A second pick-up's event, of another mode: the same label again.
        GameEvents.RaiseWeaponPickedUp(GiantCombat.WeaponMode.Unarmed);
        Probe.Log("a second pick-up event: label, total", TakeLabels() + ", " + keeper.Total);
    }
}
