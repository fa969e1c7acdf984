using System.Collections;
using System.Collections.Generic;
using OvanaEngine;

// The one owner of the music: a looping player per track under its own
// object, which survives level loads. A request fades the other tracks out
// (each player is renamed and forgotten at once, so that asking for its
// track again makes a fresh player, and destroyed when its fade-out ends)
// and fades the requested one in. Fades run on real time.
//
// Sections: the instance; requests; players and fade-outs.
public class MusicManager : MonoBehaviour
{
    readonly Dictionary<AudioAsset, AudioPlayer> players = new Dictionary<AudioAsset, AudioPlayer>();
    // Filled by play and stop requests, emptied when their fades start.
    readonly Dictionary<AudioAsset, float> pendingFadeOuts = new Dictionary<AudioAsset, float>();
    // Set only when the manager makes itself; a manager placed in a scene stays apart.
    static MusicManager instance;

    // ---- The instance ---------------------------------------------------------------------------------
    public static MusicManager Instance
    {
        get
        {
            if (instance == null)
            {
                GameObject holder = new GameObject(GameConstants.Objects.MusicManager);
                instance = holder.AddComponent<MusicManager>();
                Object.DontDestroyOnLoad(holder);
            }
            return instance;
        }
    }

    // ---- Requests ---------------------------------------------------------------------------------------
    // Fades every other track out over the fade time and this one to the volume.
    public static Coroutine PlayMusic(AudioAsset asset, float volume, float fadeTime)
    {
        MusicManager manager = Instance;
        foreach (KeyValuePair<AudioAsset, AudioPlayer> entry in manager.players)
            if (entry.Key != asset)
                manager.pendingFadeOuts[entry.Key] = fadeTime;
        manager.StartPendingFadeOuts();
        return FadeMusic(asset, volume, fadeTime);
    }

    // Fades this track alone; no asset waits the fade time on real time and touches nothing.
    public static Coroutine FadeMusic(AudioAsset asset, float volume, float fadeTime)
    {
        if (asset == null)
            return new Timer(fadeTime, true).Wait();
        return Instance.PlayerFor(asset).Fade(volume, fadeTime);
    }

    // Fades every track out; answers the longest fade-out, none when nothing plays.
    public static Coroutine StopMusic(float fadeTime)
    {
        MusicManager manager = Instance;
        foreach (KeyValuePair<AudioAsset, AudioPlayer> entry in manager.players)
            manager.pendingFadeOuts[entry.Key] = fadeTime;
        return manager.StartPendingFadeOuts();
    }

    // ---- Players and fade-outs ------------------------------------------------------------------------------
    AudioPlayer PlayerFor(AudioAsset asset)
    {
        AudioPlayer player;
        if (players.TryGetValue(asset, out player))
            return player;
        GameObject holder = new GameObject(string.Format(GameConstants.Objects.MusicPlayerFormat, asset.name));
        holder.transform.parent = transform;
        player = holder.AddComponent<AudioPlayer>();
        player.Source.loop = true;
        player.Play(asset, 0f);
        players[asset] = player;
        return player;
    }

    // Starts every pending fade-out in the dictionary's order and answers the
    // longest one's handle (the first of equal ones), none when none was pending.
    Coroutine StartPendingFadeOuts()
    {
        Coroutine longest = null;
        float longestTime = float.NegativeInfinity;
        // Each fade-out's first step runs inside StartCoroutine; it reads the
        // players, never the pending set.
        foreach (KeyValuePair<AudioAsset, float> entry in pendingFadeOuts)
        {
            Coroutine handle = StartCoroutine(FadeOut(entry.Key, entry.Value));
            if (entry.Value > longestTime)
            {
                longest = handle;
                longestTime = entry.Value;
            }
        }
        pendingFadeOuts.Clear();
        return longest;
    }

    IEnumerator FadeOut(AudioAsset asset, float fadeTime)
    {
        Coroutine fade = FadeMusic(asset, 0f, fadeTime);
        AudioPlayer player = players[asset];
        player.gameObject.name += GameConstants.Objects.MusicFadingSuffix;
        players.Remove(asset);
        yield return fade;
        Object.Destroy(player.gameObject);
    }
}
