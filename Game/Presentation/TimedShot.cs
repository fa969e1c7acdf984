using System.Collections;
using OvanaEngine;

// A shot that ends itself: its activation starts a wait of its duration on
// game time, after which it deactivates itself. Activation and deactivation
// are told upward through the shot's object and its parents
// (GameConstants.Messages), to whichever component wants them.
// Reactivating a running shot starts a second wait without ending the
// first, so the shot ends at the earlier deadline and is deactivated again
// at the later one.
public abstract class TimedShot : CameraShot
{
    public const float DefaultDuration = 2f;

    public Transform lookTarget;
    public Vector3 lookPoint;
    // Seconds of game time from activation to the shot's end.
    public float duration = DefaultDuration;
    internal bool finished;

    public override void OnActivated()
    {
        StartCoroutine(GameConstants.Coroutines.TimedShotEnd);
        finished = false;
        SendMessageUpwards(GameConstants.Messages.ShotActivated, this, (int)SendMessageOptions.DontRequireReceiver);
    }

    public override void OnDeactivated()
    {
        finished = true;
        SendMessageUpwards(GameConstants.Messages.ShotDeactivated, this, (int)SendMessageOptions.DontRequireReceiver);
    }

    internal IEnumerator EndAfterDuration()
    {
        yield return new WaitForSeconds(duration);
        Deactivate();
    }

    // Setting a target also puts the look point where the target stands now.
    public Transform LookTarget
    {
        get { return lookTarget; }
        set
        {
            lookTarget = value;
            if (value != null)
                lookPoint = value.position;
        }
    }

    public Vector3 LookPoint
    {
        get { return lookPoint; }
        set { lookPoint = value; }
    }

    public bool Finished { get { return finished; } }

    public Coroutine WaitUntilFinished()
    {
        return StartCoroutine(WaitForFinish());
    }

    IEnumerator WaitForFinish()
    {
        while (!finished)
            yield return null;
    }
}
