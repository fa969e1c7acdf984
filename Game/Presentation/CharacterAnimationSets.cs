using System;
using System.Collections;
using System.Collections.Generic;
using OvanaEngine;

// Plays a character's actions by name: the current mode picks, through the
// action's set, the clip that serves it, and the playback operations of the
// Animation go to that clip, with the clip's scaled length from the
// AnimationLibrary as the default fade.
public class CharacterAnimationSets : MonoBehaviour
{
    // A character's modes; Any in a ModeClip matches every mode.
    public enum AnimationMode
    {
        Normal = 0,
        Armed = 1,
        Carrying = 2,
        Any = 99,
    }

    public AnimationSet[] sets = new AnimationSet[0];
    // Unknown actions and unmatched modes are errors instead of passing through as clip names.
    public bool strict;
    public AnimationMode mode;

    Animation animationComponent;
    AnimationLibrary library;
    readonly Dictionary<string, AnimationSet> setsByName = new Dictionary<string, AnimationSet>();
    readonly Dictionary<object, AnimationMode> lastSeenModes = new Dictionary<object, AnimationMode>();

    // At awake, so that neighbours resolving actions in their own start find the sets.
    void Awake()
    {
        foreach (AnimationSet set in sets)
            if (!setsByName.ContainsKey(set.actionName))
                setsByName.Add(set.actionName, set);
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

    public AnimationLibrary Library
    {
        get
        {
            if (library == null)
                library = GetComponent<AnimationLibrary>();
            return library;
        }
    }

    // The two overridable operations; the enumerator comes first.
    public virtual IEnumerator GetEnumerator()
    {
        return Animation.GetEnumerator();
    }

    public virtual AnimationState this[string action]
    {
        get { return Animation[ResolveClip(action)]; }
    }

    public string ResolveClip(string action)
    {
        AnimationSet set;
        if (!setsByName.TryGetValue(action, out set))
        {
            if (strict)
                throw new Exception("No animation set for the action \"" + action + "\".");
            return action;
        }
        string clip = set.GetClip(mode, strict ? null : action);
        if (clip != null)
            return clip;
        if (strict)
            throw new Exception("No clip for the mode " + mode + " in the set of the action \"" + action + "\".");
        return action;
    }

    // True once for each mode change a caller polling with its own key has not seen yet.
    public bool ModeChangedSince(object key)
    {
        AnimationMode seen;
        if (!lastSeenModes.TryGetValue(key, out seen))
            seen = AnimationMode.Normal;
        bool changed = seen != mode;
        lastSeenModes[key] = mode;
        return changed;
    }

    public bool IsPlaying(string action) { return Animation.IsPlaying(ResolveClip(action)); }

    public void Stop(string action) { Animation.Stop(ResolveClip(action)); }

    public void CrossFade(string action)
    {
        string clip = ResolveClip(action);
        Animation.CrossFade(clip, Library.GetScaledLength(clip));
    }

    public void CrossFade(string action, float fadeLength)
    {
        Animation.CrossFade(ResolveClip(action), fadeLength);
    }

    public void Blend(string action, float targetWeight)
    {
        string clip = ResolveClip(action);
        Animation.Blend(clip, targetWeight, Library.GetScaledLength(clip));
    }

    public void Blend(string action, float targetWeight, float fadeLength)
    {
        Animation.Blend(ResolveClip(action), targetWeight, fadeLength);
    }

    public void SyncLayer(int layer) { Animation.SyncLayer(layer); }

    public void Sample() { Animation.Sample(); }
}
