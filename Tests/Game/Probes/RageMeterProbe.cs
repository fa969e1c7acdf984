using System;
using System.Collections;
using System.Collections.Generic;
using OvanaEngine;

// The giant's rage meter at 0.02 s a frame: gains of 0, of a type without
// an entry and of 10 at 90; the filled meter's second of game time, then
// five seconds of real time of rage (the announcement, the glow, the roar,
// the clip speeds, the meter draining, half full half-way), its end; gains
// while the rage waits and while it runs (one routine, one EventB, one
// EventC); then a filled meter at time scale 0, and a rage run at time
// scale 0. The giant stands still; what a frame shows is read after its
// coroutines, in LateUpdate.
public class RageMeterProbe : MonoBehaviour
{
    const UnitDescriptor.UnitType Nothing = UnitDescriptor.UnitType.House;     // rage value 0
    const UnitDescriptor.UnitType Ten = UnitDescriptor.UnitType.Peasant;       // rage value 10
    const UnitDescriptor.UnitType Child = UnitDescriptor.UnitType.Soldier;     // rage value 25
    const UnitDescriptor.UnitType Missing = UnitDescriptor.UnitType.GiantDamage; // no entry

    GameObject giant;
    EventRelay relay;
    MaterialFlash flash;
    Renderer torso;
    Animation giantAnimation;
    WorldLabelSpawner labels;
    SpeedBlender blender;
    Material own;
    int eventA, eventB, eventC;
    readonly HashSet<int> labelsSeen = new HashSet<int>();

    // What LateUpdate watches: the frames rage began and ended, and what held meanwhile.
    bool watching;
    int activeFrom = -1;
    int activeUntil = -1;
    float realFrom;
    bool fullWhileWaiting = true;
    int waitFrames;
    float halfWayFraction = float.NaN;

    void Awake()
    {
        giant = GameObject.FindWithTag(GameConstants.Tags.Player);
        relay = giant.GetComponent<EventRelay>();
        flash = giant.GetComponent<MaterialFlash>();
        torso = flash.flashRenderer;
        giantAnimation = giant.GetComponent<Animation>();
        labels = GameObject.Find(GameConstants.Objects.LabelSpawner).GetComponent<WorldLabelSpawner>();
        blender = giant.GetComponent<SpeedBlender>();
        blender.enabled = false;
        blender.Speed = 0f;
        relay.EventA += () => ++eventA;
        relay.EventB += () => ++eventB;
        relay.EventC += () => ++eventC;
    }

    string Counts()
    {
        return eventA + " " + eventB + " " + eventC;
    }

    IEnumerator Start()
    {
        yield return StartCoroutine(ProbeWaits.Frames(3));
        List<string> names = new List<string>();
        foreach (AnimationEntry entry in relay.rageEntries)
            names.Add(entry.clipName);
        Probe.Log("rage entries", string.Join(" ", names.ToArray()));
        own = flash.baseMaterials[0];
        Probe.Log("torso shows its own material at start", torso.sharedMaterial == own);

        // ---- Gains ----
        relay.AddRage(Nothing);
        Probe.Log("a gain of 0: events A B C, level", Counts() + ", " + relay.RageLevel);
        Material pulsed = torso.sharedMaterial;
        Probe.Log("a gain pulses FlashGain: the torso shows", pulsed.name);
        try
        {
            relay.AddRage(Missing);
            Probe.Log("a gain of a type without an entry", "no error");
        }
        catch (Exception e)
        {
            Probe.Log("a gain of a type without an entry", e.GetType().FullName);
        }
        Probe.Log("after the missing type: events A B C, level, the same gain flash",
                  Counts() + ", " + relay.RageLevel + ", " + (torso.sharedMaterial == pulsed));
        yield return new WaitForSeconds(0.7f);
        Probe.Log("the own material back after the gain flash", torso.sharedMaterial == own);
        relay.AddRage(Ten);
        relay.AddRage(Ten);
        Probe.Log("two gains of 10: events A B C, level, fraction", Counts() + ", " + relay.RageLevel + ", " + relay.RageFraction);
        yield return new WaitForSeconds(0.7f);

        // ---- 90 + 10 ----
        relay.RageLevel = 90f;
        relay.AddRage(Ten);
        Probe.Log("90 + 10: events A B C, level, pending, active",
                  Counts() + ", " + relay.RageLevel + ", " + relay.RagePending + ", " + relay.rageActive);
        float filledAt = Time.time;
        watching = true;
        yield return null;
        relay.AddRage(Child);
        Probe.Log("a gain while the rage waits: events A B C, level", Counts() + ", " + relay.RageLevel);
        while (activeFrom < 0)
            yield return null;
        Probe.Log("game seconds from the filling gain to rage", Rounding.Of(Time.time - filledAt));
        Probe.Log("the meter stayed full and rage off through the wait", fullWhileWaiting && waitFrames >= 49);
        yield return StartCoroutine(ProbeWaits.Frames(50));
        float before = relay.RageLevel;
        relay.AddRage(Child);
        Probe.Log("a gain during rage: events A B C, the level's rise", Counts() + ", " + Rounding.Of(relay.RageLevel - before));
        yield return null;
        Probe.Log("the next frame's level is on the drain again", relay.RageLevel <= before);
        while (activeUntil < 0)
            yield return null;
        Probe.Log("fraction half-way through rage", Rounding.Of(halfWayFraction));
        Probe.Log("real seconds of rage", Rounding.Of((activeUntil - activeFrom) * 0.02f));
        yield return new WaitForSeconds(1f);
        Probe.Log("a second after the rage: events A B C, announcements", Counts() + ", " + labelsSeen.Count);

        // ---- Time scale 0 ----
        relay.RageLevel = 90f;
        Time.timeScale = 0f;
        relay.AddRage(Ten);
        int filledFrame = Time.frameCount;
        activeFrom = activeUntil = -1;
        while (Time.frameCount < filledFrame + 100)
            yield return null;
        Probe.Log("at time scale 0, 2 s after a filling gain: active, pending, level",
                  relay.rageActive + ", " + relay.RagePending + ", " + relay.RageLevel);
        Time.timeScale = 1f;
        float resumedAt = Time.time;
        while (activeFrom < 0)
            yield return null;
        Probe.Log("game seconds from the time scale's return to rage", Rounding.Of(Time.time - resumedAt));
        Time.timeScale = 0f;
        while (activeUntil < 0)
            yield return null;
        Probe.Log("real seconds of a rage at time scale 0", Rounding.Of((activeUntil - activeFrom) * 0.02f));
        Time.timeScale = 1f;
        Probe.Log("after the second rage: events A B C, level", Counts() + ", " + relay.RageLevel);
        Probe.Log("cases done in frame", Time.frameCount);
    }

