using System.Collections.Generic;
using OvanaEngine;

// The sound relays and triggers in the player, read after each frame's
// coroutines: each relay's message plays its object's random sound player;
// the chance relay at scripted coin tosses; the pairs and the asset trigger
// play their assets; the periodic trigger fires every half second; the
// targeted player stays silent with no armed giant.
public class SoundRelayProbe : MonoBehaviour
{
    int frame;
    readonly List<int> periodicStarts = new List<int>();
    bool periodicWasPlaying;

    static AudioPlayer Voice(string host)
    {
        return GameObject.Find(host).GetComponent<AudioPlayer>();
    }

    // Whether the message (or call) made the host's voice play.
    static bool Plays(string host, System.Action fire)
    {
        AudioPlayer voice = Voice(host);
        voice.Stop();
        fire();
        return voice.IsPlaying();
    }

    static bool PlaysOnMessage(string host, string message)
    {
        return Plays(host, () => GameObject.Find(host).SendMessage(message));
    }

    static string ClipPlayed(string host, System.Action fire)
    {
        AudioPlayer voice = Voice(host);
        voice.Stop();
        fire();
        return voice.IsPlaying() ? voice.Source.clip.name : "nothing";
    }

    void LateUpdate()
    {
        ++frame;
        AudioPlayer periodic = Voice("PeriodicSoundRelay Host");
        bool playing = periodic.IsPlaying();
        if (playing && !periodicWasPlaying)
            periodicStarts.Add(frame);
        periodicWasPlaying = playing;
        if (frame == 110)
        {
            List<string> gaps = new List<string>();
            for (int i = 1; i < periodicStarts.Count; ++i)
                gaps.Add((periodicStarts[i] - periodicStarts[i - 1]).ToString());
            Probe.Log("periodic starts", periodicStarts.Count);
            Probe.Log("periodic gaps (frames)", string.Join(" ", gaps.ToArray()));
        }
        if (frame != 120)
            return;
        Probe.Log("SoundRelayA plays", PlaysOnMessage("SoundRelayA Host", GameConstants.Messages.SoundA));
        Probe.Log("SoundRelayB plays", PlaysOnMessage("SoundRelayB Host", GameConstants.Messages.SoundB));
        Probe.Log("SoundRelayC plays", PlaysOnMessage("SoundRelayC Host", GameConstants.Messages.SoundC));
        Probe.Log("ReactionRelay.Trigger plays", Plays("ReactionRelay Host",
            () => GameObject.Find("ReactionRelay Host").GetComponent<ReactionRelay>().Trigger()));
        System.Func<int, int, int> engine = GameRandom.range;
        GameRandom.range = (min, max) => min;
        Probe.Log("ChanceSoundRelay at a toss of 0 plays", PlaysOnMessage("ChanceSoundRelay Host", GameConstants.Messages.ChanceSound));
        GameRandom.range = (min, max) => max - 1;
        Probe.Log("ChanceSoundRelay at a toss of 1 plays", PlaysOnMessage("ChanceSoundRelay Host", GameConstants.Messages.ChanceSound));
        GameRandom.range = engine;
        SoundPair pair = GameObject.Find("SoundPair Host").GetComponent<SoundPair>();
        Probe.Log("SoundPair.PlayFirst", ClipPlayed("SoundPair Host", pair.PlayFirst));
        Probe.Log("SoundPair.PlaySecond", ClipPlayed("SoundPair Host", pair.PlaySecond));
        GameObject dual = GameObject.Find("DualSoundTrigger Host");
        Probe.Log("DualSoundTrigger first", ClipPlayed("DualSoundTrigger Host", () => dual.SendMessage(GameConstants.Messages.FirstSound)));
        Probe.Log("DualSoundTrigger second", ClipPlayed("DualSoundTrigger Host", () => dual.SendMessage(GameConstants.Messages.SecondSound)));
        Probe.Log("AssetSoundTrigger", ClipPlayed("AssetSoundTrigger Host",
            () => GameObject.Find("AssetSoundTrigger Host").SendMessage(GameConstants.Messages.AssetSound)));
        Probe.Log("TargetedSoundPlayer without an armed giant plays", Plays("Targeted Host",
            () => GameObject.Find("Targeted Host").GetComponent<TargetedSoundPlayer>().Play()));
    }
}
