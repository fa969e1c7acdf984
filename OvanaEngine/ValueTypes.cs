using System.Runtime.InteropServices;

// Value types whose layouts match the engine's records, so internal calls
// read and write them in place (the engine checks the layouts at start-up).
// The math and geometry types are in Math/.
namespace OvanaEngine
{
    // Filled by the physics raycast. The collider reference is last, at byte
    // 40 of 48 on a 64-bit runtime, as the engine's record has it.
    [StructLayout(LayoutKind.Sequential)]
    public struct RaycastHit
    {
        Vector3 m_Point;
        Vector3 m_Normal;
        int m_FaceID;
        float m_Distance;
        Vector2 m_UV;
        Collider m_Collider;

        public Vector3 point { get { return m_Point; } }
        public Vector3 normal { get { return m_Normal; } }
        public Collider collider { get { return m_Collider; } }
    }
}
