using System;
using OvanaEngine;

// The HUD's text in a GUI pass: up to 50 world labels under an interface
// manager holding the label-size element, beside as many plain labels that
// draw one GUI label each while their switch is on (the reference pass); and,
// in the host's own GUI message, a batch of shadowed labels or of single
// GUI labels. Counts the bytes the passes allocate.
public class LabelBenchmarkHost : MonoBehaviour
{
    public const int MaxLabels = 50;
    public const int Batch = 100;

    // 0 draws nothing, 1 a batch of shadowed labels, 2 a batch of single labels.
    static int batchMode;
    GUIStyle style;
    readonly WorldLabel[] worldLabels = new WorldLabel[MaxLabels];
    readonly PlainLabel[] plainLabels = new PlainLabel[MaxLabels];
    readonly Rect batchRect = new Rect(100f, 100f, 300f, 60f);

    // True when the manager holds the label-size element and every label lives.
    public bool MakeLabels()
    {
        BenchmarkInterface.UseScreen();
        style = BenchmarkGui.CentredStyle(20);

        BenchmarkInterface.AddElement(GameConstants.Elements.WorldLabelSize, new Rect(330f, 290f, 300f, 60f));
        BenchmarkInterface.AddManager();

        GameObject styles = new GameObject("Label Style");
        StyleHolder holder = styles.AddComponent<StyleHolder>();
        holder.style = style;
        int alive = 0;
        for (int i = 0; i < MaxLabels; ++i)
        {
            Vector2 point = new Vector2(40f + i % 10 * 90f, 60f + i / 10 * 110f);
            WorldLabel label = worldLabels[i] = new GameObject("World Label " + i).AddComponent<WorldLabel>();
            label.styleHolder = holder;
            // Every other label coloured, as the score labels are.
            label.Init("+" + (i * 10), point, i % 2 == 0 ? (Color?)new Color(1f, 0.8f, 0.2f, 1f) : null, -100f, 1f);
            PlainLabel plain = plainLabels[i] = new GameObject("Plain Label " + i).AddComponent<PlainLabel>();
            plain.style = style;
            plain.text = "+" + (i * 10);
            plain.rect = new Rect(point.x - 150f, point.y - 30f, 300f, 60f);
            if (label != null && plain != null)
                ++alive;
        }
        return InterfaceManager.Contains(GameConstants.Elements.WorldLabelSize) && alive == MaxLabels;
    }

    // The first count world labels and plain labels take part; the others are disabled.
    public void UseLabels(int count)
    {
        for (int i = 0; i < MaxLabels; ++i)
        {
            worldLabels[i].enabled = i < count;
            plainLabels[i].enabled = i < count;
        }
    }

    // 1: the world labels draw (the HUD on); 0: the plain ones.
    public static void DrawWorldLabels(int world)
    {
        StaticSwitch.showHud = world != 0;
        PlainLabel.drawing = world == 0;
    }

    public static void SetBatch(int mode)
    {
        batchMode = mode;
    }

    public static long Allocated()
    {
        return GC.GetAllocatedBytesForCurrentThread();
    }

    void OnGUI()
    {
        if (batchMode == 1)
            for (int i = 0; i < Batch; ++i)
                ScaledGui.DrawShadowedLabel(batchRect, "+150", style);
        else if (batchMode == 2)
            for (int i = 0; i < Batch; ++i)
                GUI.Label(batchRect, "+150", style);
    }
}

// The reference pass's label: one GUI label in its rectangle while its switch is on.
public class PlainLabel : MonoBehaviour
{
    public static bool drawing;
    public GUIStyle style;
    public string text;
    public Rect rect;

    void OnGUI()
    {
        if (drawing)
            GUI.Label(rect, text, style);
    }
}
