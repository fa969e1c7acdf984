using System;
using System.Collections.Generic;
using System.Reflection;
using OvanaEngine;
using Random = OvanaEngine.Random;
using Object = OvanaEngine.Object;

// Script-side callers of the time, input, random, resource, preference,
// layer and keyboard calls: each returns what a script would see, an
// exception as "<type>|<message>".
namespace OvanaTests
{
    public static class Services
    {
        static string Describe(Exception e)
        {
            if (e is TargetInvocationException && e.InnerException != null)
                e = e.InnerException;
            return e.GetType().FullName + "|" + e.Message;
        }

        static string Try(Func<object> call)
        {
            try
            {
                object value = call();
                return value == null ? "null" : value.ToString();
            }
            catch (Exception e)
            {
                return Describe(e);
            }
        }

        const BindingFlags AnyMember = BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Static | BindingFlags.Instance;

        static object Invoke(Type type, string name, object target, params object[] arguments)
        {
            foreach (MethodInfo method in type.GetMethods(AnyMember))
            {
                if (method.Name == name && method.GetParameters().Length == arguments.Length)
                    return method.Invoke(target, arguments);
            }
            throw new MissingMethodException(type.Name, name);
        }

        // ---- Time ----
        public static float TimeNow() { return Time.time; }
        public static float DeltaTime() { return Time.deltaTime; }
        public static int FrameCount() { return Time.frameCount; }
        public static float Realtime() { return Time.realtimeSinceStartup; }
        public static void SetTimeScale(float scale) { Time.timeScale = scale; }
        public static float TimeScale() { return Time.timeScale; }

        // ---- Random ----
        public static float RandomValue() { return Random.value; }
        public static float RandomRange(float min, float max) { return Random.Range(min, max); }
        public static int RandomRangeInt(int min, int max) { return Random.Range(min, max); }
        public static Vector3 OnUnitSphere() { return Random.onUnitSphere; }

        // ---- Input ----
        public static string Key(int code) { return Try(() => Input.GetKey((KeyCode)code)); }
        public static string KeyDown(int code) { return Try(() => Input.GetKeyDown((KeyCode)code)); }
        public static string KeyUp(int code) { return Try(() => Input.GetKeyUp((KeyCode)code)); }
        public static bool MouseButton(int button) { return Input.GetMouseButton(button); }
        public static bool MouseButtonDown(int button) { return Input.GetMouseButtonDown(button); }
        public static bool MouseButtonUp(int button) { return Input.GetMouseButtonUp(button); }
        public static Vector3 MousePosition() { return Input.mousePosition; }
        public static float Axis(string name) { return Input.GetAxis(name); }
        public static string CompositionString() { return Input.compositionString; }
        public static void SetCompositionCursor(float x, float y)
        {
            Vector2 position;
            position.x = x;
            position.y = y;
            Input.compositionCursorPos = position;
        }

        public static string TouchAt(int index)
        {
            try
            {
                return DescribeTouch(Input.GetTouch(index));
            }
            catch (Exception e)
            {
                return Describe(e);
            }
        }

        static string DescribeTouch(Touch touch)
        {
            return touch.fingerId + " " + touch.position.x + "," + touch.position.y + " " + touch.deltaPosition.x + ","
                + touch.deltaPosition.y + " " + touch.deltaTime + " " + touch.tapCount + " " + touch.phase;
        }

        // The array's length, each element, then whether a change to the
        // first element shows in a second read.
        public static string Touches()
        {
            Touch[] first = Input.touches;
            if (first == null)
                return "null";
            List<string> parts = new List<string>();
            parts.Add(first.Length.ToString());
            foreach (Touch touch in first)
                parts.Add(DescribeTouch(touch));
            if (first.Length > 0)
            {
                first[0].fingerId = -77;
                parts.Add("changed:" + (Input.touches[0].fingerId == -77));
            }
            return string.Join("|", parts.ToArray());
        }

        // ---- Resources ----
        public static Object Load(string path) { return Resources.Load(path); }
        public static Object LoadOfType(string path, Type type) { return Resources.Load(path, type); }
        public static string LoadNullType(string path) { return Try(() => Resources.Load(path, null)); }
        public static Type TransformType() { return typeof(Transform); }
        public static Type TextAssetType() { return typeof(TextAsset); }
        public static Type GameObjectType() { return typeof(GameObject); }
        public static AsyncOperation UnloadUnusedAssets() { return Resources.UnloadUnusedAssets(); }

        // ---- Preferences and layers ----
        public static string PrefString(string key) { return PlayerPrefs.GetString(key); }
        public static string PrefStringOr(string key, string defaultValue) { return PlayerPrefs.GetString(key, defaultValue); }
        public static bool HasPref(string key) { return PlayerPrefs.HasKey(key); }
        public static int NameToLayer(string name) { return LayerMask.NameToLayer(name); }

        // ---- Keyboards ----
        public static TouchScreenKeyboard OpenKeyboard(string text)
        {
            return TouchScreenKeyboard.Open(text, TouchScreenKeyboardType.NumberPad, true, false, true);
        }

