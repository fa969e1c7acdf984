using System.Runtime.InteropServices;

// Computed in double, rounded at each store: see Vector2.cs.
namespace OvanaEngine
{
    // The points p with Dot(normal, p) + distance = 0.
    [StructLayout(LayoutKind.Sequential)]
    public struct Plane
    {
        Vector3 m_Normal;
        float m_Distance;

        // The distance is formed with the normal as given, so a normal that is
        // not unit length moves the plane off inPoint.
        public Plane(Vector3 inNormal, Vector3 inPoint)
        {
            m_Normal = Vector3.Normalize(inNormal);
            m_Distance = -Vector3.Dot(inNormal, inPoint);
        }

        public Vector3 normal { get { return m_Normal; } }
        public float distance { get { return m_Distance; } }

        // False with enter 0 for a parallel ray or one starting on the plane;
        // false with a negative enter for a plane behind the ray.
        public bool Raycast(Ray ray, out float enter)
        {
            float a = Vector3.Dot(ray.direction, m_Normal);
            float n = (float)(-(double)Vector3.Dot(ray.origin, m_Normal) - (double)m_Distance);
            if (Mathf.Approximately(a, 0f))
            {
                enter = 0f;
                return false;
            }
            enter = (float)((double)n / (double)a);
            return enter > 0f;
        }
    }
}
