using System.Runtime.CompilerServices;

namespace OvanaEngine
{
    // An image on the graphics device; its size comes from the engine.
    public class Texture : Object
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int Internal_GetWidth(Texture mono);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int Internal_GetHeight(Texture mono);

        public virtual int width { get { return Internal_GetWidth(this); } }
        public virtual int height { get { return Internal_GetHeight(this); } }
    }
}
