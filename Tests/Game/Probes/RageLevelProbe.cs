using System.Collections;
using System.Collections.Generic;
using OvanaEngine;

// The playable level added to level 0's interface, as the loading screen
// adds it: once the giant walks, four scripted grabs of the nearest child
// peasants (kind 0), each finished by the giant's own carry, fill its rage
// meter through their hit receivers. From half a second into the rage it
// logs where the torso, the aura's side and the announcement are on the
// screen (GUI coordinates, y down) for the captured frames to be read there.
public class RageLevelProbe : MonoBehaviour
{
    const int Grabs = 4;

    IEnumerator Start()
    {
        // The level's villagers and shells from a generator of fixed seed: the
        // same draws every run.
        SeededGameRandom.Install(1219);
        AsyncOperation loading = Application.LoadLevelAdditiveAsync(1);
        while (!loading.isDone)
            yield return null;
        GameObject giant = null;
        while (giant == null)
        {
            yield return null;
            giant = GameObject.FindWithTag(GameConstants.Tags.Player);
        }
        GiantCombat combat = giant.GetComponent<GiantCombat>();
        EventRelay relay = giant.GetComponent<EventRelay>();
        MaterialFlash flash = giant.GetComponent<MaterialFlash>();
        RageAura aura = giant.GetComponentInChildren<RageAura>();
        int filled = 0, grabsScored = 0;
        relay.EventB += () => ++filled;
        GameEvents.UnitScoredHandler scored = hit => { if (hit.grabbed) ++grabsScored; };
        GameEvents.UnitScored += scored;
        yield return new WaitForSeconds(1f);

        for (int grab = 1; grab <= Grabs; ++grab)
        {
            while (combat.IsBusy)
                yield return null;
            AttackTarget child = NearestChild(giant.transform.position);
            if (child == null)
            {
                Probe.Log("grab " + grab, "no child peasant left");
                yield break;
            }
            combat.Grab(child);
            while (child != null)
                yield return null;
            Probe.Log("after grab " + grab + ": rage level", relay.RageLevel);
        }
        Probe.Log("after four grabs: grabs scored, filled", grabsScored + ", " + filled);
        while (!relay.rageActive)
            yield return null;
        int began = Time.frameCount;
        body = giant.transform;
        labels = GameObject.Find(GameConstants.Objects.LabelSpawner).GetComponent<WorldLabelSpawner>();
        Probe.Log("rage began in frame", began);
        watchFrom = began;
        watchUntil = began + 60;
        while (Time.frameCount < began + 26)
            yield return null;
        Probe.Log("half a second into rage: glowing, aura alpha, aura active",
                  flash.glowing + ", " + Rounding.Of(aura.auraMaterial.GetColor(GameConstants.Properties.AuraColor).a) +
                  ", " + aura.active);
        while (Time.frameCount <= watchUntil)
            yield return null;
        GameEvents.UnitScored -= scored;
        Probe.Log("cases done in frame", Time.frameCount);
    }

    // Where the torso, the aura's side beside the legs and the announcement
    // are drawn in each frame from half a second into rage, read once the
    // cameras have drawn (the rig places its camera late in the frame).
    Transform body;
    WorldLabelSpawner labels;
    int watchFrom = -1;
    int watchUntil = -1;

    void OnGUI()
    {
        if (Event.current.type != EventType.Repaint || Time.frameCount < watchFrom || Time.frameCount > watchUntil)
            return;
        Camera view = Camera.main;
        string announcement = "none";
        foreach (WorldLabel label in labels.GetComponentsInChildren<WorldLabel>())
            if (label.text == Localization.Get(GameConstants.TextKeys.RageAnnouncement))
                announcement = Rounding.Of(label.position + new Vector2(0f, label.rise));
        Probe.Log("frame " + Time.frameCount,
                  "torso " + Gui(view, body.position + new Vector3(0f, 3.2f, 0f)) + " side " +
                  Gui(view, body.position + body.right * 1.5f + new Vector3(0f, 1f, 0f)) + " announcement " + announcement);
    }

    static string Gui(Camera view, Vector3 world)
    {
        Vector3 screen = view.WorldToScreenPoint(world);
        return Rounding.Of(GameUtil.FlipY(screen.x, screen.y));
    }

    static AttackTarget NearestChild(Vector3 from)
    {
        AttackTarget nearest = null;
        float best = float.MaxValue;
        foreach (Object found in Object.FindObjectsOfType(typeof(AttackTarget)))
        {
            AttackTarget target = (AttackTarget)found;
            if (target.kind != AttackTarget.Grab || target.targetObject == null)
                continue;
            float distance = (target.transform.position - from).sqrMagnitude;
            if (distance < best)
            {
                best = distance;
                nearest = target;
            }
        }
        return nearest;
    }
}
