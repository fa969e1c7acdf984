using System;
using System.Runtime.Serialization;

namespace OvanaEngine
{
    // The exception internal calls raise for engine-level misuse.
    [Serializable]
    public class OvanaException : Exception
    {
        const int Result = unchecked((int)0x80004003);

        public OvanaException() : base("An Ovana runtime error occurred!")
        {
            HResult = Result;
        }

        public OvanaException(string message) : base(message)
        {
            HResult = Result;
        }

        public OvanaException(string message, Exception innerException) : base(message, innerException)
        {
            HResult = Result;
        }

        protected OvanaException(SerializationInfo info, StreamingContext context) : base(info, context)
        {
        }
    }
}
