using System;
using System.Collections;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using OvanaEngine;

// Script components the script-component and coroutine tests drive; each
// step writes a line into the journal the native tests read.
namespace OvanaTests
{
    public static class Journal
    {
        static readonly List<string> lines = new List<string>();

        public static void Add(string line)
        {
            lines.Add(line);
        }

        // Every line since the last call, joined by spaces.
        public static string Take()
        {
            string text = string.Join(" ", lines.ToArray());
            lines.Clear();
            return text;
        }
    }

    public class LifeCycle : MonoBehaviour
    {
        void Awake() { Journal.Add("Awake"); }
        void OnEnable() { Journal.Add("OnEnable"); }
        void Start() { Journal.Add("Start"); }
        void Update() { Journal.Add("Update"); }
        void OnDisable() { Journal.Add("OnDisable"); }
        void OnDestroy() { Journal.Add("OnDestroy"); }

        void OnLevelWasLoaded(int level) { Journal.Add("OnLevelWasLoaded " + level); }
        IEnumerator OnWillRenderObject() { Journal.Add("OnWillRenderObject"); yield return null; Journal.Add("OnWillRenderObject resumed"); }

        IEnumerator Loop() { while (true) { Journal.Add("Loop"); yield return null; } }
        IEnumerator Other() { while (true) { Journal.Add("Other"); yield return null; } }

        void TakesFloat(float value) { Journal.Add("float " + value.ToString(System.Globalization.CultureInfo.InvariantCulture)); }
        void TakesInt(int value) { Journal.Add("int " + value); }
        void TakesTwo(int a, int b) { Journal.Add("two"); }
    }

    // Scripts that handle the messages other components send only when asked:
    // contact and stay reports, root motion and IK.
    public class ContactReports : MonoBehaviour
    {
        void OnCollisionEnter() { Journal.Add("OnCollisionEnter"); }
    }

    public class StayReports : MonoBehaviour
    {
        void OnCollisionStay() { Journal.Add("OnCollisionStay"); }
        void OnCollisionExit() { Journal.Add("OnCollisionExit"); }
    }

    public class AnimatorHooks : MonoBehaviour
    {
        void OnAnimatorMove() { Journal.Add("OnAnimatorMove"); }
        void OnAnimatorIK(int layer) { Journal.Add("OnAnimatorIK " + layer); }
    }

    // Its message method takes an engine class where the message carries any managed object.
    public class ComponentHit : MonoBehaviour
    {
        void OnControllerColliderHit(Component hit) { Journal.Add("OnControllerColliderHit " + hit.GetType().Name); }
    }

    // Reaches the cameras, the render manager, the GUI and the audio through their hooks.
    public class AreaCallbacks : MonoBehaviour
    {
        public static bool throwInGUI;

        void Start() { Journal.Add("Start"); }
        void OnRenderObject() { Journal.Add("OnRenderObject"); }
        void OnRenderImage(object source, object destination)
        {
            Journal.Add("OnRenderImage " + (source == null ? "null" : source.GetType().Name) + " " +
                        (destination == null ? "null" : destination.GetType().Name));
        }
        void OnGUI()
        {
            Journal.Add("OnGUI");
            if (throwInGUI)
                throw new InvalidOperationException("from OnGUI");
        }
        void OnAudioFilterRead(float[] data, int channels) { Journal.Add("OnAudioFilterRead"); }
    }

    // Image filters whose OnRenderImage carries the engine's filter attributes.
    public class OpaqueFilter : MonoBehaviour
    {
        [ImageEffectOpaque]
        void OnRenderImage(RenderTexture source, RenderTexture destination) { Journal.Add("OpaqueFilter"); }
    }

    public class ToLDRFilter : MonoBehaviour
    {
        [ImageEffectTransformsToLDR]
        void OnRenderImage(RenderTexture source, RenderTexture destination) { Journal.Add("ToLDRFilter"); }
    }

