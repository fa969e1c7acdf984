using System;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;
using System.Text;
using OvanaEngine;

// Script-side callers of the animation classes: each case returns what a
// script would see as one line of text, so the native tests compare it whole.
namespace OvanaTests
{
    public static class AnimationCases
    {
        const BindingFlags AnyInstance = BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Instance;

        static string Describe(Exception e)
        {
            if (e is TargetInvocationException && e.InnerException != null)
                e = e.InnerException;
            return e.GetType().Name + (e.Message.Length > 0 ? ": " + e.Message : "");
        }

        static string Text(float value)
        {
            return value.ToString("R", CultureInfo.InvariantCulture);
        }

        // What the call raised, or "ok".
        static string Outcome(Action call)
        {
            try
            {
                call();
                return "ok";
            }
            catch (Exception e)
            {
                return Describe(e);
            }
        }

        static object StateAt(Animation animation, int index)
        {
            return typeof(Animation).GetMethod("GetStateAtIndex", AnyInstance).Invoke(animation, new object[] { index });
        }

        // ---- States
        public static string StateIndexBounds(Animation animation)
        {
            int count = 0;
            foreach (AnimationState state in animation)
                count++;
            return count + "; " + Outcome(() => StateAt(animation, -1)) + "; " + Outcome(() => StateAt(animation, count)) +
                   "; " + Outcome(() => StateAt(animation, 0));
        }

        public static string StateTwins(Animation animation, string name)
        {
            AnimationState first = animation[name];
            AnimationState second = animation[name];
            AnimationState missing = animation["No such state"];
            return (object.ReferenceEquals(first, second) ? "same" : "different") + " " + first.name + " " +
                   (object.ReferenceEquals(missing, null) ? "null" : "object");
        }

        // A state the component removed compares equal to null and refuses every call.
        public static string RemovedState(Animation animation, string name)
        {
            AnimationState state = animation[name];
            animation.RemoveClip(name);
            return (state == null ? "null" : "alive") + "; " + Outcome(() => { float w = state.weight; }) + "; " +
                   Outcome(() => state.normalizedTime = 0.5f);
        }

        // Bounds a script gives switch the component to culling by them; the
        // visible-only switch turned off always animates, whatever the type was.
        public static string LocalBounds(Animation animation)
        {
            Bounds before = animation.localBounds;
            Bounds box = new Bounds();
            box.center = new Vector3(0, 5, 0);
            box.extents = new Vector3(2, 2, 2);
            animation.localBounds = box;
            Bounds after = animation.localBounds;
            string set = animation.cullingType + " " + Text(after.center.y) + " " + Text(after.extents.x);
            animation.animateOnlyIfVisible = false;
            string off = animation.cullingType + " " + Text(animation.localBounds.extents.x);
            animation.animateOnlyIfVisible = true;
            return Text(before.extents.x) + "; " + set + "; " + off + "; " + animation.cullingType + " " +
                   animation.animateOnlyIfVisible;
        }

        // An unknown name from a script is logged, raises nothing and plays nothing.
        public static string UnknownName(Animation animation)
        {
            animation.Stop();
            bool played = animation.Play("Ghost");
            animation.CrossFade("Ghost");
            animation.Blend("Ghost");
            AnimationState queued = animation.PlayQueued("Ghost");
            return played + " " + animation.isPlaying + " " + (object.ReferenceEquals(queued, null) ? "null" : "state");
        }

        public static string EnumerateNothing()
        {
            GameObject owner = new GameObject("Empty animation");
            Animation animation = owner.AddComponent<Animation>();
            int count = 0;
            foreach (object state in animation)
                count++;
            return "states " + count;
        }

        // ---- Curves
        public static string EmptyCurveKeys()
        {
            Keyframe[] keys = new AnimationCurve().keys;
            return keys == null ? "null" : "length " + keys.Length;
        }

        public static string RemoveKeyBounds()
        {
            AnimationCurve curve = new AnimationCurve(new Keyframe(0, 1), new Keyframe(1, 2));
            return Outcome(() => curve.RemoveKey(curve.length)) + "; " + Outcome(() => curve.RemoveKey(-1)) + "; " +
                   Outcome(() => { Keyframe k = curve[2]; }) + "; " + Outcome(() => curve.RemoveKey(0)) + "; " + curve.length;
        }

        public static string SortedKeys()
        {
            AnimationCurve curve = new AnimationCurve();
            curve.keys = new Keyframe[] { new Keyframe(2, 20), new Keyframe(0, 0), new Keyframe(1, 10) };
            StringBuilder text = new StringBuilder();
            foreach (Keyframe key in curve.keys)
                text.Append(Text(key.time)).Append(' ');
            return text.Append(Text(curve.Evaluate(1))).ToString();
        }

        public static string LinearCurve()
        {
            Keyframe[] keys = AnimationCurve.Linear(0, 0, 2, 1).keys;
            return keys.Length + ": " + Text(keys[0].inTangent) + " " + Text(keys[0].outTangent) + " " +
                   Text(keys[1].inTangent) + " " + Text(keys[1].outTangent);
        }

