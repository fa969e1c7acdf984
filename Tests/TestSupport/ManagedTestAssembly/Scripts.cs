using System;
using System.Collections;
using OvanaEngine;

// Script classes whose methods the script asset's method cache checks.
namespace OvanaTests
{
    public class CoroutineStart : MonoBehaviour
    {
        IEnumerator Start() { yield return null; }
    }

    public class PlainStart : MonoBehaviour
    {
        void Start() { }
        void Update() { }
    }

    public class CoroutineUpdate : MonoBehaviour
    {
        IEnumerator Update() { yield return null; }
    }

    public class UpdateWithParameter : MonoBehaviour
    {
        void Update(int frames) { }
    }

    public class CollisionAsCollider : MonoBehaviour
    {
        void OnCollisionEnter(Collider other) { }
    }

    public class CollisionAsObject : MonoBehaviour
    {
        void OnCollisionEnter(object other) { }
    }

    public class TriggerAsComponent : MonoBehaviour
    {
        void OnTriggerEnter(Component other) { }
    }

    public class TriggerAsCollider : MonoBehaviour
    {
        void OnTriggerEnter(Collider other) { }
    }

    public class DerivedStartWithParameter : PlainStart
    {
        void Start(int times) { }
    }

    public class TransformWatcher : MonoBehaviour
    {
        void OnTransformChanged() { }
    }

    public class TwoParameterMessage : MonoBehaviour
    {
        void OnBecameVisible(int a, int b) { }
    }

    public class AudioFilter : MonoBehaviour
    {
        void OnAudioFilterRead(float[] data, int channels) { }
    }

    public class AudioFilterWrongTypes : MonoBehaviour
    {
        void OnAudioFilterRead(string data, int channels) { }
    }

    // Thirty methods, many of them script methods and messages.
    public class Busy : MonoBehaviour
    {
        void Update() { }
        void LateUpdate() { }
        void FixedUpdate() { }
        void Awake() { }
        void Start() { }
        void OnEnable() { }
        void OnDisable() { }
        void OnGUI() { }
        void OnDestroy() { }
        void OnBecameVisible() { }
        void OnBecameInvisible() { }
        void OnApplicationQuit() { }
        void OnTriggerEnter(Collider other) { }
        void OnCollisionEnter(object other) { }
        void OnApplicationPause(bool paused) { }
        void OnLevelWasLoaded(int level) { }
        void Helper0() { }
        void Helper1() { }
        void Helper2() { }
        void Helper3() { }
        void Helper4() { }
        void Helper5() { }
        void Helper6() { }
        void Helper7() { }
        void Helper8() { }
        void Helper9() { }
        void Helper10() { }
        void Helper11() { }
        void Helper12() { }
        void Helper13() { }
    }

    public class Settings : ScriptableObject
    {
    }

    public abstract class AbstractScript : MonoBehaviour
    {
    }

    public class NeitherBase
    {
    }
}
