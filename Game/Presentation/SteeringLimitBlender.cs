using System.Collections;
using OvanaEngine;

// Blends the giant's steering limit (the mover's maxLateralOffset) to a
// target over a duration of game time when content invokes Apply by name.
// A second Apply does not stop a running blend: both write the limit every
// frame until each ends, both from the start the last Apply took (the
// value reached so far). The mover is found by tag on first use and kept;
// without a giant the call fails with the null reference.
public class SteeringLimitBlender : MonoBehaviour
{
    public float target;
    public float duration = 2f;
    internal float start;
    internal GiantMover mover;

    public void Apply()
    {
        if (mover == null)
            mover = GameObject.FindWithTag(GameConstants.Tags.Player).GetComponent<GiantMover>();
        start = mover.maxLateralOffset;
        StartCoroutine(GameConstants.Coroutines.SteeringBlend);
    }

    internal IEnumerator BlendRoutine()
    {
        Timer timer = new Timer(duration);
        while (timer)
        {
            mover.maxLateralOffset = Mathf.Lerp(start, target, timer.Progress);
            yield return null;
        }
        mover.maxLateralOffset = target;
    }
}
