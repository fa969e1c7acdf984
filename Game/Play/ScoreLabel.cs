using OvanaEngine;

// What a recorded score shows: a caption key over the text (two lines), or
// the text alone when the caption key is null.
public struct ScoreLabel
{
    public string captionKey;
    public string text;
    public Color colour;
    public float riseSpeed;
    public float fontScale;
    public bool tintCaption;
}
