using System.Runtime.InteropServices;

namespace OvanaEngine
{
    // The managed wrapper of an engine object. The engine writes both fields
    // when it binds the wrapper and finds them by name ("m_InstanceID",
    // "m_CachedPtr"), so their order and names are part of the engine's contract.
    [StructLayout(LayoutKind.Sequential)]
    public class Object
    {
        int m_InstanceID;
        System.IntPtr m_CachedPtr;

        public int GetInstanceID() { return m_InstanceID; }
    }

    public class Component : Object
    {
    }

    public class Behaviour : Component
    {
    }

    public class MonoBehaviour : Behaviour
    {
    }

    public class ScriptableObject : Object
    {
    }

    public class Collider : Component
    {
    }
}
