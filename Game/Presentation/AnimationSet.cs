// The clips of one action, searched in authored order.
[System.Serializable]
public class AnimationSet
{
    public string actionName;
    public ModeClip[] clips;

    // The first clip for the mode or for every mode; the fallback when none matches.
    public string GetClip(CharacterAnimationSets.AnimationMode mode, string fallback)
    {
        foreach (ModeClip clip in clips)
            if (clip.mode == CharacterAnimationSets.AnimationMode.Any || clip.mode == mode)
                return clip.clipName;
        return fallback;
    }
}
