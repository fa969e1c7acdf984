using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OvanaEngine
{
    // A set of the 32 layers, one bit each.
    [StructLayout(LayoutKind.Sequential)]
    public struct LayerMask
    {
        int m_Mask;

        // -1 when no layer has the name.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int NameToLayer(string layerName);
    }
}
