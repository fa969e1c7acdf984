using System.Runtime.InteropServices;

namespace OvanaEngine
{
    // The base of everything a coroutine may yield that the engine reads by class.
    [StructLayout(LayoutKind.Sequential)]
    public class YieldInstruction
    {
        public YieldInstruction()
        {
        }
    }
}
