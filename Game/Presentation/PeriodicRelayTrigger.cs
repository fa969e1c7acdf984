using System.Collections;
using OvanaEngine;

// Fires the periodic sound relay of the object the giant's spawner made, at
// random intervals, for as long as that relay exists.
public class PeriodicRelayTrigger : MonoBehaviour
{
    public PeriodicSoundRelay relay;
    // Seconds of game time between two firings, drawn in [minimumInterval, maximumInterval].
    public float minimumInterval;
    public float maximumInterval;

    // The spawner's object carries the spawner tag; its spawned object
    // reaches TakeSpawned through the spawner's event, or at once when it
    // has spawned already. That look-up joins when the spawner does.

    // The relay of a spawned object.
    public void TakeSpawned(GameObject spawned)
    {
        relay = spawned.GetComponent<PeriodicSoundRelay>();
    }

    IEnumerator Start()
    {
        while (relay == null)
            yield return null;
        while (relay != null)
        {
            relay.SendMessage(GameConstants.Messages.PeriodicSound);
            yield return new WaitForSeconds(minimumInterval + (maximumInterval - minimumInterval) * GameRandom.value());
        }
    }
}
