using System;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;
using System.Text;
using OvanaEngine;

// Every animation binding called from script code on receivers without a
// native half (never made, destroyed, freed) and with arguments the engine
// cannot use. Each case gives one line "call: outcome", the outcome being
// "ok", "ok <result>" or the exception's type and message; the native test
// compares the lines with its table and then updates what is left.
namespace OvanaTests
{
    public static class AnimationReliability
    {
        const BindingFlags AnyInstance = BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Instance;

        delegate object Call();

        static string Describe(Exception e)
        {
            if (e is TargetInvocationException && e.InnerException != null)
                e = e.InnerException;
            return e.GetType().Name + (e.Message.Length > 0 ? ": " + e.Message : "");
        }

        static string Show(object value)
        {
            if (value == null)
                return "null";
            if (value is float)
                return ((float)value).ToString("R", CultureInfo.InvariantCulture);
            if (value is OvanaEngine.Object || value is TrackedReference)
                return value.Equals(null) ? "null" : "object";
            return Convert.ToString(value, CultureInfo.InvariantCulture);
        }

        static void Run(StringBuilder lines, string name, Call call)
        {
            string outcome;
            try
            {
                object result = call();
                outcome = result == null ? "ok" : "ok " + Show(result);
            }
            catch (Exception e)
            {
                outcome = Describe(e);
            }
            lines.Append(name).Append(": ").Append(outcome).Append('\n');
        }

        static object StateAt(Animation a, int index)
        {
            return typeof(Animation).GetMethod("GetStateAtIndex", AnyInstance).Invoke(a, new object[] { index });
        }

