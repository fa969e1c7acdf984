using System;
using System.Collections;
using System.Collections.Generic;
using OvanaEngine;

// Callers of the object-model bindings; each returns one line the native
// tests compare.
namespace OvanaTests
{
    public class ReceiverA : MonoBehaviour
    {
        void Ping() { Journal.Add("Ping " + name); }
    }

    public class ReceiverB : MonoBehaviour
    {
        void Ping() { Journal.Add("PingB " + name); }
    }

    public class DerivedReceiver : ReceiverA
    {
    }

    // Its Ping destroys its own game object.
    public class DestroyingReceiver : MonoBehaviour
    {
        void Ping()
        {
            Journal.Add("Destroying");
            DestroyOwnGameObject(this);
        }

        [System.Runtime.CompilerServices.MethodImpl(System.Runtime.CompilerServices.MethodImplOptions.InternalCall)]
        static extern void DestroyOwnGameObject(MonoBehaviour self);
    }

    [RequiredComponents(typeof(Transform))]
    public class NeedsOne : MonoBehaviour
    {
    }

    [RequiredComponents(typeof(Camera))]
    public class NeedsMore : NeedsOne
    {
    }

    [RequiredComponents(typeof(Transform))]
    [RequiredComponents(typeof(Camera))]
    public class NeedsTwo : MonoBehaviour
    {
    }

    [EditorScriptAttribute]
    public class EditorOnly : MonoBehaviour
    {
    }

    public class DerivedEditorOnly : EditorOnly
    {
    }

    // A tracked reference with the native pointer it is given.
    public class TrackedStandIn : TrackedReference
    {
        public TrackedStandIn(long pointer)
        {
            typeof(TrackedReference)
                .GetField("m_Ptr", System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Instance)
                .SetValue(this, new IntPtr(pointer));
        }
    }

    public class DataAsset : ScriptableObject
    {
        public int value = 7;
    }

    public static class ObjectModel
    {
        static string Flag(bool b) { return b ? "1" : "0"; }

        static string Attempt(Func<string> f)
        {
            try
            {
                return f();
            }
            catch (Exception e)
            {
                return e.GetType().Name + ":" + e.Message;
            }
        }

        // Null comparisons, truth, reference test, Equals, ToString, name.
        public static string Describe(OvanaEngine.Object o)
        {
            return Flag(o == null) + Flag(o) + Flag((object)o == null) + Flag(o.Equals("x")) + " " + o.ToString() +
                   " " + Attempt(() => o.name);
        }

        // The names of the found game objects whose names start with the prefix.
        public static string FindGameObjects(string prefix)
        {
            OvanaEngine.Object[] found = OvanaEngine.Object.FindObjectsOfType(typeof(GameObject));
            List<string> names = new List<string>();
            foreach (OvanaEngine.Object o in found)
            {
                if (o.name.StartsWith(prefix))
                    names.Add(o.name);
            }
            return found.GetType().GetElementType().Name + " " + string.Join(",", names.ToArray());
        }

        // The class names of the found objects, in the order found.
        public static string FindOfType(Type type)
        {
            List<string> names = new List<string>();
            foreach (OvanaEngine.Object o in OvanaEngine.Object.FindObjectsOfType(type))
                names.Add(o.GetType().Name);
            return string.Join(",", names.ToArray());
        }

        public static DataAsset NewDataAsset() { return new DataAsset(); }

        public static string FindStrings()
        {
            return OvanaEngine.Object.FindObjectsOfType(typeof(string)) == null ? "null" : "array";
        }

        static string TypeName(object o) { return o == null ? "null" : o.GetType().Name; }

        public static string Searches(GameObject go)
        {
            return TypeName(go.GetComponent(typeof(Transform))) + " " + TypeName(go.GetComponent<ReceiverA>()) + " " +
                   go.GetComponents(typeof(ReceiverA)).GetType().Name + ":" + go.GetComponents(typeof(ReceiverA)).Length +
                   " " + go.GetComponents<ReceiverA>().GetType().Name + " " + TypeName(go.GetComponent("ReceiverB")) +
                   " " + TypeName(go.GetComponent(typeof(ScriptableObject)));
        }

        // The renderer base class finds a derived renderer; Transform only itself.
        public static string Renderers(GameObject go)
        {
            return TypeName(go.GetComponent<Renderer>()) + " " + TypeName(go.GetComponent(typeof(Renderer))) + " " +
                   TypeName(go.renderer) + " " + TypeName(go.transform.renderer) + " " +
                   go.GetComponents<Renderer>().Length + " " + TypeName(go.GetComponent<MeshRenderer>());
        }

        public static string InChildren(GameObject go)
        {
            Component c = go.GetComponentInChildren(typeof(ReceiverA));
            return c == null ? "null" : c.gameObject.name;
        }

        // Own flag, hierarchy state (twice: the old and the new name).
        public static string Activity(GameObject go)
        {
            return Flag(go.activeSelf) + Flag(go.active) + Flag(go.activeInHierarchy);
        }

        public static void SetActive(GameObject go, bool value) { go.SetActive(value); }

