using System.Collections.Generic;
using OvanaEngine;

// The game utilities that reach the engine: layer names, the screen's
// height, textures, rotations by angle and axis, and the hierarchy.
public class UtilityCases : MonoBehaviour
{
    const string NoLayer = "No Such Layer";

    void Start()
    {
        Probe.Row("MaskOfName(no layer)", () => (int)LayerUtil.MaskOfName(NoLayer));
        Probe.Row("LayerInMask(layer 31, no layer)", () => LayerUtil.LayerInMask(LayerUtil.MaskOfLayer(31), NoLayer));
        Probe.Row("LayerInMask(layer 30, no layer)", () => LayerUtil.LayerInMask(LayerUtil.MaskOfLayer(30), NoLayer));
        Probe.Row("LayerInMask(layer 8, Layers.Ground)",
                  () => LayerUtil.LayerInMask(LayerUtil.MaskOfLayer(8), GameConstants.Layers.Ground));
        Probe.Row("MaskOfLayer(33) equals MaskOfLayer(1)",
                  () => (int)LayerUtil.MaskOfLayer(33) == (int)LayerUtil.MaskOfLayer(1));
        Probe.Row("Screen.height", () => Screen.height);
        Probe.Row("FlipY(10, 0)", () => Rounding.Of(GameUtil.FlipY(10f, 0f)));
        Probe.Row("FlipY(10, 40)", () => Rounding.Of(GameUtil.FlipY(10f, 40f)));
        Probe.Row("ScaleRect((10, 10, 20, 20), 2)", () =>
        {
            Rect r = GameUtil.ScaleRect(new Rect(10f, 10f, 20f, 20f), 2f);
            return Rounding.Of(new Vector2(r.x, r.y)) + " " + Rounding.Of(new Vector2(r.width, r.height));
        });
        Probe.Row("AspectRatio(1024 x 768 texture) is 1.3333334f",
                  () => GameUtil.AspectRatio(new Texture2D(1024, 768)) == 1.3333334f);

        // Directions against +z on the ground, limited to 45 degrees.
        Vector3 reference = new Vector3(0f, 0f, 1f);
        Vector3 atLimit = new Vector3(1f, 0f, 1f);
        Probe.Row("ClampDirection at exactly maxAngle", () =>
        {
            float angle = Vector3.Angle(reference, atLimit);
            return GameUtil.ClampDirection(atLimit, reference, angle).Equals(atLimit);
        });
        Probe.Row("ClampDirection((1, 0, 0), +z, 45)",
                  () => Rounding.Of(GameUtil.ClampDirection(new Vector3(1f, 0f, 0f), reference, 45f)));
        Probe.Row("ClampDirection((-1, 0, 0.2), +z, 45)",
                  () => Rounding.Of(GameUtil.ClampDirection(new Vector3(-1f, 0f, 0.2f), reference, 45f)));
        Probe.Row("ClampDirection((0, 1, 0), 2 +z, 30, +x)",
                  () => Rounding.Of(GameUtil.ClampDirection(new Vector3(0f, 1f, 0f), 2f * reference, 30f,
                                                            new Vector3(1f, 0f, 0f))));

        GameObject parent = new GameObject("Found Parent");
        parent.AddComponent<ScaleRequester>();
        GameObject middle = new GameObject("Middle");
        GameObject child = new GameObject("Child");
        middle.transform.parent = parent.transform;
        child.transform.parent = middle.transform;
        Probe.Row("FindComponentInParents from a grandchild", () =>
        {
            Component found = GameUtil.FindComponentInParents(typeof(ScaleRequester), child.transform);
            return found != null ? found.gameObject.name : "null";
        });
        Probe.Row("FindComponentInParents with none up to the root",
                  () => GameUtil.FindComponentInParents(typeof(Camera), child.transform) == null);
        Probe.Row("FindComponentInParents of null", () => GameUtil.FindComponentInParents(typeof(Camera), null) == null);
        Probe.Row("RandomArrayElement of one", () => RandomArrayElement.Pick(new[] { "only" }));
        Probe.Row("RandomArrayElement in 400 draws of 4", () =>
        {
            SortedDictionary<int, bool> seen = new SortedDictionary<int, bool>();
            int[] values = { 1, 2, 3, 4 };
            for (int i = 0; i < 400; ++i)
                seen[(int)RandomArrayElement.Pick(values)] = true;
            return string.Join(" ", new List<int>(seen.Keys).ConvertAll(v => v.ToString()).ToArray());
        });
    }
}
