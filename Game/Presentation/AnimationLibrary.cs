using System;
using System.Collections.Generic;
using OvanaEngine;

// The per-clip settings of a character's Animation: one AnimationEntry per
// clip, applied when the character starts, looked up by clip name by the
// character's animation code.
public class AnimationLibrary : MonoBehaviour
{
    // Authored; rebuilt by Refresh.
    public List<AnimationEntry> entries = new List<AnimationEntry>();
    // The character's transforms: the base set of exclusive mixing lists.
    public List<Transform> transforms = new List<Transform>();
    Animation animationComponent;
    // By clip name; built on first use and kept until discarded.
    Dictionary<string, AnimationEntry> lookup;

    void Start()
    {
        foreach (AnimationEntry entry in entries)
        {
            entry.library = this;
            entry.Apply();
        }
    }

    public Animation Animation
    {
        get
        {
            if (animationComponent == null)
                animationComponent = GetComponent<Animation>();
            return animationComponent;
        }
    }

    // The entries, rebuilt first when they do not match the animation's clips.
    public List<AnimationEntry> Entries
    {
        get
        {
            if (entries == null || entries.Count != Animation.GetClipCount())
                Refresh();
            return entries;
        }
    }

    // None until entries exist; the first entry of a name wins.
    public Dictionary<string, AnimationEntry> Lookup
    {
        get
        {
            if (lookup == null && entries != null && entries.Count > 0)
            {
                lookup = new Dictionary<string, AnimationEntry>(entries.Count);
                foreach (AnimationEntry entry in entries)
                    if (!lookup.ContainsKey(entry.clipName))
                        lookup.Add(entry.clipName, entry);
            }
            return lookup;
        }
    }

    public bool Contains(string clipName)
    {
        Dictionary<string, AnimationEntry> byName = Lookup;
        return byName != null && byName.ContainsKey(clipName);
    }

    // Null before any entry exists; a name the entries lack raises an error naming the clip and this object.
    public AnimationEntry GetEntry(string clipName)
    {
        Dictionary<string, AnimationEntry> byName = Lookup;
        if (byName == null)
            return null;
        try
        {
            return byName[clipName];
        }
        catch (KeyNotFoundException missing)
        {
            throw new Exception(GameConstants.Logs.MissingEntry + clipName + GameConstants.Logs.MissingEntryObject +
                                gameObject.name + GameConstants.Logs.MissingEntryReason + missing.Message);
        }
    }

    // The default fade length: length factor × the clip's length ÷ base speed
    // (the speed scale is not part of it). A base speed of 0 divides by 1.
    public float GetScaledLength(string clipName)
    {
        AnimationEntry entry = GetEntry(clipName);
        float speed = entry.speed == 0f ? 1f : entry.speed;
        return entry.lengthFactor * Animation[clipName].length / speed;
    }

    public float GetSpeed(string clipName)
    {
        return GetEntry(clipName).speed;
    }

    public void SetSpeedScale(float scale)
    {
        foreach (AnimationEntry entry in Entries)
            entry.SetSpeedScale(scale);
    }

    public void SetSpeedScale(float scale, string clipName)
    {
        foreach (AnimationEntry entry in Entries)
            if (entry.clipName == clipName)
                entry.SetSpeedScale(scale);
    }

    // One entry per clip, in clip-name order, authored settings kept. The
    // lookup goes with the old list: kept, it would miss clips added since.
    public void Refresh()
    {
        entries = AnimationEntry.MergeEntries(this, entries);
        entries.Sort((a, b) => string.Compare(a.clipName, b.clipName));
        lookup = null;
    }

    // Copies of the other library's entries for the clips this one has, in
    // the other's order. The lookup is rebuilt from this library's entries
    // to answer which clips it has, and discarded again once the copies
    // replace them: kept, it would answer the replaced entries.
    public void CopyFrom(AnimationLibrary other)
    {
        lookup = null;
        List<AnimationEntry> copies = new List<AnimationEntry>();
        foreach (AnimationEntry entry in other.Entries)
            if (Contains(entry.clipName))
                copies.Add(new AnimationEntry(entry, this));
        entries = copies;
        lookup = null;
    }
}
