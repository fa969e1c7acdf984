using System.Runtime.CompilerServices;

namespace OvanaTests
{
    // Garbage with a finaliser, for tests of what runs on the runtime's
    // finaliser thread.
    public class FinalisableGarbage
    {
        public static int finalised;

        ~FinalisableGarbage()
        {
            ++finalised;
        }

        // Made in a frame of its own, so that nothing on the caller's stack keeps them.
        [MethodImpl(MethodImplOptions.NoInlining)]
        public static void Make(int count)
        {
            for (int i = 0; i < count; ++i)
                new FinalisableGarbage();
        }
    }
}
