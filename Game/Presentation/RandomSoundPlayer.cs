using System.Collections;
using System.Collections.Generic;
using OvanaEngine;

// Plays a random asset of its list through its AudioPlayer: by chance,
// never the same clip twice within 0.05 s across all random players (unless
// rapid repeats are allowed), optionally faded in and started at a random
// point of the clip. Content and relays call Play.
public class RandomSoundPlayer : MonoBehaviour
{
    public AudioPlayer player;
    public List<AudioAsset> assets = new List<AudioAsset>();
    public bool playOnStart = true;
    // Seconds of game time before the play on start.
    public float startDelay = 0f;
    public bool allowRapidRepeats = false;
    // Seconds; clamped to the clip's length at the first play that uses it.
    public float randomStartRange = 0f;
    // 0..1.
    public float chance = 1f;
    // Real seconds of the fade in and out; 0 plays and stops at once.
    public float fadeTime = 0f;

    // The game time each clip name was last started at by any random player; kept for the process.
    static Dictionary<string, float> lastStartTimes;

    // A clip started again within this many seconds is skipped.
    internal const float RepeatInterval = 0.05f;

    IEnumerator Start()
    {
        if (lastStartTimes == null)
            lastStartTimes = new Dictionary<string, float>();
        if (!playOnStart)
            yield break;
        yield return new WaitForSeconds(startDelay);
        Play();
    }

    public virtual void Play()
    {
        if (assets.Count == 0)
            return;
        if (chance < 1f && !(GameRandom.value() <= chance))
            return;
        AudioAsset asset = (AudioAsset)RandomUtil.RandomElement(assets);
        string clipName = asset.clip.name;
        float now = GameClock.gameTime();
        if (lastStartTimes == null)
            lastStartTimes = new Dictionary<string, float>();
        float lastStart;
        if (!allowRapidRepeats && lastStartTimes.TryGetValue(clipName, out lastStart) && now < lastStart + RepeatInterval)
            return;
        lastStartTimes[clipName] = now;
        if (fadeTime == 0f)
            player.Play(asset);
        else
        {
            player.Play(asset, 0f);
            player.Fade(1f, fadeTime);
        }
        if (randomStartRange > 0f)
        {
            // The player's own source holds the clip just started, whatever
            // other sources this object carries.
            AudioSource source = player.Source;
            randomStartRange = Mathf.Clamp(randomStartRange, 0f, source.clip.length);
            source.time = randomStartRange * GameRandom.value();
        }
    }

    public void Stop()
    {
        if (fadeTime == 0f)
            player.Stop();
        else
            player.Fade(0f, fadeTime);
    }
}
