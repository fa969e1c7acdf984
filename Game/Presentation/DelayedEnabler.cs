using System.Collections;
using OvanaEngine;

// Turns on its object's debug time keys 3 s into the level, or sooner when a
// skipped sequence calls Enable, so the debug keys wait out the intro.
public class DelayedEnabler : MonoBehaviour
{
    const float DelaySeconds = 3f;

    public Behaviour target;

    IEnumerator Start()
    {
        target = GetComponent<DebugTimeKeys>();
        yield return new WaitForSeconds(DelaySeconds);
        Enable();
    }

    public void Enable()
    {
        target.enabled = true;
    }
}
