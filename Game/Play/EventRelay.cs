using System.Collections;
using System.Collections.Generic;
using OvanaEngine;

// The giant's rage meter, on the giant's object (Tags.Player). Every unit
// the giant grabs and finishes adds its type's rage value; a gain that
// fills the meter starts rage mode a second of game time later, for a span
// of real time during which the meter drains to 0, some of the giant's
// clips run faster, a roar loops, its material glows and the score keeper
// multiplies scores. Three events without arguments let the interface
// follow the meter.
//
// One rage at a time: a gain while a rage waits or runs only adds to the
// meter and raises EventA, so it never starts a second rage routine nor
// raises a second EventB (the routine is refused while one is pending or
// active).
//
// Sections: events; fields; properties; start; gains; rage mode.
public class EventRelay : MonoBehaviour
{
    // ---- Events -------------------------------------------------------------------------------------
    public delegate void RageEventHandler();

    // Each event starts with a do-nothing handler made once for the
    // process and shared by every relay: it is private, so no listener can
    // take it out, and a raise never meets an empty list.
    static readonly RageEventHandler ignoreGain = IgnoreGain;
    static readonly RageEventHandler ignoreFill = IgnoreFill;
    static readonly RageEventHandler ignoreEnd = IgnoreEnd;

    static void IgnoreGain() {}
    static void IgnoreFill() {}
    static void IgnoreEnd() {}

    // ---- Fields -------------------------------------------------------------------------------------
    public MaterialFlash flash;
    // The clips sped up during rage.
    public List<string> rageClipNames = new List<string>();
    // Played when rage starts, stopped when it ends.
    public RandomSoundPlayer rageSound;
    // Found at start.
    public WorldLabelSpawner labelSpawner;
    public AnimationLibrary animationLibrary;
    // The library's entries named in rageClipNames, built at start.
    public List<AnimationEntry> rageEntries;
    // Found on first use.
    public ScoringInfo scoringInfo;
    public Transform cachedTransform;
    // Raised after a gain that leaves the meter below its maximum, or while a rage waits or runs.
    public event RageEventHandler EventA = ignoreGain;
    // Raised when a gain fills the meter: rage mode is starting.
    public event RageEventHandler EventB = ignoreFill;
    // Raised when rage mode has ended.
    public event RageEventHandler EventC = ignoreEnd;
    public float maxRage = 100f;
    // Seconds of unscaled real time.
    public float rageDuration = 5f;
    public float rageLevel;
    public bool rageActive;
    // From the start of a rage routine to its end (or its failure).
    bool ragePending;

    // The wait before rage mode, on the scaled clock.
    public const float RageDelay = 1f;
    // What rage mode does to the named clips' speed, and how high above the giant it is announced.
    public const float RageSpeedScale = 1.3f;
    public static readonly Vector3 AnnouncementOffset = new Vector3(0f, 7f, 0f);
    public const float AnnouncementRiseSpeed = -100f;
    public const float AnnouncementFontScale = 1f;
    public static readonly Color AnnouncementColor = new Color(1f, 0f, 0f, 1f);

    // ---- Properties ---------------------------------------------------------------------------------
    // Written without events.
    public float RageLevel
    {
        get { return rageLevel; }
        set { rageLevel = value; }
    }

    public bool RageActive
    {
        get { return rageActive; }
        set { rageActive = value; }
    }

    // Not clamped: a gain during rage can lift it past 1 until the next frame.
    public float RageFraction
    {
        get { return rageLevel / maxRage; }
    }

    public ScoringInfo ScoringInfo
    {
        get
        {
            if (scoringInfo == null)
                scoringInfo = GameObject.FindWithTag(GameConstants.Tags.Scoring).GetComponent<ScoringInfo>();
            return scoringInfo;
        }
    }

    public Transform CachedTransform
    {
        get
        {
            if (cachedTransform == null)
                cachedTransform = transform;
            return cachedTransform;
        }
    }

    // True from the rage routine's start until it has ended or failed.
    public bool RagePending
    {
        get { return ragePending; }
    }

    // ---- Start --------------------------------------------------------------------------------------
    void Start()
    {
        rageActive = false;
        labelSpawner = GameObject.Find(GameConstants.Objects.LabelSpawner).GetComponent<WorldLabelSpawner>();
        rageEntries = new List<AnimationEntry>();
        animationLibrary = GetComponent<AnimationLibrary>();
        foreach (AnimationEntry entry in animationLibrary.entries)
            if (rageClipNames.Contains(entry.clipName))
                rageEntries.Add(entry);
    }

    // ---- Gains --------------------------------------------------------------------------------------
    // A unit type without an entry fails the lookup (the dictionary's
    // missing-key error) before anything changes.
    public void AddRage(UnitDescriptor.UnitType unitType)
    {
        float gain = ScoringInfo.scoreTable[unitType].rageValue;
        flash.FlashGain();
        rageLevel += gain;
        // A level that is not a number compares false: no rage.
        if (rageLevel >= maxRage && !ragePending)
        {
            StartRage();
            EventB();
        }
        else
        {
            EventA();
        }
    }

    // Refused while a rage waits or runs.
    public void StartRage()
    {
        if (ragePending)
            return;
        StartCoroutine(GameConstants.Coroutines.Rage);
    }

    // ---- Rage mode ----------------------------------------------------------------------------------
    // A failure on the way (a missing label spawner, flash or sound) ends
    // the routine with the engine's error; the meter stays as it was and
    // the next full gain starts a rage again.
    public IEnumerator RageRoutine()
    {
        ragePending = true;
        try
        {
            yield return new WaitForSeconds(RageDelay);
            Timer timer = new Timer(rageDuration, true);
            labelSpawner.SpawnSimple(Localization.Get(GameConstants.TextKeys.RageAnnouncement),
                                     CachedTransform.position + AnnouncementOffset, AnnouncementColor,
                                     AnnouncementRiseSpeed, AnnouncementFontScale);
            rageActive = true;
            flash.StartGlow();
            rageSound.Play();
            SetRageSpeedScale(RageSpeedScale);
            while (timer)
            {
                rageLevel = maxRage * (1f - timer.Progress);
                yield return null;
            }
            rageLevel = 0f;
            rageActive = false;
            flash.StopGlow();
            rageSound.Stop();
            SetRageSpeedScale(1f);
        }
        finally
        {
            ragePending = false;
        }
        EventC();
    }

    void SetRageSpeedScale(float scale)
    {
        for (int i = 0; i < rageEntries.Count; ++i)
            rageEntries[i].SetSpeedScale(scale);
    }
}