        public static string Tags(GameObject go, GameObject other)
        {
            go.tag = "Player";
            List<string> names = new List<string>();
            GameObject[] tagged = GameObject.FindGameObjectsWithTag("Player");
            foreach (GameObject g in tagged)
                names.Add(g.name);
            names.Sort();
            return go.tag + " " + Flag(go.CompareTag("Player")) + Flag(other.CompareTag("Player")) + " " +
                   tagged.GetType().GetElementType().Name + ":" + string.Join(",", names.ToArray()) + " " +
                   TypeName(GameObject.FindWithTag("Player")) + " " + other.transform.tag;
        }

        public static string Created()
        {
            GameObject named = new GameObject("n", typeof(ReceiverA), typeof(ReceiverB));
            Component[] all = named.GetComponents(typeof(Component));
            List<string> kinds = new List<string>();
            foreach (Component c in all)
                kinds.Add(c.GetType().Name);
            GameObject unnamed = new GameObject();
            string text = string.Join(",", kinds.ToArray()) + " " + unnamed.name + " " + TypeName(unnamed.transform);
            OvanaEngine.Object.Destroy(named);
            OvanaEngine.Object.Destroy(unnamed);
            return text;
        }

        public static void Send(GameObject go, string name) { go.SendMessage(name); }
        public static void Broadcast(GameObject go, string name) { go.BroadcastMessage(name); }
        public static void Upwards(GameObject go, string name) { go.SendMessageUpwards(name); }
        public static void Destroy(OvanaEngine.Object o, float delay) { OvanaEngine.Object.Destroy(o, delay); }

        public static string Failures(Component detached, GameObject go, MonoBehaviour behaviour)
        {
            return Attempt(() => TypeName(detached.transform)) + "|" + TypeName(detached.gameObject) + "|" +
                   Attempt(() => go.tag) + "|" + Attempt(() => Flag(go.CompareTag("Nope"))) + "|" +
                   Attempt(() => TypeName(go.hingeJoint) + TypeName(go.constantForce) + TypeName(go.networkView) +
                                 TypeName(go.guiElement) + TypeName(go.guiText) + TypeName(go.guiTexture)) + "|" +
                   Attempt(() => TypeName(behaviour.StartCoroutine((IEnumerator)null))) + "|" +
                   Attempt(() => TypeName(behaviour.StartCoroutine((string)null)));
        }

        static string Types(Type[] types)
        {
            if (types == null)
                return "null";
            List<string> names = new List<string>();
            foreach (Type t in types)
                names.Add(t == null ? "null" : t.Name);
            return types.Length + ":" + string.Join(",", names.ToArray());
        }

        public static string Required()
        {
            Type helper = typeof(MonoBehaviour).Assembly.GetType("OvanaEngine.AttributeHelperEngine");
            Func<Type, Type[]> get = t => (Type[])helper.GetMethod("GetRequiredComponents").Invoke(null, new object[] { t });
            return Types(get(typeof(NeedsOne))) + " " + Types(get(typeof(NeedsMore))) + " " + Types(get(typeof(ReceiverA)));
        }

        // Two wrappers of one native value are equal; one whose value is gone
        // equals null and is false; the hash is the pointer's low word.
        public static string TrackedReferences()
        {
            TrackedStandIn a = new TrackedStandIn(0x123456789A);
            TrackedStandIn b = new TrackedStandIn(0x123456789A);
            TrackedStandIn gone = new TrackedStandIn(0);
            TrackedStandIn none = null;
            return Flag(a == b) + Flag(a.Equals(b)) + Flag(a != b) + Flag(gone == null) + Flag(null == gone) + Flag(gone) +
                   Flag(a) + Flag(none) + Flag(none == null) + Flag(a == gone) + " " +
                   Attempt(() => a.GetHashCode().ToString("X"));
        }

        public static string Exceptions()
        {
            Exception[] made = { new OvanaException(), new OvanaException("m"), new OvanaException("m", new Exception()) };
            List<string> results = new List<string>();
            foreach (Exception e in made)
                results.Add(e.HResult.ToString("X") + ":" + e.Message);
            return string.Join(",", results.ToArray());
        }

        public static string Attributes()
        {
            Type helper = typeof(MonoBehaviour).Assembly.GetType("OvanaEngine.AttributeHelperEngine");
            Func<Type, Type[]> required = t => (Type[])helper.GetMethod("GetRequiredComponents").Invoke(null, new object[] { t });
            Func<Type, bool> editor = t => (bool)helper.GetMethod("CheckIsEditorScript").Invoke(null, new object[] { t });
            Type[] two = required(typeof(NeedsTwo));
            List<string> names = new List<string>();
            foreach (Type t in two)
                names.Add(t == null ? "null" : t.Name);
            names.Sort();
            return two.Length + ":" + string.Join(",", names.ToArray()) + " " + Flag(editor(typeof(EditorOnly))) +
                   Flag(editor(typeof(DerivedEditorOnly))) + Flag(editor(typeof(ReceiverA))) + " " +
                   new RuleNameAttribute("text") + "," + new RuleNameAttribute(RuleNameAttribute.Rule.None);
        }

        public static string NewScriptableObject()
        {
            DataAsset s = new DataAsset();
            return Flag(s != null) + " " + s.value + " " + Flag(s.GetInstanceID() != 0) + " " + s.ToString();
        }
    }
}
