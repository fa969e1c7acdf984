using System;
using System.Runtime.InteropServices;

namespace OvanaEngine
{
    // What an animation event hands a handler that takes the whole event:
    // made by the engine for one call and bound to the clip's event record
    // for that call only.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class AnimationEvent
    {
        internal IntPtr m_Ptr;

        internal AnimationEvent()
        {
        }
    }
}
