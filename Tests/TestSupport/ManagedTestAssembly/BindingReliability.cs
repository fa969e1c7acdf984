using System;
using System.Collections;
using System.Collections.Generic;
using OvanaEngine;

// Every object-model binding called on receivers and with arguments the
// engine cannot use. Each call gives one line "call -> outcome": the result
// (null, a value, a quoted string, a type name, an array's element type and
// length), "ok" for a call without result, or the raised exception's type
// name and message. The native tests hand in null, destroyed and wrong-class
// wrappers past the parameter types, as a careless caller of the runtime could.
namespace OvanaTests
{
    public class ArgumentReceiver : MonoBehaviour
    {
        void Take(int value) { Journal.Add("Take " + value); }
        void TakeGameObject(GameObject value) { Journal.Add("TakeGameObject " + (value == null ? "null" : value.name)); }
        IEnumerator Routine() { yield return null; }
    }

    public static class BindingReliability
    {
        static readonly object Done = new object();
        static List<string> s_Lines;

        internal static string Describe(object result)
        {
            if (result == null)
                return "null";
            if (result == Done)
                return "ok";
            if (result is string)
                return "\"" + result + "\"";
            if (result is bool || result is int)
                return result.ToString();
            Array array = result as Array;
            if (array != null)
                return array.GetType().GetElementType().Name + "[" + array.Length + "]";
            return result.GetType().Name;
        }

        internal static void Run(string call, Func<object> body)
        {
            string outcome;
            try
            {
                outcome = Describe(body());
            }
            catch (Exception e)
            {
                outcome = e.GetType().Name + ":" + e.Message;
            }
            s_Lines.Add(call + " -> " + outcome);
        }

        internal static void Run(string call, Action body)
        {
            Run(call, () => { body(); return Done; });
        }

        internal static void Begin() { s_Lines = new List<string>(); }
        internal static string End() { return string.Join("\n", s_Lines.ToArray()); }

        static IEnumerator Waiting() { yield return null; }

        // ---- Receivers ---------------------------------------------------------------------------------
        public static string ObjectReceiver(OvanaEngine.Object o)
        {
            Begin();
            Run("get_name", () => o.name);
            Run("set_name", () => { o.name = "renamed"; });
            Run("ToString", () => o.ToString());
            Run("Equals", () => o.Equals("x"));
            Run("o == null", () => o == null);
            Run("bool", () => (bool)o);
            Run("Instantiate", () => OvanaEngine.Object.Instantiate(o));
            Run("InstantiateAt", () => OvanaEngine.Object.Instantiate(o, new Vector3(), new Quaternion()));
            Run("DontDestroyOnLoad", () => OvanaEngine.Object.DontDestroyOnLoad(o));
            Run("Destroy", () => OvanaEngine.Object.Destroy(o));
            Run("DestroyDelayed", () => OvanaEngine.Object.Destroy(o, 1.0f));
            return End();
        }

        public static string ComponentReceiver(Component c)
        {
            Begin();
            Run("get_gameObject", () => c.gameObject);
            Run("get_transform", () => c.transform);
            Run("get_camera", () => c.camera);
            Run("get_renderer", () => c.renderer);
            Run("get_audio", () => c.audio);
            Run("get_collider", () => c.collider);
            Run("get_tag", () => c.tag);
            Run("GetComponent", () => c.GetComponent(typeof(Transform)));
            Run("GetComponent<T>", () => c.GetComponent<Transform>());
            Run("GetComponentInChildren", () => c.GetComponentInChildren(typeof(Transform)));
            Run("GetComponentsInChildren<T>", () => c.GetComponentsInChildren<Transform>(true));
            Run("SendMessage", () => c.SendMessage("Ping"));
            Run("SendMessageUpwards", () => c.SendMessageUpwards("Ping", null, 0));
            return End();
        }