        // ---- Hashing
        public static string Hashes()
        {
            return Animator.StringToHash("abc").ToString("X8") + " " + Animator.StringToHash(null) + " " +
                   Animator.StringToHash("").ToString("X8");
        }

        // ---- Events
        public static string ScriptEvent()
        {
            AnimationEvent e = new AnimationEvent();
            e.time = 0.5f;
            e.functionName = "Mark";
            e.stringParameter = "text";
            AnimationClip clip = new AnimationClip();
            clip.AddEvent(e);
            return Outcome(() => clip.AddEvent(null));
        }

        // ---- A clip made by script
        public static string ScriptClip(Animation animation)
        {
            AnimationClip clip = new AnimationClip();
            clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.Linear(0, 0, 1, 2));
            animation.AddClip(clip, "Slide");
            animation.Play("Slide");
            animation["Slide"].normalizedTime = 0.25f;
            animation.Sample();
            return Text(animation.transform.localPosition.x) + " " + Text(clip.length) + " " + animation.GetClipCount();
        }

        // ---- Every binding on a receiver with no native half
        static readonly KeyValuePair<string, Action<Animation, AnimationState, AnimationCurve, AnimationClip>>[] kCalls = {
            Call("Animation.clip", (a, s, c, k) => { AnimationClip x = a.clip; }),
            Call("Animation.clip=", (a, s, c, k) => a.clip = null),
            Call("Animation.playAutomatically", (a, s, c, k) => { bool x = a.playAutomatically; }),
            Call("Animation.wrapMode=", (a, s, c, k) => a.wrapMode = WrapMode.Loop),
            Call("Animation.isPlaying", (a, s, c, k) => { bool x = a.isPlaying; }),
            Call("Animation.IsPlaying", (a, s, c, k) => a.IsPlaying(null)),
            Call("Animation.Play", (a, s, c, k) => a.Play("x")),
            Call("Animation.Play()", (a, s, c, k) => a.Play()),
            Call("Animation.CrossFade", (a, s, c, k) => a.CrossFade(null)),
            Call("Animation.Blend", (a, s, c, k) => a.Blend("x")),
            Call("Animation.CrossFadeQueued", (a, s, c, k) => a.CrossFadeQueued("x")),
            Call("Animation.PlayQueued", (a, s, c, k) => a.PlayQueued("x")),
            Call("Animation.AddClip", (a, s, c, k) => a.AddClip(null, "x")),
            Call("Animation.RemoveClip", (a, s, c, k) => a.RemoveClip((AnimationClip)null)),
            Call("Animation.RemoveClip(name)", (a, s, c, k) => a.RemoveClip("x")),
            Call("Animation.GetClipCount", (a, s, c, k) => a.GetClipCount()),
            Call("Animation[]", (a, s, c, k) => { AnimationState x = a["x"]; }),
            Call("Animation.foreach", (a, s, c, k) => { foreach (object x in a) { } }),
            Call("Animation.animatePhysics=", (a, s, c, k) => a.animatePhysics = true),
            Call("Animation.animateOnlyIfVisible=", (a, s, c, k) => a.animateOnlyIfVisible = true),
            Call("Animation.cullingType", (a, s, c, k) => { AnimationCullingType x = a.cullingType; }),
            Call("Animation.localBounds", (a, s, c, k) => { Bounds x = a.localBounds; }),
            Call("Animation.localBounds=", (a, s, c, k) => a.localBounds = new Bounds()),
            Call("Animation.Stop", (a, s, c, k) => a.Stop()),
            Call("Animation.Stop(name)", (a, s, c, k) => a.Stop("x")),
            Call("Animation.Rewind", (a, s, c, k) => a.Rewind()),
            Call("Animation.Rewind(name)", (a, s, c, k) => a.Rewind("x")),
            Call("Animation.Sample", (a, s, c, k) => a.Sample()),
            Call("Animation.SyncLayer", (a, s, c, k) => a.SyncLayer(1)),
            Call("AnimationState.weight", (a, s, c, k) => { float x = s.weight; }),
            Call("AnimationState.normalizedTime=", (a, s, c, k) => s.normalizedTime = 1),
            Call("AnimationState.speed=", (a, s, c, k) => s.speed = 1),
            Call("AnimationState.length", (a, s, c, k) => { float x = s.length; }),
            Call("AnimationState.layer=", (a, s, c, k) => s.layer = 1),
            Call("AnimationState.clip", (a, s, c, k) => { AnimationClip x = s.clip; }),
            Call("AnimationState.name", (a, s, c, k) => { string x = s.name; }),
            Call("AnimationState.blendMode=", (a, s, c, k) => s.blendMode = AnimationBlendMode.Additive),
            Call("AnimationState.AddMixingTransform", (a, s, c, k) => s.AddMixingTransform(null, true)),
            Call("AnimationCurve.Evaluate", (a, s, c, k) => c.Evaluate(0)),
            Call("AnimationCurve.keys", (a, s, c, k) => { Keyframe[] x = c.keys; }),
            Call("AnimationCurve.keys=", (a, s, c, k) => c.keys = null),
            Call("AnimationCurve.AddKey", (a, s, c, k) => c.AddKey(0, 0)),
            Call("AnimationCurve.MoveKey", (a, s, c, k) => c.MoveKey(0, new Keyframe())),
            Call("AnimationCurve.length", (a, s, c, k) => { int x = c.length; }),
            Call("AnimationCurve.preWrapMode=", (a, s, c, k) => c.preWrapMode = WrapMode.Loop),
            Call("AnimationClip.length", (a, s, c, k) => { float x = k.length; }),
            Call("AnimationClip.frameRate", (a, s, c, k) => { float x = k.frameRate; }),
            Call("AnimationClip.wrapMode=", (a, s, c, k) => k.wrapMode = WrapMode.Once),
            Call("AnimationClip.localBounds", (a, s, c, k) => { Bounds x = k.localBounds; }),
            Call("AnimationClip.SetCurve", (a, s, c, k) => k.SetCurve("", typeof(Transform), "x", null)),
            Call("AnimationClip.ClearCurves", (a, s, c, k) => k.ClearCurves()),
            Call("AnimationClip.EnsureQuaternionContinuity", (a, s, c, k) => k.EnsureQuaternionContinuity()),
            Call("AnimationClip.AddEvent", (a, s, c, k) => k.AddEvent(new AnimationEvent())),
        };

