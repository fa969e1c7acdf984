using System;
using System.Runtime.CompilerServices;

namespace OvanaEngine
{
    // A font asset: its character records and, for a dynamic font, its
    // family names and the glyphs rendered into its texture on request.
    public sealed class Font : Object
    {
        public delegate void FontTextureRebuildCallback();

        // The texture-rebuilt callbacks; null until one is added.
        private FontTextureRebuildCallback m_FontTextureRebuildCallback;

        // Adds and removes hold the font's lock, so callers on several threads lose none.
        public event FontTextureRebuildCallback textureRebuildCallback
        {
            add
            {
                lock (this)
                {
                    m_FontTextureRebuildCallback =
                        (FontTextureRebuildCallback)Delegate.Combine(m_FontTextureRebuildCallback, value);
                }
            }
            remove
            {
                lock (this)
                {
                    m_FontTextureRebuildCallback =
                        (FontTextureRebuildCallback)Delegate.Remove(m_FontTextureRebuildCallback, value);
                }
            }
        }

        // The material the font's text draws with; null for none.
        public extern Material material
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern string[] fontNames
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern CharacterInfo[] characterInfo
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern bool HasCharacter(char c);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void RequestCharactersInTexture(string characters, int size, FontStyle style);

        public void RequestCharactersInTexture(string characters, int size)
        {
            RequestCharactersInTexture(characters, size, FontStyle.Normal);
        }

        public void RequestCharactersInTexture(string characters)
        {
            RequestCharactersInTexture(characters, 0, FontStyle.Normal);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern bool GetCharacterInfo(char ch, out CharacterInfo info, int size, FontStyle style);

        public bool GetCharacterInfo(char ch, out CharacterInfo info, int size)
        {
            return GetCharacterInfo(ch, out info, size, FontStyle.Normal);
        }

        public bool GetCharacterInfo(char ch, out CharacterInfo info)
        {
            return GetCharacterInfo(ch, out info, 0, FontStyle.Normal);
        }

        // Called by the engine after a request had to rebuild the texture.
        private void InvokeFontTextureRebuildCallback_Internal()
        {
            if (m_FontTextureRebuildCallback != null)
                m_FontTextureRebuildCallback();
        }
    }
}