        // ---- Receivers ------------------------------------------------------------------
        // Every member that reaches a binding through its receiver.
        static void Members(StringBuilder lines, Animation a, AnimationState s, AnimationCurve c, AnimationClip k,
                            AnimationEvent e)
        {
            Run(lines, "Animation.clip", () => a.clip);
            Run(lines, "Animation.clip=", () => { a.clip = null; return null; });
            Run(lines, "Animation.playAutomatically", () => a.playAutomatically);
            Run(lines, "Animation.playAutomatically=", () => { a.playAutomatically = false; return null; });
            Run(lines, "Animation.wrapMode", () => a.wrapMode);
            Run(lines, "Animation.wrapMode=", () => { a.wrapMode = WrapMode.Loop; return null; });
            Run(lines, "Animation.isPlaying", () => a.isPlaying);
            Run(lines, "Animation.animatePhysics", () => a.animatePhysics);
            Run(lines, "Animation.animatePhysics=", () => { a.animatePhysics = true; return null; });
            Run(lines, "Animation.animateOnlyIfVisible", () => a.animateOnlyIfVisible);
            Run(lines, "Animation.animateOnlyIfVisible=", () => { a.animateOnlyIfVisible = true; return null; });
            Run(lines, "Animation.cullingType", () => a.cullingType);
            Run(lines, "Animation.cullingType=", () => { a.cullingType = AnimationCullingType.BasedOnClipBounds; return null; });
            Run(lines, "Animation.localBounds", () => a.localBounds);
            Run(lines, "Animation.localBounds=", () => { a.localBounds = new Bounds(); return null; });
            Run(lines, "Animation[]", () => a["Events"]);
            Run(lines, "Animation.GetStateAtIndex", () => StateAt(a, 0));
            Run(lines, "Animation.GetStateCount", () => { foreach (object x in a) { } return null; });
            Run(lines, "Animation.IsPlaying", () => a.IsPlaying("Events"));
            Run(lines, "Animation.Play()", () => a.Play());
            Run(lines, "Animation.Play", () => a.Play("Events"));
            Run(lines, "Animation.CrossFade", () => { a.CrossFade("Events"); return null; });
            Run(lines, "Animation.Blend", () => { a.Blend("Events"); return null; });
            Run(lines, "Animation.CrossFadeQueued", () => a.CrossFadeQueued("Events"));
            Run(lines, "Animation.PlayQueued", () => a.PlayQueued("Events"));
            Run(lines, "Animation.Stop()", () => { a.Stop(); return null; });
            Run(lines, "Animation.Stop", () => { a.Stop("Events"); return null; });
            Run(lines, "Animation.Rewind()", () => { a.Rewind(); return null; });
            Run(lines, "Animation.Rewind", () => { a.Rewind("Events"); return null; });
            Run(lines, "Animation.Sample", () => { a.Sample(); return null; });
            Run(lines, "Animation.SyncLayer", () => { a.SyncLayer(0); return null; });
            Run(lines, "Animation.AddClip", () => { a.AddClip(k, "Other"); return null; });
            Run(lines, "Animation.RemoveClip", () => { a.RemoveClip(k); return null; });
            Run(lines, "Animation.RemoveClip(name)", () => { a.RemoveClip("Other"); return null; });
            Run(lines, "Animation.GetClipCount", () => a.GetClipCount());

            Run(lines, "AnimationState.weight", () => s.weight);
            Run(lines, "AnimationState.normalizedTime", () => s.normalizedTime);
            Run(lines, "AnimationState.normalizedTime=", () => { s.normalizedTime = 0.5f; return null; });
            Run(lines, "AnimationState.speed", () => s.speed);
            Run(lines, "AnimationState.speed=", () => { s.speed = 2; return null; });
            Run(lines, "AnimationState.length", () => s.length);
            Run(lines, "AnimationState.layer", () => s.layer);
            Run(lines, "AnimationState.layer=", () => { s.layer = 1; return null; });
            Run(lines, "AnimationState.clip", () => s.clip);
            Run(lines, "AnimationState.name", () => s.name);
            Run(lines, "AnimationState.blendMode=", () => { s.blendMode = AnimationBlendMode.Additive; return null; });
            Run(lines, "AnimationState.AddMixingTransform", () => { s.AddMixingTransform(null, true); return null; });

            Run(lines, "AnimationCurve.Evaluate", () => c.Evaluate(0));
            Run(lines, "AnimationCurve.keys", () => c.keys);
            Run(lines, "AnimationCurve.keys=", () => { c.keys = new Keyframe[] { new Keyframe(0, 1) }; return null; });
            Run(lines, "AnimationCurve.AddKey", () => c.AddKey(0, 0));
            Run(lines, "AnimationCurve.AddKey(key)", () => c.AddKey(new Keyframe(1, 1)));
            Run(lines, "AnimationCurve.MoveKey", () => c.MoveKey(0, new Keyframe()));
            Run(lines, "AnimationCurve.RemoveKey", () => { c.RemoveKey(0); return null; });
            Run(lines, "AnimationCurve[]", () => c[0]);
            Run(lines, "AnimationCurve.length", () => c.length);
            Run(lines, "AnimationCurve.SmoothTangents", () => { c.SmoothTangents(0, 0); return null; });
            Run(lines, "AnimationCurve.preWrapMode", () => c.preWrapMode);
            Run(lines, "AnimationCurve.preWrapMode=", () => { c.preWrapMode = WrapMode.Loop; return null; });
            Run(lines, "AnimationCurve.postWrapMode", () => c.postWrapMode);
            Run(lines, "AnimationCurve.postWrapMode=", () => { c.postWrapMode = WrapMode.Loop; return null; });

            Run(lines, "AnimationClip.length", () => k.length);
            Run(lines, "AnimationClip.startTime", () => k.startTime);
            Run(lines, "AnimationClip.stopTime", () => k.stopTime);
            Run(lines, "AnimationClip.frameRate", () => k.frameRate);
            Run(lines, "AnimationClip.wrapMode", () => k.wrapMode);
            Run(lines, "AnimationClip.wrapMode=", () => { k.wrapMode = WrapMode.Once; return null; });
            Run(lines, "AnimationClip.localBounds", () => k.localBounds);
            Run(lines, "AnimationClip.localBounds=", () => { k.localBounds = new Bounds(); return null; });
            Run(lines, "AnimationClip.SetCurve", () => { k.SetCurve("", typeof(Transform), "localPosition.x", null); return null; });
            Run(lines, "AnimationClip.ClearCurves", () => { k.ClearCurves(); return null; });
            Run(lines, "AnimationClip.EnsureQuaternionContinuity", () => { k.EnsureQuaternionContinuity(); return null; });
            Run(lines, "AnimationClip.AddEvent", () => { k.AddEvent(new AnimationEvent()); return null; });

            Run(lines, "AnimationEvent.time=", () => { e.time = 1; return null; });
            Run(lines, "AnimationEvent.functionName=", () => { e.functionName = "Mark"; return null; });
            Run(lines, "AnimationEvent.stringParameter=", () => { e.stringParameter = "text"; return null; });
            Run(lines, "AnimationEvent.messageOptions=", () => { e.messageOptions = SendMessageOptions.DontRequireReceiver; return null; });
        }