    void LateUpdate()
    {
        foreach (Transform child in labels.transform)
            labelsSeen.Add(child.gameObject.GetInstanceID());
        if (!watching)
            return;
        if (activeFrom < 0)
        {
            if (relay.rageActive)
                Began();
            else
            {
                ++waitFrames;
                fullWhileWaiting = fullWhileWaiting && relay.RageLevel >= relay.maxRage;
            }
            return;
        }
        if (activeUntil >= 0)
            return;
        if (!relay.rageActive)
        {
            Ended();
            return;
        }
        if (Time.frameCount - activeFrom == 125)
            halfWayFraction = relay.RageFraction;
    }

    void Began()
    {
        activeFrom = Time.frameCount;
        realFrom = Time.realtimeSinceStartup;
        Probe.Log("rage began at real time", Rounding.Of(realFrom));
        Probe.Log("rage began in frame", activeFrom);
        WorldLabel label = null;
        int count = 0;
        foreach (Transform child in labels.transform)
        {
            WorldLabel found = child.GetComponent<WorldLabel>();
            if (found != null && found.alpha == WorldLabel.StartAlpha)
            {
                label = found;
                ++count;
            }
        }
        Probe.Log("announcements in the frame rage began", count);
        if (label != null)
        {
            Vector2 expected = labels.ProjectToScreen(giant.transform.position + new Vector3(0f, 7f, 0f));
            Probe.Log("announcement: text, colour, rise speed, font scale",
                      label.text + ", " + label.style.normal.textColor + ", " + label.riseSpeed + ", " + label.fontScale);
            Probe.Log("announcement: the localised text", label.text == Localization.Get(GameConstants.TextKeys.RageAnnouncement));
            Probe.Log("announcement at the giant + (0, 7, 0)", (label.position - expected).magnitude < 0.01f);
        }
        Probe.Log("rage: glowing, the torso shows", flash.glowing + ", " + torso.sharedMaterial.name);
        Probe.Log("rage: the roar plays", relay.rageSound.player.IsPlaying());
        Probe.Log("rage: clip speeds", ClipSpeeds());
    }

    void Ended()
    {
        activeUntil = Time.frameCount;
        Probe.Log("rage ended at real time", Rounding.Of(Time.realtimeSinceStartup));
        Probe.Log("after rage: level, events A B C", relay.RageLevel + ", " + Counts());
        Probe.Log("after rage: glowing, the own material back", flash.glowing + ", " + (torso.sharedMaterial == own));
        Probe.Log("after rage: the roar plays", relay.rageSound.player.IsPlaying());
        Probe.Log("after rage: clip speeds", ClipSpeeds());
    }

    // The named clips' speeds and a clip rage leaves alone.
    string ClipSpeeds()
    {
        List<string> speeds = new List<string>();
        foreach (string clip in relay.rageClipNames)
            speeds.Add(Rounding.Of(giantAnimation[clip].speed));
        return string.Join(" ", speeds.ToArray()) + " / " + GameConstants.Clips.GrabFront + " " +
               Rounding.Of(giantAnimation[GameConstants.Clips.GrabFront].speed);
    }
}
