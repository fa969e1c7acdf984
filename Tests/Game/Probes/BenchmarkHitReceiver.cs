using OvanaEngine;

// A hit receiver whose reactions do nothing: the benchmark's unit, whose
// hits cost only the road (the receiver's checks, the event, the score
// listener and keeper, the counters).
public class BenchmarkHitReceiver : HitReceiver
{
    protected override void OnGrab()
    {
    }

    protected override void OnStrike()
    {
    }
}