        // A curve and an event whose native records were freed.
        static AnimationCurve FreedCurve()
        {
            AnimationCurve curve = new AnimationCurve(new Keyframe(0, 0));
            typeof(AnimationCurve).GetMethod("Cleanup", AnyInstance).Invoke(curve, null);
            typeof(AnimationCurve).GetField("m_Ptr", AnyInstance).SetValue(curve, IntPtr.Zero);
            return curve;
        }

        static AnimationEvent FreedEvent()
        {
            AnimationEvent e = new AnimationEvent();
            typeof(AnimationEvent).GetMethod("Destroy", AnyInstance).Invoke(e, null);
            typeof(AnimationEvent).GetField("m_Ptr", AnyInstance).SetValue(e, IntPtr.Zero);
            return e;
        }

        // Receivers that were never bound to a native half.
        public static string HollowReceivers()
        {
            StringBuilder lines = new StringBuilder();
            AnimationState state = (AnimationState)Activator.CreateInstance(typeof(AnimationState), true);
            AnimationClip clip = (AnimationClip)System.Runtime.Serialization.FormatterServices.GetUninitializedObject(typeof(AnimationClip));
            AnimationCurve curve = FreedCurve();
            Members(lines, new Animation(), state, curve, clip, FreedEvent());
            GC.KeepAlive(curve);
            return lines.ToString();
        }

        // Receivers whose native halves the engine destroyed: a component, the
        // state it had, a clip.
        public static string DestroyedReceivers(Animation animation, AnimationState state, AnimationClip clip)
        {
            StringBuilder lines = new StringBuilder();
            AnimationCurve curve = FreedCurve();
            Members(lines, animation, state, curve, clip, FreedEvent());
            GC.KeepAlive(curve);
            return lines.ToString();
        }

        public static AnimationState StateOf(Animation animation, string name)
        {
            return animation[name];
        }

