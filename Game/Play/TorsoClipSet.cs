using System;

// Three clip names of the giant's upper body: turned right, turned left and
// straight ahead. The scene fills them.
[Serializable]
public class TorsoClipSet
{
    public string right;
    public string left;
    public string centre;
}
