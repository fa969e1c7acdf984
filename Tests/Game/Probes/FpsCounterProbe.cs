using OvanaEngine;

// The frame-rate counter running at --frame-time 0.02 (50 frames a
// second), read after the frame's updates: its start, its average label,
// frames of no game time while the time scale is 0, and case rows of a
// counter that is not sampling (three samples of 30) and of the
// fixed-point text.
public class FpsCounterProbe : MonoBehaviour
{
    FpsCounter counter;
    int frame;
    int samplesAtStop;
    string labelAtStop;

    void Start()
    {
        counter = GameObject.Find("Counter").GetComponent<FpsCounter>();
        Probe.Row("AddSample(30) x 3, label", () =>
        {
            FpsCounter idle = new GameObject("Idle Counter").AddComponent<FpsCounter>();
            idle.enabled = false;
            idle.CreateRing();
            for (int i = 0; i < 3; ++i)
                idle.AddSample(30f);
            string label = idle.AverageText();
            Destroy(idle.gameObject);
            return label;
        });
        foreach (float value in new[] { 12.34f, 0.5f, 0.04f, -7.99f, float.PositiveInfinity, float.NaN })
            Probe.Row("FormatFixed(" + Probe.Format(value) + ",1)", () => FpsCounter.FormatFixed(value, 1));
    }

    void LateUpdate()
    {
        ++frame;
        if (frame == 2)
        {
            Probe.Log("targetFrameRate after the counter's start", Application.targetFrameRate);
            Probe.Log("the running counter is the scene's", FpsCounter.instance == counter);
        }
        else if (frame == 15)
            Probe.Log("label after 15 frames of 0.02 s", counter.AverageText());
        else if (frame == 20)
        {
            Time.timeScale = 0f;
            samplesAtStop = counter.samples.Count;
            labelAtStop = counter.AverageText();
        }
        else if (frame == 26)
        {
            Probe.Log("samples added in 5 frames at time scale 0", counter.samples.Count - samplesAtStop);
            Probe.Log("the label holds at time scale 0", counter.AverageText() == labelAtStop ? labelAtStop : counter.AverageText());
            Time.timeScale = 1f;
        }
        else if (frame == 40)
            Probe.Log("frame 40 reached, samples", counter.samples.Count);
    }
}