        static KeyValuePair<string, Action<Animation, AnimationState, AnimationCurve, AnimationClip>> Call(
            string name, Action<Animation, AnimationState, AnimationCurve, AnimationClip> call)
        {
            return new KeyValuePair<string, Action<Animation, AnimationState, AnimationCurve, AnimationClip>>(name, call);
        }

        // Every call through receivers without a native half: the lines that
        // did not raise the null-reference exception, and the count tried.
        public static string HollowReceivers()
        {
            Animation animation = new Animation();
            AnimationState state = (AnimationState)Activator.CreateInstance(typeof(AnimationState), true);
            AnimationCurve curve = new AnimationCurve();
            typeof(AnimationCurve).GetMethod("Cleanup", AnyInstance).Invoke(curve, null);
            typeof(AnimationCurve).GetField("m_Ptr", AnyInstance).SetValue(curve, IntPtr.Zero);
            AnimationClip clip = (AnimationClip)System.Runtime.Serialization.FormatterServices.GetUninitializedObject(typeof(AnimationClip));
            StringBuilder wrong = new StringBuilder();
            foreach (var call in kCalls)
            {
                string outcome = Outcome(() => call.Value(animation, state, curve, clip));
                if (!outcome.StartsWith("NullReferenceException"))
                    wrong.Append(call.Key).Append(" gave ").Append(outcome).Append("; ");
            }
            GC.KeepAlive(curve);
            return wrong.ToString() + kCalls.Length + " calls";
        }
    }

    // Event handlers that act on the component whose clip fires them.
    public class AnimationClipHandlers : MonoBehaviour
    {
        void RemoveItself()
        {
            Journal.Add("RemoveItself");
            GetComponent<Animation>().RemoveClip("Events");
        }

        // Removes its clip, then moves the other state below it and samples,
        // which sorts the states while the update walks them.
        void RemoveItselfAndSort()
        {
            Journal.Add("RemoveItselfAndSort");
            Animation animation = GetComponent<Animation>();
            animation.RemoveClip("Events");
            animation["Other"].layer = -1;
            animation.Sample();
        }

        // Removes its clip, then culls by the renderers below, one of which is seen.
        void RemoveItselfAndCullByRenderers()
        {
            Journal.Add("RemoveItselfAndCullByRenderers");
            Animation animation = GetComponent<Animation>();
            animation.RemoveClip("Events");
            animation.cullingType = AnimationCullingType.BasedOnRenderers;
        }

        void Replace()
        {
            Journal.Add("Replace");
            Animation animation = GetComponent<Animation>();
            animation.AddClip(animation.clip, "Events");
        }

        void DisableOther()
        {
            Journal.Add("DisableOther");
            GameObject.Find("Other").GetComponent<Animation>().enabled = false;
        }

        void TouchEvent(AnimationEvent e)
        {
            try
            {
                e.time = 1;
                Journal.Add("changed");
            }
            catch (Exception x)
            {
                Journal.Add(x.GetType().Name + ": " + x.Message);
            }
        }
    }
}

namespace OvanaTests
{
    // A curve as a script field, stored through the curve's row.
    public class CurveFields : OvanaEngine.MonoBehaviour
    {
        public OvanaEngine.AnimationCurve curve;
        public int after = 77;
    }
}
