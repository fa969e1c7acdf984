using System;
using System.Collections.Generic;
using System.Reflection;
using System.Runtime.CompilerServices;
using OvanaEngine;

// Script-side callers of the engine's internal calls: each returns what a
// script would see, an exception as "<type>|<message>".
namespace OvanaTests
{
    public static class Bindings
    {
        static string Describe(Exception e)
        {
            if (e is TargetInvocationException && e.InnerException != null)
                e = e.InnerException;
            return e.GetType().FullName + "|" + e.Message;
        }

        // ---- Conversions (calls the tests register) ----
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int TagOf(string name);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool BooleanWord(int word);

        public static string Tag(string name)
        {
            try { return TagOf(name).ToString(); }
            catch (Exception e) { return Describe(e); }
        }

        public static bool ReadBooleanWord(int word)
        {
            return BooleanWord(word);
        }

        // ---- Text assets ----
        public static string TextOf(TextAsset asset)
        {
            try { return asset.text; }
            catch (Exception e) { return Describe(e); }
        }

        public static string ToStringOf(TextAsset asset)
        {
            return asset.ToString();
        }

        // A wrapper made by script code: instance ID 0, no native pointer.
        public static TextAsset NewTextAsset()
        {
            return new TextAsset();
        }

        // ---- Application ----
        public static string Version() { return Application.ovanaVersion; }
        public static int Platform() { return Application.platform; }
        public static float StreamProgress(int index) { return Application.GetStreamProgressForLevel(index); }
        public static float StreamProgressByName(string name) { return Application.GetStreamProgressForLevel(name); }
        public static AsyncOperation LoadAdditive(int index) { return Application.LoadLevelAdditiveAsync(index); }
        public static AsyncOperation LoadByName(string name) { return Application.LoadLevelAsync(name); }
        public static bool IsDone(AsyncOperation operation) { return operation.isDone; }
        public static float Progress(AsyncOperation operation) { return operation.progress; }

        public static void QuitThenCancel()
        {
            Application.Quit();
            Application.CancelQuit();
        }

        public static void Quit() { Application.Quit(); }
        public static void ExternalEval(string script) { Application.ExternalEval(script); }
        public static void CommitSuicide(int mode) { Application.CommitSuicide(mode); }

        // ---- The log callback ----
        static readonly List<string> received = new List<string>();

        static void Record(string message, string stackTrace, LogType type)
        {
            lock (received)
                received.Add(message + "|" + stackTrace + "|" + (int)type);
        }

        public static void RegisterCallback(bool threaded)
        {
            lock (received)
                received.Clear();
            if (threaded)
                Application.RegisterLogCallbackThreaded(Record);
            else
                Application.RegisterLogCallback(Record);
        }

        public static void UnregisterCallback() { Application.RegisterLogCallback(null); }

        public static string Received()
        {
            lock (received)
                return string.Join("\n", received.ToArray());
        }

        // ---- Debug and the log writer ----
        public static string Log(object message)
        {
            try { Debug.Log(message); return "ok"; }
            catch (Exception e) { return Describe(e); }
        }

        public static string LogWarning(object message)
        {
            try { Debug.LogWarning(message); return "ok"; }
            catch (Exception e) { return Describe(e); }
        }

        public static void LogAtLevel(int level, string message)
        {
            typeof(Debug).GetMethod("Internal_Log", BindingFlags.NonPublic | BindingFlags.Static)
                .Invoke(null, new object[] { level, message, null });
        }

        public static void ConsoleThroughWriter(string text)
        {
            System.IO.TextWriter previous = Console.Out;
            OvanaLogWriter.Init();
            Console.Write(text);
            OvanaLogWriter.WriteStringToOvanaLog(null);
            Console.SetOut(previous);
        }

        // ---- Every binding with nulls and destroyed objects ----
        delegate object Call();

        static void Row(List<string> rows, string name, Call call)
        {
            string result;
            try
            {
                object value = call();
                result = value == null ? "null" : value.ToString();
            }
            catch (Exception e)
            {
                result = Describe(e);
            }
            rows.Add(name + "=" + result);
        }

        static object Invoke(Type type, string name, object target, params object[] arguments)
        {
            const BindingFlags flags = BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Static | BindingFlags.Instance;
            foreach (MethodInfo method in type.GetMethods(flags))
            {
                if (method.Name == name && method.GetParameters().Length == arguments.Length)
                    return method.Invoke(target, arguments);
            }
            throw new MissingMethodException(type.Name, name);
        }

