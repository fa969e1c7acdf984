using System.Runtime.CompilerServices;

namespace OvanaEngine
{
    // The ear of the scene; its volume is the master volume of all sound.
    public class AudioListener : Behaviour
    {
        public static extern float volume
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
