using OvanaEngine;

// Debug keys: 9 toggles fast time (the game clock at 10 times its pace), 8
// turns the linked behaviour (the frame-rate counter) on or off, and 7
// toggles benchmark mode, which turns the linked behaviour on. Benchmark
// mode is process-wide and survives level loads: the giant's mover, the
// target selector and the attack input read it, and each new set of keys
// turns its linked behaviour on when it starts in benchmark mode.
public class DebugTimeKeys : MonoBehaviour
{
    const KeyCode FastTimeKey = KeyCode.Alpha9;
    const KeyCode LinkedKey = KeyCode.Alpha8;
    const KeyCode BenchmarkKey = KeyCode.Alpha7;
    const float FastTimeScale = 10f;

    public static bool benchmarkMode = false;

    public Behaviour linkedBehaviour;
    public bool fastTime;
    public bool linkedEnabled;

    public bool FastTime
    {
        get { return fastTime; }
        set
        {
            fastTime = value;
            Time.timeScale = value ? FastTimeScale : 1f;
        }
    }

    public bool LinkedEnabled
    {
        get { return linkedEnabled; }
        set
        {
            linkedEnabled = value;
            linkedBehaviour.enabled = value;
        }
    }

    void Start()
    {
        if (benchmarkMode)
            LinkedEnabled = true;
    }

    void Update()
    {
        if (Input.GetKeyDown(FastTimeKey))
            FastTime = !fastTime;
        if (Input.GetKeyDown(LinkedKey))
            LinkedEnabled = !linkedEnabled;
        if (Input.GetKeyDown(BenchmarkKey))
        {
            benchmarkMode = !benchmarkMode;
            if (benchmarkMode)
                LinkedEnabled = true;
        }
    }
}
