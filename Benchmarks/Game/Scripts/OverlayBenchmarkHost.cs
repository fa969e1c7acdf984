using System;
using System.Reflection;
using OvanaEngine;

// The animation state overlay's GUI pass over a character of 20 states (on
// three layers, at spread normalised times, sorted every pass), and an empty
// GUI pass, for the overlay's benchmark. The overlay is kept disabled so
// that the engine never runs it on its own; the host gives the GUI a skin
// with a label style, which the benchmark's runtime does not load.
public class OverlayBenchmarkHost : MonoBehaviour
{
    const int States = 20;
    const int Layers = 3;

    Action overlayGUI;
    long allocated;

    public void MakeOverlay()
    {
        GameObject character = new GameObject("Benchmark Character");
        Animation animation = character.AddComponent<Animation>();
        for (int i = 0; i < States; ++i)
            animation.AddClip(new AnimationClip(), "Benchmark State " + i.ToString("00"));
        AnimationStateOverlay overlay = character.AddComponent<AnimationStateOverlay>();
        overlay.enabled = false;
        overlay.barMode = 1;
        overlay.Rebuild();
        int index = 0;
        foreach (AnimationState state in animation)
        {
            state.layer = index % Layers;
            state.normalizedTime = 0.37f * index;
            ++index;
        }
        overlayGUI = (Action)Delegate.CreateDelegate(typeof(Action), overlay, "OnGUI");
        GUISkin skin = new GUISkin();
        const BindingFlags Fields = BindingFlags.NonPublic | BindingFlags.Instance | BindingFlags.Static;
        typeof(GUISkin).GetField("m_Label", Fields).SetValue(skin, new GUIStyle());
        typeof(GUI).GetField("s_Skin", Fields).SetValue(null, skin);
    }

    public void OverlayPass()
    {
        long before = GC.GetAllocatedBytesForCurrentThread();
        overlayGUI();
        allocated = GC.GetAllocatedBytesForCurrentThread() - before;
    }

    public void EmptyPass()
    {
    }

    // The bytes the last overlay pass allocated.
    public long LastAllocated()
    {
        return allocated;
    }
}
