using System;

// One hint of the hint queue: a main line, an optional second line and how
// long the two stay fully shown (seconds of game time).
[Serializable]
public class Hint
{
    public string textKey;
    // Null for a one-line hint.
    public string subtextKey;
    public float duration;

    public Hint()
    {
    }

    public Hint(string textKey, string subtextKey, float duration)
    {
        this.textKey = textKey;
        this.subtextKey = subtextKey;
        this.duration = duration;
    }
}
