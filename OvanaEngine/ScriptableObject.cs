using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OvanaEngine
{
    // A script object that belongs to no game object (the game's data assets).
    [StructLayout(LayoutKind.Sequential)]
    public class ScriptableObject : Object
    {
        public ScriptableObject()
        {
            Internal_CreateScriptableObject(this);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_CreateScriptableObject(ScriptableObject self);
    }
}
