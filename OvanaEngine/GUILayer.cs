using System.Runtime.CompilerServices;

namespace OvanaEngine
{
    // The camera component that draws the screen-space GUI elements and finds the one under a point.
    public sealed class GUILayer : Behaviour
    {
        // The element under the screen position (pixels; z is not used), or null.
        public GUIElement HitTest(Vector3 screenPosition)
        {
            return INTERNAL_CALL_HitTest(this, ref screenPosition);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern GUIElement INTERNAL_CALL_HitTest(GUILayer self, ref Vector3 screenPosition);
    }
}
