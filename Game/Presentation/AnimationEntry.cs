using System;
using System.Collections.Generic;
using OvanaEngine;

// The authored settings of one clip of a character: base speed and a
// run-time speed scale, layer, the length factor of its default fades, the
// transforms that restrict it, and triggers that become events on the clip.
// Clips are shared between characters, so a process-wide registry makes
// sure that each distinct event reaches a clip once.
//
// Sections: triggers; fields and construction; settings; applying; the
// event registry; merging entries.
[Serializable]
public class AnimationEntry
{
    // ---- Triggers -------------------------------------------------------------------------------------
    // A message the clip sends at a normalised time (0 to 1).
    [Serializable]
    public class EventTrigger
    {
        public string functionName = "";
        public string stringParameter = "";
        public float time;
        // 1: no receiver is required.
        public int messageOptions = (int)SendMessageOptions.DontRequireReceiver;

        public EventTrigger()
        {
        }

        public EventTrigger(EventTrigger other)
        {
            functionName = other.functionName;
            stringParameter = other.stringParameter;
            time = other.time;
            messageOptions = other.messageOptions;
        }
    }

    // ---- Fields and construction ------------------------------------------------------------------------
    // Set by the library, not authored.
    [NonSerialized]
    public AnimationLibrary library;
    public string clipName;
    // Sorted by time whenever a trigger is added.
    public List<EventTrigger> triggers = new List<EventTrigger>();
    public List<MixingTransform> mixingTransforms = new List<MixingTransform>();
    // True: the listed transforms restrict the clip; false: all of the library's transforms but those.
    public bool mixingIsInclusive = true;
    public float speed;
    public float speedScale = 1f;
    public int layer;
    // The share of the clip's played length that its default fades take.
    public float lengthFactor = 0.2f;

    public AnimationEntry()
    {
    }

    // An entry for the clip's state, with the state's speed and layer.
    public AnimationEntry(AnimationLibrary library, string clipName)
    {
        this.library = library;
        this.clipName = clipName;
        AnimationState state = State;
        speed = state.speed;
        layer = state.layer;
    }

    // The other's settings and copies of its triggers and mixing transforms, resolved on this library.
    public AnimationEntry(AnimationEntry other, AnimationLibrary library)
    {
        this.library = library;
        clipName = other.clipName;
        lengthFactor = other.lengthFactor;
        layer = other.layer;
        speed = other.speed;
        speedScale = other.speedScale;
        mixingIsInclusive = other.mixingIsInclusive;
        foreach (EventTrigger trigger in other.triggers)
            triggers.Add(new EventTrigger(trigger));
        foreach (MixingTransform mixing in other.mixingTransforms)
            mixingTransforms.Add(new MixingTransform(mixing, library));
    }

    AnimationState State
    {
        get { return library.Animation[clipName]; }
    }

    // ---- Settings -----------------------------------------------------------------------------------------
    // The base speed; the state plays at base speed × speed scale.
    public float Speed
    {
        get { return speed; }
        set
        {
            speed = value;
            State.speed = value * speedScale;
        }
    }

    public void SetSpeedScale(float scale)
    {
        speedScale = scale;
        State.speed = speed * scale;
    }

    public int Layer
    {
        get { return layer; }
        set
        {
            layer = value;
            State.layer = value;
        }
    }

    public float LengthFactor
    {
        get { return lengthFactor; }
        set { lengthFactor = value; }
    }

    public void CopyTriggersFrom(AnimationEntry other)
    {
        triggers = new List<EventTrigger>(other.triggers.Count);
        foreach (EventTrigger trigger in other.triggers)
            triggers.Add(new EventTrigger(trigger));
    }

    public void AddTrigger()
    {
        triggers.Add(new EventTrigger());
        triggers.Sort((a, b) => a.time.CompareTo(b.time));
    }

    public void AddMixingTransform()
    {
        mixingTransforms.Add(new MixingTransform());
    }

    // ---- Applying ------------------------------------------------------------------------------------------
    // Base speed (without the scale), layer, mixing transforms and the triggers' events onto the state.
    public void Apply()
    {
        AnimationState state = State;
        state.speed = speed;
        state.layer = layer;
        if (mixingTransforms.Count > 0)
        {
            if (mixingIsInclusive)
                ApplyInclusiveMixing(state);
            else
                ApplyExclusiveMixing(state);
        }
        AnimationClip clip = state.clip;
        foreach (EventTrigger trigger in triggers)
        {
            if (!RegisterClipEvent(new EventKey(trigger.functionName, trigger.stringParameter, trigger.time), clip))
                continue;
            AnimationEvent clipEvent = new AnimationEvent();
            clipEvent.functionName = trigger.functionName;
            clipEvent.time = trigger.time * state.length;
            clipEvent.messageOptions = (SendMessageOptions)trigger.messageOptions;
            if (!string.IsNullOrEmpty(trigger.stringParameter))
                clipEvent.stringParameter = trigger.stringParameter;
            clip.AddEvent(clipEvent);
        }
    }

