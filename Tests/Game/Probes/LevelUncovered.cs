using OvanaEngine;

// The playable level starts with its skippable intro over black: a probe of
// the game-play view waits until the intro has completed (on a player's skip
// key or at its own end) and the screen has cleared.
public static class LevelUncovered
{
    public static bool Now()
    {
        SkippableSequenceNode intro = (SkippableSequenceNode)Object.FindObjectOfType(typeof(SkippableSequenceNode));
        return intro != null && intro.Completed && ScreenFader.Instance.alpha == 0f;
    }
}
