using System;

namespace OvanaEngine
{
    // Thrown by the GUI to abandon the rest of the current GUI pass.
    public sealed class ExitGUIException : Exception
    {
        const int Result = unchecked((int)0x80131500);

        public ExitGUIException()
        {
            HResult = Result;
        }
    }
}
