using OvanaEngine;

// Shakes the camera rig with preset values when a scene event (an animation
// event, a message sent by name) calls Shake. The camera, found by its tag
// at start, must carry the rig's shake effect: without it the start and
// every shake stop with the engine's null-reference failure.
public class ShakeTrigger : MonoBehaviour
{
    public ShakeEffect shakeEffect;
    public float strength = 0.4f;
    public float duration = 0.1f;
    public int count = 5;

    void Start()
    {
        shakeEffect = GameObject.FindWithTag(GameConstants.Tags.Camera).GetComponent<ShakeEffect>();
    }

    public void Shake()
    {
        shakeEffect.Shake(strength, count, duration);
    }
}
