// One clip of an animation set: the clip that serves its action in a mode
// (CharacterAnimationSets.AnimationMode.Any serves every mode).
[System.Serializable]
public class ModeClip
{
    public string clipName;
    public CharacterAnimationSets.AnimationMode mode;
}
