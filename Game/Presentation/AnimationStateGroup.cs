using System.Collections.Generic;

// The animation state names that AnimationStateOverlay shows in one colour.
[System.Serializable]
public class AnimationStateGroup
{
    public List<string> names = new List<string>();
}