    void ApplyInclusiveMixing(AnimationState state)
    {
        foreach (MixingTransform item in mixingTransforms)
            if (item.transform != null)
                state.AddMixingTransform(item.transform, item.recursive);
    }

    // Every transform of the library's list that no item names (or, for a
    // recursive item, lies below) restricts the clip, alone. An item without
    // a transform is skipped with one warning for the whole list, however
    // many transforms it is checked against; a missing transform of the
    // library's list is skipped with one warning too, not added.
    void ApplyExclusiveMixing(AnimationState state)
    {
        bool[] warned = new bool[mixingTransforms.Count];
        foreach (Transform candidate in library.transforms)
        {
            if (candidate == null)
            {
                WarnAboutMixing();
                continue;
            }
            bool add = true;
            for (int i = 0; i < mixingTransforms.Count; ++i)
            {
                MixingTransform item = mixingTransforms[i];
                if (item == null || item.transform == null)
                {
                    if (!warned[i])
                        WarnAboutMixing();
                    warned[i] = true;
                    continue;
                }
                add = add && candidate != item.transform && !(item.recursive && candidate.IsChildOf(item.transform));
            }
            if (add)
                state.AddMixingTransform(candidate, false);
        }
    }

    void WarnAboutMixing()
    {
        Debug.LogWarning(string.Format(GameConstants.Logs.UnsetMixingTransform, clipName), library.gameObject);
    }

    // ---- The event registry --------------------------------------------------------------------------------
    // One event: its message, parameter and time, each apart, so that
    // ("ab", "c") and ("a", "bc") at one time are two events.
    internal struct EventKey : IEquatable<EventKey>
    {
        readonly string functionName;
        readonly string stringParameter;
        readonly float time;

        internal EventKey(string functionName, string stringParameter, float time)
        {
            this.functionName = functionName ?? "";
            this.stringParameter = stringParameter ?? "";
            this.time = time;
        }

        public bool Equals(EventKey other)
        {
            return functionName == other.functionName && stringParameter == other.stringParameter &&
                   time.Equals(other.time);
        }

        public override bool Equals(object other)
        {
            return other is EventKey && Equals((EventKey)other);
        }

        public override int GetHashCode()
        {
            return (functionName.GetHashCode() * 31 + stringParameter.GetHashCode()) * 31 + time.GetHashCode();
        }
    }

    // The clips that already hold each event; made once, never cleared.
    static readonly Dictionary<EventKey, List<AnimationClip>> clipEvents = new Dictionary<EventKey, List<AnimationClip>>();

    // True when the clip was new for the event, which it now holds.
    internal static bool RegisterClipEvent(EventKey key, AnimationClip clip)
    {
        List<AnimationClip> clips;
        if (!clipEvents.TryGetValue(key, out clips))
        {
            clips = new List<AnimationClip>();
            clipEvents.Add(key, clips);
        }
        if (clips.Contains(clip))
            return false;
        clips.Add(clip);
        return true;
    }

    // ---- Merging entries ------------------------------------------------------------------------------------
    public static List<AnimationEntry> CreateEntries(AnimationLibrary library)
    {
        return MergeEntries(library, new List<AnimationEntry>());
    }

    // One entry per state of the library's animation, in the component's
    // order: the last existing entry of the state's name (each of them given
    // the library and resolved on it), or a new one.
    public static List<AnimationEntry> MergeEntries(AnimationLibrary library, List<AnimationEntry> existing)
    {
        List<AnimationEntry> merged = new List<AnimationEntry>();
        if (existing == null)
            return merged;
        foreach (AnimationState state in library.Animation)
        {
            string name = state.name;
            AnimationEntry match = null;
            foreach (AnimationEntry entry in existing)
            {
                if (entry.clipName != name)
                    continue;
                entry.library = library;
                foreach (MixingTransform mixing in entry.mixingTransforms)
                    mixing.Resolve(library);
                match = entry;
            }
            merged.Add(match ?? new AnimationEntry(library, name));
        }
        return merged;
    }
}
