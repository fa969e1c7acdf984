using OvanaEngine;

// A hit receiver whose reactions note themselves, with the unit's counters
// as they stand when the reaction runs.
public class RecordingHitReceiver : HitReceiver
{
    protected override void OnGrab()
    {
        HitLog.Note("grab reaction " + HitLog.Counts(lastHit.unitType));
    }

    protected override void OnStrike()
    {
        HitLog.Note("strike reaction " + HitLog.Counts(lastHit.unitType));
    }
}
