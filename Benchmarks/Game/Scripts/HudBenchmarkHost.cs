using System;
using OvanaEngine;

// The HUD's GUI pass as the playable level draws it with the giant half way
// and in rage: the progress bar (its frame, the fill through its material,
// the marker on the track), the rage meter full with its glow on (the fill
// through its material, the glow, the bar, the frame) and the score display
// (the caption and a seven-figure total, each a shadowed label); and an
// empty GUI pass. The three are kept disabled so that the engine never runs
// them on its own; the host gives them what the level would: the interface
// manager with the eight HUD rectangles of the game's layout, textures, fill
// materials of a shader with the fill property, two styles, a score keeper
// and a text table holding the caption.
public class HudBenchmarkHost : MonoBehaviour
{
    const string FillShader =
        "Shader \"Benchmark/Fill\" { Properties { _Color (\"Main Color\", Color) = (1,1,1,1) " +
        "_Fill (\"Fill\", Float) = 0 } SubShader { Pass { Color [_Color] } } }";

    Action[] hudGUI;
    long allocated;

    static Texture2D Picture()
    {
        return new Texture2D(32, 128, TextureFormat.RGBA32, false);
    }

    static Action OnGUIOf(MonoBehaviour behaviour)
    {
        behaviour.enabled = false;
        return (Action)Delegate.CreateDelegate(typeof(Action), behaviour, "OnGUI");
    }

    // True when the manager holds the eight rectangles and the fill shader loaded.
    public bool MakeHud()
    {
        BenchmarkInterface.UseScreen();
        BenchmarkInterface.AddElement(GameConstants.Elements.ProgressFrame, new Rect(24f, 160f, 32f, 320f));
        BenchmarkInterface.AddElement(GameConstants.Elements.ProgressFill, new Rect(30f, 166f, 20f, 308f));
        BenchmarkInterface.AddElement(GameConstants.Elements.ProgressTrack, new Rect(30f, 166f, 20f, 308f));
        BenchmarkInterface.AddElement(GameConstants.Elements.ProgressMarker, new Rect(20f, 308f, 40f, 24f));
        BenchmarkInterface.AddElement(GameConstants.Elements.RageFill, new Rect(904f, 190f, 32f, 240f));
        BenchmarkInterface.AddElement(GameConstants.Elements.RageBar, new Rect(896f, 180f, 48f, 260f));
        BenchmarkInterface.AddElement(GameConstants.Elements.ScoreCaption, new Rect(380f, 8f, 200f, 30f));
        BenchmarkInterface.AddElement(GameConstants.Elements.ScoreValue, new Rect(380f, 38f, 200f, 44f));
        BenchmarkInterface.AddManager();

        TextTable table = new TextTable();
        table.Parse("{\"language\": \"en\", \"version\": 1, \"texts\": {\"" + GameConstants.TextKeys.ScoreCaption +
                    "\": \"Score\"}}", "benchmark");
        Localization.Install(table);
        StaticSwitch.showHud = true;

        Material fill = new Material(FillShader);
        GameObject hud = new GameObject(GameConstants.Objects.Hud);
        LevelProgressBar bar = hud.AddComponent<LevelProgressBar>();
        bar.fillMaterial = new Material(fill);
        bar.frameTexture = Picture();
        bar.markerTexture = Picture();
        bar.SetProgress(0.5f);

        RageMeter meter = hud.AddComponent<RageMeter>();
        meter.frameTexture = Picture();
        meter.barTexture = Picture();
        meter.glowTexture = Picture();
        meter.fillMaterial = new Material(fill);
        meter.effectMaterial = new Material(fill);
        meter.SetAlpha(1f);
        meter.fill = 1f;
        meter.pulse = 0.5f;

        ScoreDisplay score = hud.AddComponent<ScoreDisplay>();
        score.scoreKeeper = hud.AddComponent<ScoreKeeper>();
        score.scoreKeeper.Total = 1234567;
        score.captionStyle = BenchmarkGui.CentredStyleHolder(hud, 22);
        score.scoreStyle = BenchmarkGui.CentredStyleHolder(hud, 34);

        hudGUI = new Action[] {OnGUIOf(bar), OnGUIOf(meter), OnGUIOf(score)};
        return InterfaceManager.Contains(GameConstants.Elements.ScoreValue) &&
               InterfaceManager.Contains(GameConstants.Elements.ProgressMarker) && fill.shader != null &&
               fill.shader.name == "Benchmark/Fill";
    }

    public void HudPass()
    {
        long before = GC.GetAllocatedBytesForCurrentThread();
        for (int i = 0; i < hudGUI.Length; ++i)
            hudGUI[i]();
        allocated = GC.GetAllocatedBytesForCurrentThread() - before;
    }

    public void EmptyPass()
    {
    }

    // The bytes the last HUD pass allocated.
    public long LastAllocated()
    {
        return allocated;
    }
}