        public static string GameObjectReceiver(GameObject go)
        {
            Begin();
            Run("get_transform", () => go.transform);
            Run("get_rigidbody", () => go.rigidbody);
            Run("get_camera", () => go.camera);
            Run("get_light", () => go.light);
            Run("get_animation", () => go.animation);
            Run("get_constantForce", () => go.constantForce);
            Run("get_renderer", () => go.renderer);
            Run("get_audio", () => go.audio);
            Run("get_guiText", () => go.guiText);
            Run("get_networkView", () => go.networkView);
            Run("get_guiElement", () => go.guiElement);
            Run("get_guiTexture", () => go.guiTexture);
            Run("get_collider", () => go.collider);
            Run("get_hingeJoint", () => go.hingeJoint);
            Run("get_particleEmitter", () => go.particleEmitter);
            Run("get_particleSystem", () => go.particleSystem);
            Run("get_layer", () => go.layer);
            Run("set_layer", () => { go.layer = 3; });
            Run("get_active", () => go.active);
            Run("set_active", () => { go.active = true; });
            Run("SetActive", () => go.SetActive(true));
            Run("get_activeSelf", () => go.activeSelf);
            Run("get_activeInHierarchy", () => go.activeInHierarchy);
            Run("SetActiveRecursively", () => go.SetActiveRecursively(true));
            Run("get_isStatic", () => go.isStatic);
            Run("set_isStatic", () => { go.isStatic = true; });
            Run("get_isStaticBatchable", () => go.isStaticBatchable);
            Run("get_tag", () => go.tag);
            Run("set_tag", () => { go.tag = "Untagged"; });
            Run("CompareTag", () => go.CompareTag("Untagged"));
            Run("GetComponent", () => go.GetComponent(typeof(Transform)));
            Run("GetComponent<T>", () => go.GetComponent<ReceiverA>());
            Run("GetComponentByName", () => go.GetComponent("Transform"));
            Run("GetComponentInChildren", () => go.GetComponentInChildren(typeof(Transform)));
            Run("GetComponents", () => go.GetComponents(typeof(Component)));
            Run("GetComponents<T>", () => go.GetComponents<Transform>());
            Run("GetComponentsInChildren", () => go.GetComponentsInChildren(typeof(Component), true));
            Run("AddComponent", () => go.AddComponent("ReceiverA"));
            Run("AddComponentWithType", () => go.AddComponent(typeof(ReceiverA)));
            Run("SendMessage", () => go.SendMessage("Ping"));
            Run("SendMessageUpwards", () => go.SendMessageUpwards("Ping"));
            Run("BroadcastMessage", () => go.BroadcastMessage("Ping"));
            Run("SampleAnimation", () => go.SampleAnimation(null, 0.0f));
            return End();
        }

        public static string BehaviourReceiver(Behaviour b)
        {
            Begin();
            Run("get_enabled", () => b.enabled);
            Run("set_enabled", () => { b.enabled = true; });
            return End();
        }

        public static string MonoBehaviourReceiver(MonoBehaviour m)
        {
            Begin();
            Run("StartCoroutine_Auto", () => m.StartCoroutine(Waiting()));
            Run("StartCoroutine", () => m.StartCoroutine("Routine"));
            Run("StartCoroutineWithValue", () => m.StartCoroutine("Routine", 1));
            Run("StopCoroutine", () => m.StopCoroutine("Routine"));
            Run("StopAllCoroutines", () => m.StopAllCoroutines());
            return End();
        }

