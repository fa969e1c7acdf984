using OvanaEngine;

// A plain random sound player that notes each play before playing.
public class RecordingSoundPlayer : RandomSoundPlayer
{
    public override void Play()
    {
        HitLog.Note("plain play on " + name);
        base.Play();
    }
}
