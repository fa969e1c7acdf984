using System.Globalization;
using OvanaEngine;

// The collision report's managed form, which the engine's library leaves
// out: the test assembly's classes fill the common slots, so the native
// conversion has somewhere to write.
namespace OvanaEngine
{
    public class Collision
    {
        public Vector3 relativeVelocity;
        public Rigidbody rigidbody;
        public Collider collider;
        public ContactPoint[] contacts;
    }

    public struct ContactPoint
    {
        public Vector3 point;
        public Vector3 normal;
        public Collider thisCollider;
        public Collider otherCollider;
    }
}

// Ray casts from script code against a scene the native test builds; each
// case returns a line the native test compares.
namespace OvanaTests
{
    // Collision handlers of the three forms: any object, none, the Collision itself.
    public class CollisionReceiver : MonoBehaviour
    {
        static string Described(object collision)
        {
            Collision known = collision as Collision;
            if (known != null)
                return "Collision " + known.contacts.Length;
            return collision == null ? "null" : collision.GetType().Name;
        }

        void OnCollisionEnter(object collision) { Journal.Add("OnCollisionEnter " + Described(collision)); }
        void OnCollisionExit() { Journal.Add("OnCollisionExit"); }
        void OnCollisionStay(Collision collision) { Journal.Add("OnCollisionStay " + Described(collision)); }
    }

    public static class PhysicsCases
    {
        static string Near(float f) { return f.ToString("F3", CultureInfo.InvariantCulture); }
        static string Name(Collider c) { return c == null ? "null" : c.gameObject.name; }

        static string Hit(bool hit, RaycastHit info)
        {
            return hit ? "hit " + Name(info.collider) + " " + Near(info.point.y) : "miss";
        }

        // Straight down from (x, 10, 0), as origin and direction, as a ray,
        // and with the direction ten times as long.
        public static string Down(float x, int layerMask)
        {
            RaycastHit byOrigin, byRay, byLongDirection;
            bool a = Physics.Raycast(new Vector3(x, 10, 0), new Vector3(0, -1, 0), out byOrigin, 100, layerMask);
            bool b = Physics.Raycast(new Ray(new Vector3(x, 10, 0), new Vector3(0, -1, 0)), out byRay, 100, layerMask);
            bool c = Physics.Raycast(new Vector3(x, 10, 0), new Vector3(0, -10, 0), out byLongDirection, 100,
                                     layerMask);
            bool test = Physics.Raycast(new Vector3(x, 10, 0), new Vector3(0, -1, 0), 100, layerMask);
            return Hit(a, byOrigin) + "|" + Hit(b, byRay) + "|" + Hit(c, byLongDirection) + "|" + test;
        }

        // The record in an array on the managed heap: the collider reference
        // the engine stores there survives a collection of the young objects.
        public static string IntoTheHeap()
        {
            RaycastHit[] hits = new RaycastHit[4];
            bool found = Physics.Raycast(new Vector3(0, 10, 0), new Vector3(0, -1, 0), out hits[2], 100, -1);
            for (int i = 0; i < 1000; ++i)
                new object[8].GetHashCode();
            System.GC.Collect();
            System.GC.WaitForPendingFinalizers();
            return found + " " + Name(hits[2].collider) + " " + Name(hits[1].collider);
        }

        public static string NoDirection()
        {
            RaycastHit hit;
            bool found = Physics.Raycast(new Vector3(0, 10, 0), Vector3.zero, out hit, 100, -1);
            return found + " " + Name(hit.collider) + " " + Physics.Raycast(new Vector3(0, 10, 0), Vector3.zero, 100, -1);
        }

        // The trigger flag read through the box and through its base class.
        public static string TriggerFlags(BoxCollider box)
        {
            Collider collider = box;
            return box.isTrigger + " " + collider.isTrigger;
        }

        public static string LayerMaskConversions()
        {
            LayerMask mask = 1 << 2;
            int bits = mask;
            return bits.ToString(CultureInfo.InvariantCulture);
        }

        public static string Describe(Collision collision)
        {
            string text = Near(collision.relativeVelocity.x) + " " +
                          (collision.rigidbody == null ? "null" : collision.rigidbody.gameObject.name) + " " +
                          Name(collision.collider) + " " + collision.contacts.Length;
            foreach (ContactPoint contact in collision.contacts)
                text += " [" + Near(contact.normal.y) + " " + Name(contact.thisCollider) + " " +
                        Name(contact.otherCollider) + "]";
            return text;
        }
    }
}
