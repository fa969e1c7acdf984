using System;
using System.Reflection;
using OvanaEngine;

// The frame-rate counter's GUI pass with four recorded runs, and an empty
// GUI pass, for the counter's benchmark. The counter is kept disabled so
// that the engine never runs it on its own; the host gives it what its
// start and its scene would (a full ring, two styles) and gives the GUI a
// skin with a box style, which the benchmark's runtime does not load.
public class FpsBenchmarkHost : MonoBehaviour
{
    const int RecordedRuns = 4;

    FpsCounter counter;
    Action counterGUI;
    long allocated;

    public void MakeCounter()
    {
        counter = new GameObject("Benchmark Counter").AddComponent<FpsCounter>();
        counter.enabled = false;
        counter.CreateRing();
        for (int i = 0; i < counter.ringSize; ++i)
            counter.AddSample(50f + i);
        counter.labelStyle = new GUIStyle();
        counter.reportStyle = new GUIStyle();
        FpsCounter.runs.Clear();
        for (int i = 0; i < RecordedRuns; ++i)
            FpsCounter.runs.Add(new FpsData(55.5f + i, 40.25f, 61f));
        counterGUI = (Action)Delegate.CreateDelegate(typeof(Action), counter, "OnGUI");
        GUISkin skin = new GUISkin();
        const BindingFlags Fields = BindingFlags.NonPublic | BindingFlags.Instance | BindingFlags.Static;
        typeof(GUISkin).GetField("m_Box", Fields).SetValue(skin, new GUIStyle());
        typeof(GUI).GetField("s_Skin", Fields).SetValue(null, skin);
    }

    public void CounterPass()
    {
        long before = GC.GetAllocatedBytesForCurrentThread();
        counterGUI();
        allocated = GC.GetAllocatedBytesForCurrentThread() - before;
    }

    public void EmptyPass()
    {
    }

    // The bytes the last counter pass allocated.
    public long LastAllocated()
    {
        return allocated;
    }
}
