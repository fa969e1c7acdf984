using System;

// How an element's size follows its parent's: one of seven scale modes
// (ElementLayout.ScaleFactor) and the strength of the following.
[Serializable]
public class ElementScaling
{
    public int mode;
    // 1 scales in proportion, 0 keeps the size; in general a ratio q becomes
    // q raised to log2(1 + strength).
    public float strength = 1f;

    // The screen's density against the 160 dpi of a plain screen; 1 on a
    // screen that reports none.
    public static float DpiScale
    {
        get
        {
            float dpi = GameScreen.dpi();
            return (dpi == 0f ? 160f : dpi) / 160f;
        }
    }
}
