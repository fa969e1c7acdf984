using OvanaEngine;

// What the sound relays share: the random sound player of their own object,
// looked up when they start. Each relay is a class of its own so that it
// answers a message of its own; playing goes through the virtual Play, so a
// targeted player keeps its gate. A relay on an object without a random
// sound player fails with a null reference when it fires.
public abstract class SoundRelay : MonoBehaviour
{
    protected RandomSoundPlayer soundPlayer;

    protected virtual void Start()
    {
        soundPlayer = GetComponent<RandomSoundPlayer>();
    }

    protected void Fire()
    {
        soundPlayer.Play();
    }
}