        // One row per call: "name=result". The destroyed asset's wrapper
        // outlives its engine object.
        public static string CallEveryBindingWithNulls(TextAsset destroyed)
        {
            List<string> rows = new List<string>();
            Type app = typeof(Application);
            Row(rows, "TextAsset.text(destroyed)", () => destroyed.text);
            Row(rows, "TextAsset.text(unbound)", () => new TextAsset().text);
            Row(rows, "TextAsset.ToString(destroyed)", () => destroyed.ToString());
            Row(rows, "Debug.Internal_Log(null,null)", () => Invoke(typeof(Debug), "Internal_Log", null, 0, null, null));
            Row(rows, "Debug.Internal_Log(null,destroyed)", () => Invoke(typeof(Debug), "Internal_Log", null, 2, null, destroyed));
            Row(rows, "Debug.Log(null,destroyed)", () => { Debug.Log(null, destroyed); return "ok"; });
            Row(rows, "Debug.LogError(null,destroyed)", () => { Debug.LogError(null, destroyed); return "ok"; });
            Row(rows, "Debug.Break", () => { Debug.Break(); return "ok"; });
            Row(rows, "Debug.DrawLine", () => { Debug.DrawLine(new Vector3(), new Vector3()); return "ok"; });
            Row(rows, "OvanaLogWriter.WriteStringToOvanaLog(null)", () => { OvanaLogWriter.WriteStringToOvanaLog(null); return "ok"; });
            Row(rows, "Application.LoadLevelAsync(null,-1)", () => Invoke(app, "LoadLevelAsync", null, null, -1, false, false));
            Row(rows, "Application.LoadLevelAsync(null,99)", () => Invoke(app, "LoadLevelAsync", null, null, 99, true, true));
            Row(rows, "Application.GetStreamProgressForLevel(null)", () => Application.GetStreamProgressForLevel((string)null));
            Row(rows, "Application.CanStreamedLevelBeLoaded(null)", () => Application.CanStreamedLevelBeLoaded((string)null));
            Row(rows, "Application.CanStreamedLevelBeLoaded(-1)", () => Application.CanStreamedLevelBeLoaded(-1));
            Row(rows, "Application.GetNumericOvanaVersion(null)", () => Invoke(app, "GetNumericOvanaVersion", null, (string)null));
            Row(rows, "Application.DontDestroyOnLoad(null)", () => { Application.DontDestroyOnLoad(null); return "ok"; });
            Row(rows, "Application.DontDestroyOnLoad(destroyed)", () => { Application.DontDestroyOnLoad(destroyed); return "ok"; });
            Row(rows, "Application.OpenURL(null)", () => { Application.OpenURL(null); return "ok"; });
            Row(rows, "Application.Internal_ExternalCall(null)", () => Invoke(app, "Internal_ExternalCall", null, (string)null));
            Row(rows, "Application.ExternalEval(null)", () => { Application.ExternalEval(null); return "ok"; });
            Row(rows, "Application.ExternalCall(null,null)", () => { Application.ExternalCall(null, null); return "ok"; });
            Row(rows, "Application.CaptureScreenshot(null)", () => { Application.CaptureScreenshot(null); return "ok"; });
            Row(rows, "Application.CommitSuicide(3)", () => { Application.CommitSuicide(3); return "ok"; });
            Row(rows, "Application.HasUserAuthorization(0)", () => Application.HasUserAuthorization(0));
            Row(rows, "Application.RegisterLogCallback(null)", () => { Application.RegisterLogCallback(null); return "ok"; });
            foreach (PropertyInfo property in app.GetProperties(BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Static))
            {
                if (property.GetGetMethod(true) != null)
                {
                    PropertyInfo read = property;
                    Row(rows, "Application." + read.Name, () => read.GetValue(null, null));
                }
            }
            Row(rows, "AsyncOperation.isDone(null)", () => ((AsyncOperation)null).isDone);
            Row(rows, "AsyncOperation.isDone(unbound)", () => Invoke(typeof(AsyncOperation), "get_isDone", UnboundOperation()));
            Row(rows, "AsyncOperation.progress(unbound)", () => Invoke(typeof(AsyncOperation), "get_progress", UnboundOperation()));
            Row(rows, "AsyncOperation.allowSceneActivation(unbound)", () => Invoke(typeof(AsyncOperation), "set_allowSceneActivation", UnboundOperation(), true));
            Row(rows, "AsyncOperation.InternalDestroy(unbound)", () => Invoke(typeof(AsyncOperation), "InternalDestroy", UnboundOperation()));
            return string.Join("\n", rows.ToArray());
        }

        // An operation handle no engine call made: its native pointer is 0.
        static AsyncOperation UnboundOperation()
        {
            return (AsyncOperation)Activator.CreateInstance(typeof(AsyncOperation), true);
        }

        // ---- Benchmarks ----
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void NativeNothing();

        [MethodImpl(MethodImplOptions.NoInlining)]
        static void ManagedNothing()
        {
        }

        public static void CallNativeNothing(int count)
        {
            for (int i = 0; i < count; i++)
                NativeNothing();
        }

        public static void CallManagedNothing(int count)
        {
            for (int i = 0; i < count; i++)
                ManagedNothing();
        }

        public static void DebugLogMany(int count)
        {
            for (int i = 0; i < count; i++)
                Debug.Log("benchmark");
        }
    }
}
