using System.Collections.Generic;
using OvanaEngine;

// The small scene behaviours at --frame-time 0.02, read after the frame's
// updates (LateUpdate): the guard and the spawned intruder at exactly its
// engage radius, inside it, and out again; a guard that starts after the
// spawn; message groups registered and broadcast; anchors found by any
// case and an attachment; variant choosers; sinkers, a lifetime, a riser
// and both destroyers; the prefab placer; the decorations.
public class SceneBehaviourProbe : MonoBehaviour
{
    PrefabSpawner spawner;
    TagFollower guard;
    Animation guardAnimation;
    Behaviour guardFlag;
    Transform intruder;
    GameObject shortLived;
    GameObject wreckPiece;
    GameObject sinking;
    float sinkingStartY;
    float wreckY;
    int sinkFrame;
    TagFollower lateGuard;
    int frame;
    float startTime;

    static GameObject Find(string name)
    {
        return GameObject.Find(name);
    }

    static string Rounded(float f)
    {
        return Rounding.Of(Mathf.Round(f * 100f) / 100f);
    }

    void Start()
    {
        spawner = GameObject.FindWithTag(GameConstants.Tags.Spawner).GetComponent<PrefabSpawner>();
        GameObject guardObject = Find("Guard");
        guard = guardObject.GetComponent<TagFollower>();
        guardAnimation = guardObject.GetComponent<Animation>();
        guardFlag = Find("Guard Flag").GetComponent<Spinner>();
        shortLived = Find("Short Lived");
        startTime = Time.time;
        GroupCases();
        AnchorCases();
    }

    string AttackState()
    {
        AnimationState state = guardAnimation["GuardSwing"];
        return "engaged " + guard.engaged + ", flag " + guardFlag.enabled + ", playing " +
               guardAnimation.IsPlaying("GuardSwing") + ", weight " + Rounded(state.weight);
    }

    void LateUpdate()
    {
        ++frame;
        if (frame == 1)
        {
            spawner.Spawn();
            intruder = spawner.Instance.transform;
            Probe.Log("guard tracks the spawned intruder", guard.trackedObject == intruder);
            intruder.position = new Vector3(3f, 0f, 0f);
            VariantCases();
            PlacerCases();
            DecorationCases();
        }
        else if (frame == 2)
        {
            Probe.Log("at exactly 3.0", AttackState());
            intruder.position = new Vector3(2.9f, 0f, 0f);
        }
        else if (frame == 3)
            Probe.Log("at 2.9", AttackState());
        else if (frame == 10)
            Probe.Log("at 2.9 while the cross-fade runs", AttackState());
        else if (frame == 20)
        {
            Probe.Log("guard faces the intruder after 0.34 s", Rounding.Of(guard.transform.forward));
            Probe.Log("at 2.9 after the cross-fade", AttackState());
            intruder.position = new Vector3(6f, 0f, 0f);
        }
        else if (frame == 21)
            Probe.Log("out again", AttackState());
        else if (frame == 25)
            Probe.Log("0.1 s out", AttackState());
        else if (frame == 30)
            Probe.Log("0.2 s out", AttackState());
        else if (frame == 31)
            Probe.Log("0.22 s out", AttackState());
        else if (frame == 40)
        {
            GameObject late = new GameObject("Late Guard");
            Spinner flag = late.AddComponent<Spinner>();
            lateGuard = late.AddComponent<TagFollower>();
            lateGuard.linkedBehaviour = flag;
            lateGuard.attackClip = "GuardSwing";
            DestroyerCases();
            SinkCases();
        }
        else if (frame == 41)
        {
            Probe.Log("a guard starting after the spawn tracks it at once", lateGuard.trackedObject == intruder);
            Probe.Log("destroyers: self and target gone", (Find("Self Destroyer") == null) + " " + (Find("Doomed") == null));
        }
        WatchLifetimes();
    }

    // ---- Message groups ----
    void GroupCases()
    {
        MessageGroups groups = Find("Groups").GetComponent<MessageGroups>();
        List<GameObject> ab = new List<GameObject> { Find("Member A"), Find("Member B") };
        Probe.Log("Register Gongs (A, B), a new name", groups.Register("Gongs", ab));
        Probe.Log("the registered list is a copy", !ReferenceEquals(groups.membersByName["Gongs"], ab));
        Probe.Log("Register Gongs (A, B) again", groups.Register("Gongs", ab) + " " + groups.membersByName["Gongs"].Count + " members");
        Probe.Log("Register Gongs (B, C)", groups.Register("Gongs", new[] { Find("Member B"), Find("Member C") }) + " " +
                                           groups.membersByName["Gongs"].Count + " members");
        Probe.Log("groups", groups.groups.Count);
        Probe.Log("broadcast", "Bells");
        groups.Broadcast("Bells");
        Probe.Log("broadcast", "Lamps");
        groups.Broadcast("Lamps");
        Probe.Log("broadcast", "Gongs");
        groups.Broadcast("Gongs");
        Probe.Log("broadcast", "Unknown");
        groups.Broadcast("Unknown");
        Probe.Log("broadcast", "done");
    }