        // ---- Arguments, on live receivers ------------------------------------------------------------------
        // go carries a Transform and an ArgumentReceiver (m); dead is a
        // destroyed game object's wrapper; other is a live one.
        public static string Arguments(GameObject go, MonoBehaviour m, GameObject dead, GameObject other)
        {
            Begin();
            Transform t = go.transform;
            Run("Instantiate(dead)", () => OvanaEngine.Object.Instantiate(dead));
            Run("InstantiateAt(dead)", () => OvanaEngine.Object.Instantiate(dead, new Vector3(), new Quaternion()));
            Run("Destroy(null)", () => OvanaEngine.Object.Destroy(null));
            Run("Destroy(dead)", () => OvanaEngine.Object.Destroy(dead, 0.0f));
            Run("DontDestroyOnLoad(null)", () => OvanaEngine.Object.DontDestroyOnLoad(null));
            Run("DontDestroyOnLoad(dead)", () => OvanaEngine.Object.DontDestroyOnLoad(dead));
            Run("dead == null", () => dead == null);
            Run("dead == go", () => dead == go);
            Run("go == other", () => go == other);
            Run("go == its transform", () => go == t);
            Run("go.Equals(go)", () => go.Equals(go));
            Run("go.Equals(dead)", () => go.Equals(dead));
            Run("FindObjectsOfType(null)", () => OvanaEngine.Object.FindObjectsOfType(null));
            Run("FindObjectsOfType(string)", () => OvanaEngine.Object.FindObjectsOfType(typeof(string)));
            Run("FindObjectOfType(string)", () => OvanaEngine.Object.FindObjectOfType(typeof(string)));
            Run("set_name(null)", () => { other.name = null; return other.name; });
            Run("Find(null)", () => GameObject.Find(null));
            Run("Find(empty)", () => GameObject.Find(""));
            Run("FindWithTag(null)", () => GameObject.FindWithTag(null));
            Run("FindGameObjectsWithTag(null)", () => GameObject.FindGameObjectsWithTag(null));
            Run("FindGameObjectsWithTag(Nope)", () => GameObject.FindGameObjectsWithTag("Nope"));
            Run("CompareTag(null)", () => go.CompareTag(null));
            Run("set_tag(null)", () => { go.tag = null; });
            Run("set_layer(-1)", () => { go.layer = -1; return go.layer; });
            Run("set_layer(32)", () => { go.layer = 32; return go.layer; });
            Run("CreatePrimitive(-1)", () => GameObject.CreatePrimitive(-1));
            Run("CreatePrimitive(99)", () => GameObject.CreatePrimitive(99));
            Run("GetComponent(null)", () => go.GetComponent((Type)null));
            Run("GetComponent(string)", () => go.GetComponent(typeof(string)));
            Run("GetComponent(GameObject)", () => go.GetComponent(typeof(GameObject)));
            Run("GetComponentByName(null)", () => go.GetComponent((string)null));
            Run("GetComponentByName(GameObject)", () => go.GetComponent("GameObject"));
            Run("GetComponents(null)", () => go.GetComponents(null));
            Run("GetComponents(string)", () => go.GetComponents(typeof(string)));
            Run("GetComponentsInChildren(null)", () => go.GetComponentsInChildren(null, true));
            Run("GetComponentInChildren(null)", () => go.GetComponentInChildren(null));
            Run("t.GetComponent(null)", () => t.GetComponent(null));
            Run("AddComponent(null)", () => go.AddComponent((string)null));
            Run("AddComponent(GameObject)", () => go.AddComponent("GameObject"));
            Run("AddComponentWithType(null)", () => go.AddComponent((Type)null));
            Run("AddComponentWithType(string)", () => go.AddComponent(typeof(string)));
            Run("AddComponentWithType(GameObject)", () => go.AddComponent(typeof(GameObject)));
            Run("AddComponentWithType(Component)", () => go.AddComponent(typeof(Component)));
            Run("AddComponentWithType(Transform)", () => go.AddComponent(typeof(Transform)));
            Run("SendMessage(null)", () => go.SendMessage(null));
            Run("SendMessage(Take)", () => go.SendMessage("Take"));
            Run("SendMessage(Take,text)", () => go.SendMessage("Take", "text"));
            Run("SendMessage(Take,dead)", () => go.SendMessage("Take", dead));
            Run("SendMessage(TakeGameObject,dead)", () => go.SendMessage("TakeGameObject", dead));
            Run("SendMessage(TakeGameObject,t)", () => go.SendMessage("TakeGameObject", t));
            Run("SendMessageUpwards(null)", () => go.SendMessageUpwards(null));
            Run("BroadcastMessage(null)", () => go.BroadcastMessage(null));
            Run("t.SendMessage(null)", () => t.SendMessage(null));
            Run("t.SendMessageUpwards(null)", () => t.SendMessageUpwards(null, null, 0));
            Run("SampleAnimation(null)", () => go.SampleAnimation(null, -1.0f));
            Run("dead.PlayAnimation", () => dead.PlayAnimation(null));
            Run("dead.StopAnimation", () => dead.StopAnimation());
            Run("StartCoroutine(null enumerator)", () => m.StartCoroutine((IEnumerator)null));
            Run("StartCoroutine(null name)", () => m.StartCoroutine((string)null));
            Run("StartCoroutine(NoSuch)", () => m.StartCoroutine("NoSuch"));
            Run("StartCoroutine(Take,text)", () => m.StartCoroutine("Take", "text"));
            Run("StopCoroutine(null)", () => m.StopCoroutine(null));
            Run("Journal", () => Journal.Take());
            return End();
        }
    }
}
