using System.Runtime.CompilerServices;

namespace OvanaEngine
{
    // Draws a game object.
    public class Renderer : Component
    {
        public extern bool enabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
