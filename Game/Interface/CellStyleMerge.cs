using OvanaEngine;

// What one cell's style takes from its column's contribution (a) and its
// row's (b): font, size and background from a when a has them, else from b,
// else the cell keeps its own; the alignment always from a; the text colour
// each side weighted by its own alpha, with the larger alpha; the content
// offset the mean of both.
public struct CellStyleMerge
{
    // Null or 0: the cell keeps its own.
    public Font font;
    public int fontSize;
    public Texture2D background;
    public int alignment;
    public Color textColor;
    public Vector2 contentOffset;

    public static CellStyleMerge Of(CellStyle a, CellStyle b)
    {
        CellStyleMerge merge = new CellStyleMerge();
        merge.font = a.font != null ? a.font : b.font;
        merge.fontSize = a.fontSize != 0 ? a.fontSize : b.fontSize;
        merge.background = a.background != null ? a.background : b.background;
        merge.alignment = a.alignment;
        merge.textColor = TextColor(a, b);
        merge.contentOffset = ContentOffset(a, b);
        return merge;
    }

    // A contribution of alpha 0, as the default's, adds nothing.
    public static Color TextColor(CellStyle a, CellStyle b)
    {
        Color color = a.color * a.color.a + b.color * b.color.a;
        color.a = Mathf.Max(a.color.a, b.color.a);
        return color;
    }

    // With the default on one side, the other side's offset is halved.
    public static Vector2 ContentOffset(CellStyle a, CellStyle b)
    {
        return (a.contentOffset + b.contentOffset) / 2f;
    }

    // Writes the merge into the cell's style, which also wraps its words.
    public void ApplyTo(GUIStyle style)
    {
        style.wordWrap = true;
        if (font != null)
            style.font = font;
        if (fontSize != 0)
            style.fontSize = fontSize;
        if (background != null)
            style.normal.background = background;
        style.alignment = alignment;
        style.normal.textColor = textColor;
        style.contentOffset = contentOffset;
    }
}
