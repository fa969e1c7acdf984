using System.Collections;
using System.Collections.Generic;
using OvanaEngine;

// Damage to the spawned giant through its DamageReceiver: the loss at the
// keeper (at "Chest"), the hurt sound of its relay, the damage flash, the
// additive hit reaction restarted by reacting damages and left running by
// the others; the chaser strike, a defender's strike and a damage source
// reaching the same receiver; the score labels of recorded scores; the
// weapons entering the giant's pick-up volume with their bonus labels; a
// house struck through the trigger before it; and a shader override.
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
    readonly NewLabels newLabels = new NewLabels();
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
        return newLabels.Take(labels, label => NewLabels.TextColourRise(label) + " scale " +
                                                    Probe.Format(label.fontScale));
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
        yield return StartCoroutine(OverrideCases());
        yield return StartCoroutine(ReplacementOrderCases());
        ShaderCases();
        Probe.Log("cases done in frame", Time.frameCount);
    }

    void OnDestroy()
    {
        if (keeper != null)
            keeper.ScoreChanged -= OnScoreChanged;
        GameEvents.UnitScored -= OnUnitScored;
    }

    readonly List<string> hits = new List<string>();

    // The struck house as the hit's listeners find it, while it still stands.
    StreamedSpawner overriddenSpawner;
    ReplacingHitReceiver overriddenReceiver;

    void OnUnitScored(HitInfo hit)
    {
        string seen = "";
        if (overriddenSpawner != null)
            seen = " (groups " + NameOf(overriddenSpawner.spawnGroups[0].prefab) + " " +
                   NameOf(overriddenSpawner.spawnGroups[1].prefab) + ", kind " +
                   overriddenSpawner.GetComponent<UnitDescriptor>().unitType + ", replacement " +
                   NameOf(overriddenReceiver.replacement) + ")";
        hits.Add(HitLog.Describe(hit) + seen);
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

    static string NameOf(Object named)
    {
        return named != null ? named.name : "null";
    }

    // Two first hitters enter the trigger before the house in one frame: both
    // rewrite the house (its groups' prefab, its kind, its replacement) and
    // pass their hit on; the house turns into the trigger's rubble once.
    IEnumerator OverrideCases()
    {
        GameObject house = GameObject.Find("Damage House");
        HitOverrideTrigger trigger = house.GetComponentInChildren<HitOverrideTrigger>();
        StreamedSpawner spawner = house.GetComponent<StreamedSpawner>();
        UnitDescriptor unit = house.GetComponent<UnitDescriptor>();
        ReplacingHitReceiver receiver = house.GetComponent<ReplacingHitReceiver>();
        Probe.Log("before the override: groups, kind, replacement",
                  NameOf(spawner.spawnGroups[0].prefab) + " " + NameOf(spawner.spawnGroups[1].prefab) + ", " +
                      unit.unitType + ", " + NameOf(receiver.replacement));
        // The hit road asks the giant's weapon swing whether the hitter is its
        // swinging weapon; this scene's giant strikes without one.
        // Off: it has no marker to follow, and off it still answers (no swing runs).
        if (combat.GetComponent<GiantSwing>() == null)
            combat.gameObject.AddComponent<GiantSwing>().enabled = false;
        // Its lines name each collider entering the trigger, with the frame.
        trigger.gameObject.AddComponent<TriggerRecorder>();
        GameEvents.UnitScored += OnUnitScored;
        Vector3 inside = trigger.transform.position;
        GameObject.Find("Damage Hitter 1").transform.position = inside;
        GameObject.Find("Damage Hitter 2").transform.position = inside + new Vector3(0.5f, 0f, 0f);
        overriddenSpawner = spawner;
        overriddenReceiver = receiver;
        int frame = Time.frameCount;
        while (house != null && Time.frameCount - frame < 20)
            yield return null;
        yield return null;
        TriggerRecorder.Take();
        Probe.Log("hits through the trigger", hits.Count > 0 ? string.Join(" | ", hits.ToArray()) : "none");
        Probe.Log("the house gone, rubble B, no rubble A",
                  (GameObject.Find("Damage House") == null) + ", " + (GameObject.Find("Damage Rubble B(Clone)") != null) +
                      ", " + (GameObject.Find("Damage Rubble A(Clone)") == null));
        GameEvents.UnitScored -= OnUnitScored;
        hits.Clear();
        overriddenSpawner = null;
    }

    // The group's override reaches every renderer of its material, in the
    // group or not; another material keeps its shader.
    void ShaderCases()
    {
        ShaderOverride group = GameObject.Find("Damage Props").GetComponent<ShaderOverride>();
        string[] names = { "Damage Prop A", "Damage Prop B", "Damage Lone Prop", "Damage Other Prop" };
        List<string> shown = new List<string>();
        foreach (string name in names)
        {
            Material material = GameObject.Find(name).GetComponent<Renderer>().sharedMaterial;
            shown.Add(name + " " + material.name + " " + (material.shader == group.shader ? "overridden" : NameOf(material.shader)));
        }
        Probe.Log("the override's shader", NameOf(group.shader));
        Probe.Log("shaders after the group's override", string.Join(", ", shown.ToArray()));
    }

    // A replacing receiver with a streamed spawner and a damage source beside
    // it, struck by a first hitter: the spawner releases its peasant and the
    // source hurts the giant before the replacement is made and gets the hit.
    IEnumerator ReplacementOrderCases()
    {
        GameObject holder = new GameObject("Order Prefabs");
        holder.SetActive(false);
        GameObject peasant = new GameObject("Order Peasant");
        peasant.transform.parent = holder.transform;
        peasant.AddComponent<UnitDescriptor>();
        peasant.AddComponent<PeasantMover>();
        peasant.AddComponent<OrderRecorder>().label = "peasant";
        new GameObject("Order Peasant Body").transform.parent = peasant.transform;
        GameObject remains = new GameObject("Order Remains");
        remains.transform.parent = holder.transform;
        remains.AddComponent<OrderRecorder>().label = "replacement";
        GameObject unit = new GameObject("Order Unit");
        UnitDescriptor descriptor = unit.AddComponent<UnitDescriptor>();
        descriptor.unitType = UnitDescriptor.UnitType.House;
        StreamedSpawner spawner = unit.AddComponent<StreamedSpawner>();
        StreamedSpawnGroup group = new StreamedSpawnGroup();
        group.prefab = peasant;
        group.count = 1;
        spawner.spawnGroups.Add(group);
        SpawnPointGrid grid = GameObject.FindWithTag(GameConstants.Tags.SpawnGrid).GetComponent<SpawnPointGrid>();
        spawner.spawnCells.Add(grid.cells[0]);
        DamageSource source = unit.AddComponent<DamageSource>();
        source.unitDescriptor = descriptor;
        ReplacingHitReceiver receiver = unit.AddComponent<ReplacingHitReceiver>();
        receiver.replacement = remains;
        yield return null;
        keeper.Total = 100;
        TakeEvents();
        OrderRecorder.Take();
        keeper.ScoreChanged += NoteDamage;
        receiver.ReceiveHit(GameObject.Find("Damage Hitter 1").GetComponent<BoxCollider>());
        keeper.ScoreChanged -= NoteDamage;
        Probe.Log("a replacing receiver's strike, in order", OrderRecorder.Take());
        TakeEvents();
        TakeLabels();
        yield return null;
    }

    void NoteDamage(int points, ScoreType type, UnitDescriptor.UnitType unitType, Vector3 position, bool rage)
    {
        OrderRecorder.noted.Add("damage " + points);
    }
}
