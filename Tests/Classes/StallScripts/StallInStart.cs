using OvanaEngine;

// A behaviour for the player's stall watchdog test: its Start never returns.
public class StallInStart : MonoBehaviour
{
    public long spins;

    void Start()
    {
        while (spins >= 0)
            spins = (spins + 1) & 0x3fffffff;
    }
}
