using OvanaEngine;

// The audio player in the player: an asset's defaults, made here and as
// the builder stored them; rolloff modes after a linear asset; an undelayed
// and a 0.5 s delayed play in one frame, whose onsets the capture shows;
// and a one-shot player at a point, gone the frame after its clip ends.
public class AudioPlayerProbe : MonoBehaviour
{
    public AudioAsset defaults;
    public AudioAsset burst;
    public AudioAsset stereo;
    public AudioAsset shortTone;
    public AudioPlayer referencePlayer;
    public AudioPlayer delayedPlayer;
    int frame;
    AudioPlayer oneShot;
    GameObject oneShotObject;
    int oneShotEnded = -1;
    bool oneShotGone;

    static string Settings(AudioAsset asset)
    {
        return string.Join(" ", new string[] {
            Probe.Format(asset.volume), Probe.Format(asset.pitch), Probe.Format(asset.minDistance),
            Probe.Format(asset.maxDistance), Probe.Format(asset.dopplerLevel), Probe.Format(asset.spread),
            Probe.Format(asset.rolloffMode) });
    }

    // The rolloff mode of a source set to the mode, after a silent play of the (linear) burst.
    int RolloffAfterPlay(AudioRolloffMode mode)
    {
        GameObject holder = new GameObject("Rolloff " + mode);
        AudioSource source = holder.AddComponent<AudioSource>();
        source.rolloffMode = mode;
        AudioPlayer player = holder.AddComponent<AudioPlayer>();
        player.Play(burst, 0f);
        int after = (int)source.rolloffMode;
        player.Stop();
        Object.Destroy(holder);
        return after;
    }

    void Start()
    {
        Probe.Log("new AudioAsset defaults", Settings(new AudioAsset()));
        Probe.Log("stored AudioAsset defaults", Settings(defaults));
        Probe.Log("the burst's rolloff", burst.rolloffMode);
        Probe.Log("rolloff of a custom source after a linear asset", RolloffAfterPlay(AudioRolloffMode.Custom));
        Probe.Log("rolloff of a logarithmic source after a linear asset", RolloffAfterPlay(AudioRolloffMode.Logarithmic));
    }

    void Update()
    {
        ++frame;
        if (frame == 10)
        {
            Probe.Log("plays at real time", Time.realtimeSinceStartup);
            referencePlayer.Play(burst);
            delayedPlayer.Play(stereo, 1f, 1f, 0.5f);
            Probe.Log("stereo channels", stereo.clip.channels);
            Probe.Log("delay in samples", AudioPlayer.DelaySamples(stereo.clip.channels, 0.5f));
        }
        if (frame == 60)
        {
            oneShot = AudioPlayer.PlayAtPoint(shortTone, new Vector3(1f, 2f, 3f));
            oneShotObject = oneShot.gameObject;
            Probe.Log("one-shot object", oneShotObject.name);
            Probe.Log("one-shot at", oneShotObject.transform.position);
            Probe.Log("one-shot playing", oneShot.IsPlaying());
        }
        if (frame <= 60)
            return;
        if (oneShotObject != null)
        {
            if (oneShotEnded < 0 && !oneShot.IsPlaying())
            {
                oneShotEnded = frame;
                Probe.Log("one-shot played frames", frame - 60);
            }
        }
        else if (!oneShotGone)
        {
            oneShotGone = true;
            Probe.Log("one-shot gone frames after its clip ended", oneShotEnded < 0 ? -1 : frame - oneShotEnded);
        }
    }
}
