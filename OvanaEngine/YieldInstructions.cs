using System;
using System.Reflection;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OvanaEngine
{
    // Waits the seconds of scaled game time; the engine reads the field.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class WaitForSeconds : YieldInstruction
    {
        internal float m_Seconds;

        public WaitForSeconds(float seconds)
        {
            m_Seconds = seconds;
        }
    }

    // Resumes after the next fixed step; recognised by class alone.
    public sealed class WaitForFixedUpdate : YieldInstruction
    {
        public WaitForFixedUpdate()
        {
        }
    }

    // Resumes at the end of the frame; recognised by class alone.
    public sealed class WaitForEndOfFrame : YieldInstruction
    {
        public WaitForEndOfFrame()
        {
        }
    }

    // The handle of a running coroutine, made only by the engine, which writes
    // the native pointer; the finalizer hands the record back.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class Coroutine : YieldInstruction
    {
        internal IntPtr m_Ptr;

        Coroutine()
        {
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void ReleaseCoroutine();

        ~Coroutine()
        {
            ReleaseCoroutine();
        }
    }

    // Starting a coroutine from a method name: the engine calls these by name
    // when a method's parameter does not take the argument as it is.
    public class SetupCoroutine
    {
        public SetupCoroutine()
        {
        }

        const BindingFlags InstanceFlags = BindingFlags.InvokeMethod | BindingFlags.Public | BindingFlags.NonPublic |
                                           BindingFlags.Instance;
        const BindingFlags StaticFlags = BindingFlags.InvokeMethod | BindingFlags.Public | BindingFlags.NonPublic |
                                         BindingFlags.Static;

        public static object InvokeMember(object behaviour, string name, object variable)
        {
            object[] arguments = null;
            if (variable != null)
                arguments = new object[] { variable };
            return behaviour.GetType().InvokeMember(name, InstanceFlags, null, behaviour, arguments, null, null, null);
        }

        public static object InvokeStatic(Type klass, string name, object variable)
        {
            object[] arguments = null;
            if (variable != null)
                arguments = new object[] { variable };
            return klass.InvokeMember(name, StaticFlags, null, null, arguments, null, null, null);
        }
    }
}
