using OvanaEngine;

// Debug keys for the game clock. Benchmark mode is read by the giant's
// mover, the target selector and the attack input from their start.
public class DebugTimeKeys : MonoBehaviour
{
    public static bool benchmarkMode = false;
}