        public static TouchScreenKeyboard OpenAlertKeyboard(string text, string placeholder)
        {
            return TouchScreenKeyboard.Open(text, TouchScreenKeyboardType.URL, false, true, false, true, placeholder);
        }

        public static string KeyboardText(TouchScreenKeyboard keyboard) { return keyboard.text; }
        public static bool KeyboardDone(TouchScreenKeyboard keyboard) { return keyboard.done; }
        public static void DestroyKeyboard(object keyboard) { Invoke(keyboard.GetType(), "Destroy", keyboard); }
        public static iPhoneKeyboard NewLegacyKeyboard() { return new iPhoneKeyboard(); }

        // ---- Benchmarks ----
        public static float RandomValueMany(int count)
        {
            float sum = 0.0f;
            for (int i = 0; i < count; i++)
                sum += Random.value;
            return sum;
        }

        public static int GetKeyMany(int count)
        {
            int held = 0;
            for (int i = 0; i < count; i++)
                held += Input.GetKey(KeyCode.UpArrow) ? 1 : 0;
            return held;
        }

        // ---- Every call with nulls, destroyed objects and odd values ----
        static void Row(List<string> rows, string name, Func<object> call)
        {
            rows.Add(name + "=" + Try(call));
        }

        // One row per call: "name=result".
        public static string CallEveryServiceWithNulls(TextAsset destroyed)
        {
            List<string> rows = new List<string>();
            Row(rows, "Resources.Load(null)", () => Resources.Load(null));
            Row(rows, "Resources.Load(null,null)", () => Resources.Load(null, null));
            Row(rows, "Resources.Load(x,destroyedType)", () => Resources.Load("x", destroyed.GetType()));
            Row(rows, "PlayerPrefs.GetString(null)", () => PlayerPrefs.GetString(null));
            Row(rows, "PlayerPrefs.GetString(null,null)", () => PlayerPrefs.GetString(null, null));
            Row(rows, "PlayerPrefs.HasKey(null)", () => PlayerPrefs.HasKey(null));
            Row(rows, "LayerMask.NameToLayer(null)", () => LayerMask.NameToLayer(null));
            Row(rows, "Input.GetAxis(null)", () => Input.GetAxis(null));
            Row(rows, "Input.GetTouch(-1)", () => Input.GetTouch(-1));
            Row(rows, "Input.GetMouseButton(int.MinValue)", () => Input.GetMouseButton(int.MinValue));
            Row(rows, "Input.GetMouseButtonDown(int.MaxValue)", () => Input.GetMouseButtonDown(int.MaxValue));
            Row(rows, "Input.GetMouseButtonUp(247)", () => Input.GetMouseButtonUp(247));
            Row(rows, "Random.Range(int.MinValue,int.MaxValue)", () => Random.Range(int.MinValue, int.MaxValue) < int.MaxValue);
            Row(rows, "Random.Range(int.MaxValue,int.MinValue)", () => Random.Range(int.MaxValue, int.MinValue) > int.MinValue);
            Row(rows, "Random.Range(NaN,1)", () => float.IsNaN(Random.Range(float.NaN, 1.0f)));
            Row(rows, "Time.timeScale(NaN)", () => { Time.timeScale = float.NaN; return "ok"; });
            Row(rows, "TouchScreenKeyboard.Open(null)", () => TouchScreenKeyboard.Open(null, TouchScreenKeyboardType.Default, false, false, false, false, null).text);
            Row(rows, "AssetBundleCreateRequest.assetBundle", () => ((AssetBundleCreateRequest)Activator.CreateInstance(typeof(AssetBundleCreateRequest), true)).assetBundle);
            Row(rows, "iPhoneKeyboard.Destroy(unbound)", () => { DestroyKeyboard(new iPhoneKeyboard()); return "ok"; });
            return string.Join("\n", rows.ToArray());
        }

        // Every key code from first to last through the three key calls, as
        // "code:held,down,up" rows of the calls' results.
        public static string EveryKeyCode(int first, int last)
        {
            List<string> rows = new List<string>();
            for (int code = first; code <= last; code++)
                rows.Add(code + ":" + Key(code) + "," + KeyDown(code) + "," + KeyUp(code));
            return string.Join("\n", rows.ToArray());
        }
    }

    // Reads the clock in its fixed and frame updates, at 0.3 speed so the
    // two differ: "fixed|frame <time> <deltaTime>" lines in the journal.
    public class ClockReader : MonoBehaviour
    {
        static string Now()
        {
            return Time.time.ToString("R", System.Globalization.CultureInfo.InvariantCulture) + " "
                + Time.deltaTime.ToString("R", System.Globalization.CultureInfo.InvariantCulture);
        }

        void Awake() { Time.timeScale = 0.3f; }
        void FixedUpdate() { Journal.Add("fixed " + Now()); }
        void Update() { Journal.Add("frame " + Now()); }
    }
}