    // ---- Anchors ----
    static string NameOf(Transform t)
    {
        return t == null ? "null" : t.gameObject.name;
    }

    void AnchorCases()
    {
        AnchorRegistry registry = Find("Model").GetComponent<AnchorRegistry>();
        Probe.Log("Find hand", NameOf(registry.Find("hand")));
        Probe.Log("Find HIP", NameOf(registry.Find("HIP")));
        Probe.Log("Find tail", NameOf(registry.Find("tail")));
        Transform sword = Find("Sword").transform;
        Transform hand = Find("Hand Bone").transform;
        Probe.Log("sword on the hand", NameOf(sword.parent) + " at " + Rounding.Of(sword.position) + ", z turn " +
                                       Rounding.Of(sword.eulerAngles.z));
    }

    // ---- Variants ----
    static int Living(params string[] names)
    {
        int count = 0;
        foreach (string name in names)
            if (Find(name) != null)
                ++count;
        return count;
    }

    void VariantCases()
    {
        VariantChooser only = Find("Chooser").GetComponent<VariantChooser>();
        Probe.Log("one variant: kept and chosen", (Find("Only Variant") != null) + " " +
                                                  (only.chosen == Find("Only Variant").GetComponent<VariantActor>()));
        Probe.Log("three variants: living after the choice", Living("Variant One", "Variant Two", "Variant Three"));
    }

    // ---- The placer ----
    void PlacerCases()
    {
        Transform placer = Find("Placer").transform;
        foreach (string point in new[] { "Place A", "Place B" })
        {
            Transform place = Find(point).transform;
            Transform placed = place.childCount == 1 ? place.GetChild(0) : null;
            if (placed == null)
            {
                Probe.Log("placed on " + point, "nothing");
                continue;
            }
            float time = placed.GetComponent<Animation>()["GuardSwing"].normalizedTime;
            Probe.Log("placed on " + point, (placed.GetComponent<ModelLink>().ownerTransform == placer) + " " +
                                            Rounding.Of(placed.position - place.position) + " " +
                                            (time >= 0f && time <= 1f));
        }
    }

    // ---- Decorations ----
    void DecorationCases()
    {
        Vector3 scale = Find("Random Scaled").transform.localScale;
        Probe.Log("random scale", (scale.x == scale.y && scale.y == scale.z && scale.x >= 0.8f && scale.x <= 1.2f));
        Vector3 speeds = Find("Tumbler").GetComponent<RandomSpinner>().speeds;
        Probe.Log("random spinner speeds in range", speeds.x >= 10f && speeds.x <= 20f && speeds.y >= 10f &&
                                                    speeds.y <= 20f && speeds.z >= 10f && speeds.z <= 20f);
        // Where the markers are on screen, for the captured frame: the hidden one shows the background.
        foreach (string marker in new[] { "Hidden Marker", "Shown Marker" })
        {
            Vector3 screen = Camera.main.WorldToScreenPoint(Find(marker).transform.position);
            Probe.Log(marker + " on screen", Mathf.RoundToInt(screen.x) + " " + Mathf.RoundToInt(Screen.height - screen.y));
        }
        Find("Lift").SendMessage(GameConstants.Messages.Rise);
    }

    // ---- Lifetimes ----
    void DestroyerCases()
    {
        Find("Self Destroyer").SendMessage(GameConstants.Messages.DestroySelf);
        Find("Target Destroyer").SendMessage(GameConstants.Messages.DestroyTarget);
    }

    void SinkCases()
    {
        GameObject wreck = Find("Wreck");
        wreckPiece = Find("Wreck Piece A");
        wreckY = wreck.transform.position.y;
        wreck.SendMessage(GameConstants.Messages.Sink);
        sinking = Find("Sinking Wreck");
        sinkingStartY = sinking.transform.position.y;
        sinking.SendMessage(GameConstants.Messages.Sink);
        sinkFrame = frame;
    }

    void WatchLifetimes()
    {
        // Destroyed at the end of a frame: seen gone in the next one's LateUpdate.
        if ((object)shortLived != null && shortLived == null)
        {
            Probe.Log("short lived seen gone after (s)", Rounded(Time.time - startTime));
            shortLived = null;
        }
        if (frame == 50)
            Probe.Log("lifted 1 s after Rise", Rounded(Find("Lifted").transform.position.y));
        if (sinkFrame == 0)
            return;
        if ((object)wreckPiece != null && wreckPiece == null)
        {
            Probe.Log("wreck pieces gone frames after Sink", frame - sinkFrame);
            Probe.Log("wreck height when its pieces went", Rounded(Find("Wreck").transform.position.y - wreckY));
            wreckPiece = null;
        }
        if (frame == sinkFrame + 5)
            Probe.Log("sinking wreck 0.1 s after Sink, lowered by", Rounded(sinkingStartY - sinking.transform.position.y));
    }
}
