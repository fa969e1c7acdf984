using System.Runtime.CompilerServices;

namespace OvanaEngine
{
    // A texture cameras draw into; it answers the size it was given.
    public sealed class RenderTexture : Texture
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int Internal_GetWidth(RenderTexture mono);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int Internal_GetHeight(RenderTexture mono);

        public override int width { get { return Internal_GetWidth(this); } }
        public override int height { get { return Internal_GetHeight(this); } }
    }
}
