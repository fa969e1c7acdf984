using System;

// The names of the three grab clips: at a target on the right, on the left, and ahead.
[Serializable]
public class GrabClipSet
{
    public string right;
    public string left;
    public string front;
}