    public class OpaqueToLDRFilter : MonoBehaviour
    {
        [ImageEffectOpaque, ImageEffectTransformsToLDR]
        void OnRenderImage(RenderTexture source, RenderTexture destination) { Journal.Add("OpaqueToLDRFilter"); }
    }

    // The attributes on another method of the class do not mark the filter.
    public class MarkedElsewhereFilter : MonoBehaviour
    {
        void OnRenderImage(RenderTexture source, RenderTexture destination) { Journal.Add("MarkedElsewhereFilter"); }
        [ImageEffectOpaque, ImageEffectTransformsToLDR]
        void Update() { }
    }

    // Its Update switches off the game object of the next one.
    public class Deactivator : MonoBehaviour
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void DeactivateOther();

        void Update()
        {
            Journal.Add("Deactivator.Update");
            DeactivateOther();
        }
    }

    public class Victim : MonoBehaviour
    {
        void Update() { Journal.Add("Victim.Update"); }
        void OnDisable() { Journal.Add("Victim.OnDisable"); }
    }

    // Only holds coroutines.
    public class CoroutineHost : MonoBehaviour
    {
    }

    // Throws from every callback.
    public class Thrower : MonoBehaviour
    {
        void Awake() { Journal.Add("Awake"); throw new InvalidOperationException("from Awake"); }
        void OnEnable() { Journal.Add("OnEnable"); throw new InvalidOperationException("from OnEnable"); }
        IEnumerator Start()
        {
            Journal.Add("Start");
            yield return null;
            throw new InvalidOperationException("from the coroutine");
        }
        void Update() { Journal.Add("Update"); throw new InvalidOperationException("from Update"); }
        void OnDisable() { Journal.Add("OnDisable"); throw new InvalidOperationException("from OnDisable"); }
        void OnDestroy() { Journal.Add("OnDestroy"); throw new InvalidOperationException("from OnDestroy"); }
    }

    // Destroys its own game object from the callback the test names.
    public class SelfDestroyer : MonoBehaviour
    {
        public static string when;

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void DestroyOwnGameObject(MonoBehaviour self);

        void Step(string name)
        {
            Journal.Add(name);
            if (when == name)
                DestroyOwnGameObject(this);
        }

        void Awake() { Step("Awake"); }
        void OnEnable() { Step("OnEnable"); }
        void Start() { Step("Start"); }
        void Update() { Step("Update"); }
        void OnDisable() { Step("OnDisable"); }
        void OnDestroy() { Journal.Add("OnDestroy"); }
    }

    // Enumerators the coroutine tests start.
    public static class Enumerators
    {
        public static IEnumerator YieldOnce(object value, string tag)
        {
            Journal.Add(tag + ":start");
            yield return value;
            Journal.Add(tag + ":end");
        }

        public static IEnumerator Nothing(string tag)
        {
            Journal.Add(tag + ":ran");
            yield break;
        }

        public static IEnumerator Ticks(string tag)
        {
            while (true)
            {
                Journal.Add(tag + ":tick");
                yield return null;
            }
        }

        public static IEnumerator YieldRepeatedly(object value, int count, string tag)
        {
            for (int i = 0; i < count; i++)
                yield return value;
            Journal.Add(tag + ":end");
        }

        public static object BoxedZero() { return 0; }
        public static object Seconds(float seconds) { return new WaitForSeconds(seconds); }
        public static object FixedStep() { return new WaitForFixedUpdate(); }
        public static object EndOfFrame() { return new WaitForEndOfFrame(); }
        public static object Authorization(int mode) { return Application.RequestUserAuthorization(mode); }
    }
}

namespace OvanaTests
{
    // For the dispatch benchmarks: an Update that only counts.
    public class Counter : MonoBehaviour
    {
        public static int updates;

        public void Update()
        {
            updates++;
        }
    }

    public static class QuietEnumerators
    {
        public static System.Collections.IEnumerator Forever()
        {
            while (true)
                yield return null;
        }
    }
}
