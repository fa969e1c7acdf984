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
    // has spawned already. Without a spawner the look-up fails with the
    // null reference.
    void Awake()
    {
        PrefabSpawner spawner = GameObject.FindWithTag(GameConstants.Tags.Spawner).GetComponent<PrefabSpawner>();
        if (spawner.Instance == null)
            spawner.Spawned += TakeSpawned;
        else
            TakeSpawned(spawner.Instance);
    }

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
