namespace OvanaEngine
{
    // Style bits a dynamic font renders with: 1 bold, 2 italic.
    public enum FontStyle
    {
        Normal = 0,
        Bold = 1,
        Italic = 2,
        BoldAndItalic = 3,
    }
}
