using System;
using OvanaEngine;

// How an element is re-placed when its parent rectangle (the screen, or its
// parent element) changes size: its pivot keeps its relative place in the
// parent, and its size is scaled by the scale mode, the strength and, when
// asked, the screen's density. Rectangles are GUI rectangles (y down).
//
// Sections: settings; normalised points; the steps; re-placing.
[Serializable]
public class ElementLayout
{
    // ---- Settings ------------------------------------------------------------------------------
    public ElementPivot pivot = new ElementPivot();
    public ElementScaling scaling = new ElementScaling();
    // Scale factors are multiplied by ElementScaling.DpiScale.
    public bool useDpi;

    // ---- Normalised points ----------------------------------------------------------------------
    public static Vector2 Normalize(Vector2 p, Rect r)
    {
        return new Vector2((p.x - r.x) / r.width, (p.y - r.y) / r.height);
    }

    public static Vector2 Denormalize(Vector2 n, Rect r)
    {
        return new Vector2(r.x + n.x * r.width, r.y + n.y * r.height);
    }

    Vector2 PivotOf(Rect r)
    {
        return Denormalize(pivot.point, r);
    }

    // ---- The steps -------------------------------------------------------------------------------
    // How far the pivot moves so that it lies at the same relative place in the new parent.
    public Vector2 PivotShift(Rect r, Rect oldParent, Rect newParent)
    {
        Vector2 p = PivotOf(r);
        return Denormalize(Normalize(p, oldParent), newParent) - p;
    }

    // The scale factors (x, y) of a mode: 0 each side by its own ratio, the
    // density inside the power; 1 the density alone; 2 and 3 both sides by the
    // height or the width ratio; 4 and 5 one side only; 6 both by the ratio of
    // the side that fits tighter; any other mode keeps the size. In modes 2
    // to 6 the density multiplies the result.
    public Vector2 ScaleFactor(int mode, Rect r, Rect oldParent, Rect newParent)
    {
        float k = 1f + scaling.strength;
        float density = useDpi ? ElementScaling.DpiScale : 1f;
        float widthRatio = newParent.width / oldParent.width;
        float heightRatio = newParent.height / oldParent.height;
        switch (mode)
        {
        case 0:
            return new Vector2(Strengthened(k, widthRatio * density), Strengthened(k, heightRatio * density));
        case 1:
            return new Vector2(density, density);
        case 2:
            return Uniform(Strengthened(k, heightRatio) * density);
        case 3:
            return Uniform(Strengthened(k, widthRatio) * density);
        case 4:
            return new Vector2(1f, Strengthened(k, heightRatio) * density);
        case 5:
            return new Vector2(Strengthened(k, widthRatio) * density, 1f);
        case 6:
            // The parent's tighter side decides, so the element keeps its aspect and fits.
            bool parentNarrower = newParent.width / newParent.height < r.width / r.height;
            return Uniform(Strengthened(k, parentNarrower ? heightRatio : widthRatio) * density);
        default:
            return new Vector2(1f, 1f);
        }
    }

    // S(q) = k ^ log2(q): q itself at strength 1, 1 at strength 0.
    static float Strengthened(float k, float ratio)
    {
        return Mathf.Pow(k, Mathf.Log(ratio, 2f));
    }

    static Vector2 Uniform(float factor)
    {
        return new Vector2(factor, factor);
    }

    // The rectangle scaled so that its pivot keeps its place.
    public Rect ScaleAboutPivot(Rect r, float sx, float sy)
    {
        return new Rect(r.x - pivot.point.x * r.width * (sx - 1f), r.y - pivot.point.y * r.height * (sy - 1f),
                        r.width * sx, r.height * sy);
    }

    // ---- Re-placing --------------------------------------------------------------------------------
    // The element's rectangle in the new parent. The old parent needs a
    // positive size: a zero one gives a position that is not finite.
    public Rect Relayout(Rect r, Rect oldParent, Rect newParent)
    {
        Vector2 shift = PivotShift(r, oldParent, newParent);
        Rect moved = new Rect(r.x + shift.x, r.y + shift.y, r.width, r.height);
        Vector2 factor = ScaleFactor(scaling.mode, r, oldParent, newParent);
        return ScaleAboutPivot(moved, factor.x, factor.y);
    }

    // The rectangle moved so that its pivot lies on the point.
    public Rect PlacePivotAt(Rect r, Vector2 point)
    {
        Vector2 shift = point - PivotOf(r);
        return new Rect(r.x + shift.x, r.y + shift.y, r.width, r.height);
    }
}
