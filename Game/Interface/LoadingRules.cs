using System.Collections.Generic;
using OvanaEngine;

// What the two loading screens share: the rule that tells the loading phase
// from the waiting one, the tips' order, the held-back load of the playable
// level and the GUI colour with one alpha replaced.
public static class LoadingRules
{
    // The engine's preload manager reports this once it has read a level
    // whose activation is held back, and stays there until activation is
    // allowed: from here on the screen offers its continue button.
    public const float LevelReadProgress = 0.9f;
    // The level the loading screens add to the menu scene.
    public const int PlayableLevel = 1;

    // Text and bar show while no load exists yet or it has not been read.
    public static bool ShowsLoading(bool isLoading, bool hasLoad, float progress)
    {
        return isLoading && (!hasLoad || progress < LevelReadProgress);
    }

    // A screen without tips draws no tip line.
    public static bool HasTips(List<string> tipKeys)
    {
        return tipKeys != null && tipKeys.Count > 0;
    }

    // The tip after this one, back to the first after the last; count is above 0.
    public static int NextTip(int index, int count)
    {
        return (index + 1) % count;
    }

    // The additive load of the playable level, its activation held back.
    // Null when the engine refuses the load (it has logged why): the screen
    // then stays in its loading phase.
    public static AsyncOperation StartHeldLoad()
    {
        AsyncOperation load = Application.LoadLevelAdditiveAsync(PlayableLevel);
        if (load != null)
            load.allowSceneActivation = false;
        return load;
    }

    public static Color WithAlpha(Color color, float alpha)
    {
        return new Color(color.r, color.g, color.b, alpha);
    }
}
