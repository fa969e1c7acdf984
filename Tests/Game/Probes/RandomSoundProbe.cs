using System;
using System.Collections.Generic;
using OvanaEngine;

// Random sound players in the player, read after each frame's coroutines:
// two that start one clip in a frame, with and without rapid repeats, and
// the silent one asked again 0.04 s and 0.06 s later; a chance of 0 at
// scripted draws; the cycling relay's order; a random start range past the
// clip's length, at a scripted draw (the capture shows where playback
// starts) and at the engine's.
public class RandomSoundProbe : MonoBehaviour
{
    int frame;
    int twinsStarted = -1;
    RandomSoundPlayer silentTwin;
    readonly List<string> cyclingOrder = new List<string>();

    static RandomSoundPlayer Player(string name)
    {
        return GameObject.Find(name).GetComponent<RandomSoundPlayer>();
    }

    static bool Playing(string name)
    {
        return Player(name).player.IsPlaying();
    }

    static int CountPlaying(string first, string second)
    {
        return (Playing(first) ? 1 : 0) + (Playing(second) ? 1 : 0);
    }

    static AudioPlayer Voice(int index)
    {
        return GameObject.Find("Cycle Voice " + index).GetComponent<AudioPlayer>();
    }

    void LateUpdate()
    {
        ++frame;
        if (twinsStarted < 0 && (Playing("Twin A") || Playing("Twin B")))
        {
            twinsStarted = frame;
            Probe.Log("twins playing in their start frame", CountPlaying("Twin A", "Twin B"));
            Probe.Log("rapid twins playing in their start frame", CountPlaying("Rapid A", "Rapid B"));
            silentTwin = Playing("Twin A") ? Player("Twin B") : Player("Twin A");
        }
        if (twinsStarted > 0 && (frame == twinsStarted + 2 || frame == twinsStarted + 3))
        {
            silentTwin.Play();
            Probe.Log("the silent twin asked " + (frame - twinsStarted) * 20 + " ms later plays", silentTwin.player.IsPlaying());
        }
        if (frame == 20)
            ChanceCases();
        if (frame >= 30 && frame <= 33)
            CycleOnce();
        if (frame == 34)
            Probe.Log("cycling order", string.Join(" ", cyclingOrder.ToArray()));
        if (frame == 60)
            StopAll();
        if (frame == 61)
            StartRangeAtScriptedDraw();
        if (frame == 150)
            StartRangeAtEngineDraw();
    }

    void ChanceCases()
    {
        RandomSoundPlayer chance = Player("Chance Player");
        Func<float> engine = GameRandom.value;
        GameRandom.value = () => 0.001f;
        chance.Play();
        Probe.Log("chance 0 at a draw of 0.001 plays", chance.player.IsPlaying());
        GameRandom.value = () => 0f;
        chance.Play();
        Probe.Log("chance 0 at a draw of 0 plays", chance.player.IsPlaying());
        GameRandom.value = engine;
    }

    void CycleOnce()
    {
        for (int i = 1; i <= 3; ++i)
            Voice(i).Stop();
        GameObject.Find("Cycler").SendMessage(GameConstants.Messages.NextSound);
        string playing = "";
        for (int i = 1; i <= 3; ++i)
            if (Voice(i).IsPlaying())
                playing += (playing.Length > 0 ? "+" : "") + i;
        cyclingOrder.Add(playing.Length > 0 ? playing : "none");
    }

    void StopAll()
    {
        foreach (string name in new string[] { "Twin A", "Twin B", "Rapid A", "Rapid B", "Chance Player" })
            Player(name).player.Stop();
        for (int i = 1; i <= 3; ++i)
            Voice(i).Stop();
    }

    // A draw of 0.75 over the range clamped to the 2 s clip: playback from 1.5 s.
    void StartRangeAtScriptedDraw()
    {
        RandomSoundPlayer ranged = Player("Start Range Player");
        Probe.Log("start range before", ranged.randomStartRange);
        Func<float> engine = GameRandom.value;
        GameRandom.value = () => 0.75f;
        Probe.Log("start range plays at real time", Time.realtimeSinceStartup);
        ranged.Play();
        GameRandom.value = engine;
        Probe.Log("start range stored", ranged.randomStartRange);
        Probe.Log("sources on the start range player's own object", ranged.gameObject.GetComponents<AudioSource>().Length);
    }

    void StartRangeAtEngineDraw()
    {
        RandomSoundPlayer ranged = Player("Start Range Player");
        Func<float> engine = GameRandom.value;
        float drawn = -1f;
        GameRandom.value = () => drawn = engine();
        ranged.Play();
        GameRandom.value = engine;
        float start = drawn * ranged.randomStartRange;
        Probe.Log("start range at the engine's draw", ranged.randomStartRange);
        Probe.Log("source time in [0, 2]", start >= 0f && start <= 2f);
        ranged.player.Stop();
    }
}
