using OvanaEngine;

// Plays the random sound players of its object in turn, one a message,
// back to the first after the last.
public class CyclingSoundRelay : MonoBehaviour
{
    RandomSoundPlayer[] soundPlayers;
    int index;

    void Start()
    {
        soundPlayers = gameObject.GetComponents<RandomSoundPlayer>();
    }

    public void PlayNextSound()
    {
        soundPlayers[index].Play();
        index = index + 1 < soundPlayers.Length ? index + 1 : 0;
    }
}
