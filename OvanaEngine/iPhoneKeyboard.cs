using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OvanaEngine
{
    // The legacy on-screen keyboard handle, a tracked reference to the native
    // keyboard record: only its release is compiled.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class iPhoneKeyboard : TrackedReference
    {
        ~iPhoneKeyboard()
        {
            Destroy();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Destroy();
    }
}
