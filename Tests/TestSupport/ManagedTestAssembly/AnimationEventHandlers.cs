using System;
using System.Collections;
using System.Globalization;
using System.Runtime.CompilerServices;
using OvanaEngine;

// Script components the animation event tests fire events at; each handler
// writes a line into the journal. The native calls act on the state the
// test is driving.
namespace OvanaTests
{
    public enum EventMood
    {
        Calm = 0,
        Angry = 3,
    }

    public class AnimationEventHandlers : MonoBehaviour
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetFiringTime(float time);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetFiringSpeed(float speed);
        // The event's float parameter read through its native record; NaN when unbound.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float RecordFloat(AnimationEvent e);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool RecordNamesTheFiringState(AnimationEvent e);

        static AnimationEvent kept;

        static string Text(float value)
        {
            return value.ToString(CultureInfo.InvariantCulture);
        }

        void Hit() { Journal.Add("Hit"); }
        void Mark(int index) { Journal.Add("Mark " + index); }
        void Say(string text) { Journal.Add("Say " + text); }
        void Rewind() { Journal.Add("Rewind"); SetFiringTime(0.7f); }
        void Halt() { Journal.Add("Halt"); SetFiringSpeed(0.0f); }
        void Reverse() { Journal.Add("Reverse"); SetFiringSpeed(-1.0f); }
        void Throw() { Journal.Add("Throw"); throw new InvalidOperationException("handler failed"); }

        void TakesFloat(float value) { Journal.Add("float " + Text(value)); }
        void TakesInt(int value) { Journal.Add("int " + value); }
        void TakesString(string value) { Journal.Add("string " + value); }
        void TakesEvent(AnimationEvent e)
        {
            kept = e;
            Journal.Add("event " + Text(RecordFloat(e)) + (RecordNamesTheFiringState(e) ? " sender" : " nosender"));
        }
        void TakesObject(OvanaEngine.Object value) { Journal.Add(value == null ? "object null" : "object set"); }
        void TakesMood(EventMood mood) { Journal.Add("mood " + mood); }
        void TakesTwo(int a, int b) { Journal.Add("two"); }
        void TakesDouble(double value) { Journal.Add("double"); }
        IEnumerator Later() { Journal.Add("Later"); yield return null; Journal.Add("Later resumed"); }

        // Adds events to its own clip, which moves the clip's records, then
        // reads the event it was handed and adds a copy of it (once).
        bool copied;
        void TakesEventAfterMoving(AnimationEvent e)
        {
            AnimationClip clip = GetComponent<Animation>()["Events"].clip;
            for (int i = 0; i < 16; ++i)
            {
                AnimationEvent filler = new AnimationEvent();
                filler.time = 0.95f;
                filler.functionName = "Filler";
                clip.AddEvent(filler);
            }
            Journal.Add("moved " + Text(RecordFloat(e)) + (RecordNamesTheFiringState(e) ? " sender" : " nosender"));
            if (copied)
                return;
            copied = true;
            clip.AddEvent(e);
        }

        // After its call an event handed to a handler no longer names the record.
        void CheckKept() { Journal.Add("kept " + Text(RecordFloat(kept))); }
    }

    public class AnimationEventEcho : MonoBehaviour
    {
        void Hit() { Journal.Add("Echo Hit"); }
        void Throw() { Journal.Add("Echo Throw"); }
    }
}

namespace OvanaTests
{
    // Fields a clip animates on a script; the int one no curve binds.
    public class AnimatedFields : MonoBehaviour
    {
        public float speed;
        public bool lit;
        public int count;
    }
}

namespace OvanaTests
{
    // A handler that disturbs the firing state: the test's native call stops,
    // re-times or reverses it by the event's int parameter.
    public class AnimationChaos : MonoBehaviour
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Disturb(int how);

        void Stir(int how) { Journal.Add("Stir"); Disturb(how); }
    }
}
