using System.Runtime.InteropServices;

namespace OvanaEngine
{
    // One glyph of a font: its character, texture and vertex rectangles,
    // advance, the size and style it was made for, and whether it is stored
    // turned in the texture. 52 bytes, as the engine copies it.
    [StructLayout(LayoutKind.Sequential)]
    public struct CharacterInfo
    {
        public int index;
        public Rect uv;
        public Rect vert;
        public float width;
        public int size;
        public FontStyle style;
        public bool flipped;
    }
}
