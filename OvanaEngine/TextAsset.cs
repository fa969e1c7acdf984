using System.Runtime.CompilerServices;

namespace OvanaEngine
{
    // A block of text from the data files.
    public class TextAsset : Object
    {
        public extern string text
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public override string ToString()
        {
            return text;
        }
    }
}
