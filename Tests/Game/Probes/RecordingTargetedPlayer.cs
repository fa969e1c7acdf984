using OvanaEngine;

// A targeted sound player that notes each play before playing.
public class RecordingTargetedPlayer : TargetedSoundPlayer
{
    public override void Play()
    {
        HitLog.Note("targeted play on " + name);
        base.Play();
    }
}