        // ---- Arguments ------------------------------------------------------------------
        // A live component whose clip "Events" runs over [0, 1].
        public static string Arguments(Animation a)
        {
            StringBuilder lines = new StringBuilder();
            AnimationState s = a["Events"];
            AnimationClip clip = s.clip;
            int count = a.GetClipCount();
            Run(lines, "Play(null)", () => a.Play(null));
            Run(lines, "Play(unknown)", () => a.Play("Ghost"));
            Run(lines, "Play(mode 99)", () => a.Play("Events", (PlayMode)99));
            Run(lines, "CrossFade(null)", () => { a.CrossFade(null); return null; });
            Run(lines, "CrossFade(NaN)", () => { a.CrossFade("Events", float.NaN); return null; });
            Run(lines, "Blend(null)", () => { a.Blend(null); return null; });
            Run(lines, "Blend(-1, -1)", () => { a.Blend("Events", -1, -1); return null; });
            Run(lines, "CrossFadeQueued(null)", () => a.CrossFadeQueued(null));
            Run(lines, "PlayQueued(null)", () => a.PlayQueued(null));
            Run(lines, "PlayQueued(queue 7)", () => a.PlayQueued("Events", (QueueMode)7));
            Run(lines, "IsPlaying(null)", () => a.IsPlaying(null));
            Run(lines, "Stop(null)", () => { a.Stop(null); return null; });
            Run(lines, "Rewind(null)", () => { a.Rewind(null); return null; });
            Run(lines, "this[null]", () => a[null]);
            Run(lines, "GetClip(null)", () => a.GetClip(null));
            Run(lines, "GetStateAtIndex(-1)", () => StateAt(a, -1));
            Run(lines, "GetStateAtIndex(int.MinValue)", () => StateAt(a, int.MinValue));
            Run(lines, "GetStateAtIndex(int.MaxValue)", () => StateAt(a, int.MaxValue));
            Run(lines, "SyncLayer(int.MinValue)", () => { a.SyncLayer(int.MinValue); return null; });
            Run(lines, "cullingType=99", () => { a.cullingType = (AnimationCullingType)99; return a.cullingType; });
            Run(lines, "cullingType=-1", () => { a.cullingType = (AnimationCullingType)(-1); return a.cullingType; });
            Run(lines, "cullingType=0", () => { a.cullingType = AnimationCullingType.AlwaysAnimate; return a.cullingType; });
            Run(lines, "wrapMode=77", () => { a.wrapMode = (WrapMode)77; return null; });
            Run(lines, "AddClip(null)", () => { a.AddClip(null, "Copy"); return null; });
            Run(lines, "AddClip(name null)", () => { a.AddClip(clip, null); return null; });
            Run(lines, "AddClip(frames reversed)", () => { a.AddClip(clip, "Reversed", 20, 2); return null; });
            Run(lines, "AddClip(frames below 0)", () => { a.AddClip(clip, "Below", -30, -10, true); return null; });
            Run(lines, "AddClip(frames to the end)", () => { a.AddClip(clip, "Tail", 10, int.MaxValue, true); return null; });
            Run(lines, "RemoveClip(null clip)", () => { a.RemoveClip((AnimationClip)null); return null; });
            Run(lines, "RemoveClip(null name)", () => { a.RemoveClip((string)null); return null; });
            Run(lines, "GetClipCount", () => a.GetClipCount() - count);
            Run(lines, "speed=0 then 1", () => { s.speed = 0; s.speed = 1; return s.speed; });
            Run(lines, "layer=int.MinValue", () => { s.layer = int.MinValue; return s.layer; });
            Run(lines, "blendMode=5", () => { s.blendMode = (AnimationBlendMode)5; return null; });
            Run(lines, "AddMixingTransform(null)", () => { s.AddMixingTransform(null, false); return null; });
            Run(lines, "normalizedTime=1e30", () => { s.normalizedTime = 1e30f; return null; });

            AnimationCurve c = new AnimationCurve(new Keyframe(0, 0), new Keyframe(1, 1));
            Run(lines, "new AnimationCurve(null)", () => new AnimationCurve(null).length);
            Run(lines, "curve[-1]", () => c[-1]);
            Run(lines, "curve[length]", () => c[c.length]);
            Run(lines, "curve.RemoveKey(length)", () => { c.RemoveKey(c.length); return null; });
            Run(lines, "curve.MoveKey(-1)", () => c.MoveKey(-1, new Keyframe()));
            Run(lines, "curve.MoveKey(length)", () => c.MoveKey(c.length, new Keyframe()));
            Run(lines, "curve.SmoothTangents(length)", () => { c.SmoothTangents(c.length, 0.5f); return null; });
            Run(lines, "curve.AddKey(taken time)", () => c.AddKey(new Keyframe(1, 5)));
            Run(lines, "curve.preWrapMode=99", () => { c.preWrapMode = (WrapMode)99; return null; });
            Run(lines, "curve.keys=null", () => { c.keys = null; return c.length; });
            Run(lines, "empty curve.Evaluate", () => c.Evaluate(0.5f));
            Run(lines, "Linear(0, 0, 0, 1)", () => AnimationCurve.Linear(0, 0, 0, 1).length);

            Run(lines, "SetCurve(type null)", () => { clip.SetCurve("", null, "x", c); return null; });
            Run(lines, "SetCurve(path and name null)", () => { clip.SetCurve(null, typeof(Transform), null, null); return null; });
            Run(lines, "SetCurve(no engine class)", () => { clip.SetCurve("", typeof(string), "x", c); return null; });
            Run(lines, "SetCurve(script without asset)", () => { clip.SetCurve("", typeof(CurveFields), "after", c); return null; });
            Run(lines, "AddEvent(null)", () => { clip.AddEvent(null); return null; });
            Run(lines, "AddEvent(freed)", () => { clip.AddEvent(FreedEvent()); return null; });
            Run(lines, "StringToHash(null)", () => Animator.StringToHash(null));
            return lines.ToString();
        }
    }
}
