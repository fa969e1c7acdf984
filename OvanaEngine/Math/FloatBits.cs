using System.Runtime.InteropServices;

namespace OvanaEngine
{
    // A single's 32-bit pattern, the hash code every math value type is built
    // from. The class library's own float hash folds -0 into +0; the value
    // types hash the pattern as it is.
    [StructLayout(LayoutKind.Explicit)]
    internal struct FloatBits
    {
        [FieldOffset(0)] public float value;
        [FieldOffset(0)] public int bits;

        public static int Hash(float f)
        {
            FloatBits b = new FloatBits();
            b.value = f;
            return b.bits;
        }
    }
}
