using System;
using OvanaEngine;

// The player preferences the game reads: key presence and string values.
// Tests replace them, on plain mono where the engine's preferences do not
// exist, and in the player to see a key the application shell always
// writes as missing.
internal static class GamePreferences
{
    internal static Func<string, bool> hasKey = key => PlayerPrefs.HasKey(key);
    // The empty string for a missing key.
    internal static Func<string, string> getString = key => PlayerPrefs.GetString(key);

    internal static void Restore()
    {
        hasKey = key => PlayerPrefs.HasKey(key);
        getString = key => PlayerPrefs.GetString(key);
    }
}
