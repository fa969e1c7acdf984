using System;

namespace OvanaTests
{
    // Rethrows so the logged text shows both exceptions.
    public static class Rethrowing
    {
        // Kept as a frame of its own: the JIT would fold it into Outer.
        [System.Runtime.CompilerServices.MethodImpl(System.Runtime.CompilerServices.MethodImplOptions.NoInlining)]
        static void Inner()
        {
            throw new InvalidOperationException("inner failure");
        }

        public static void Outer()
        {
            try
            {
                Inner();
            }
            catch (Exception e)
            {
                throw new ArgumentException("outer failure", e);
            }
        }
    }
}
