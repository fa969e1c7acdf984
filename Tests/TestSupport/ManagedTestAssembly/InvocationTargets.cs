using System;
using System.Runtime.CompilerServices;

namespace OvanaTests
{
    public class Animal
    {
        public int value = 7;
        public static int calls;

        public virtual string Speak() { return "animal"; }
        public void OnlyInBase() { calls++; }
        public static void Shared() { calls++; }
    }

    public class Dog : Animal
    {
        public override string Speak() { return "dog"; }
        // Same name as the base class's parameterless method, but static and with a parameter.
        public static void OnlyInBase(int times) { calls += times; }
    }

    public class Overloads
    {
        public static string Pick(int first) { return "one"; }
        public static string Pick() { return "none"; }
    }

    public class Calls
    {
        public int counter;
        public static Calls lastInstance;

        public void Increment() { counter++; }
        public bool IsEven() { return counter % 2 == 0; }
        public string Name() { return "calls"; }
        public int Count() { return counter; }
        public void Throw() { throw new InvalidOperationException("thrown on purpose"); }
        public static void Nothing() { }
        public static void One(int a) { }
        public static void Four(int a, float b, string c, object d) { }

        public static string Ten(bool a, int b, float c, string d, object e, int[] f, string g, bool h, int i, Animal j)
        {
            return string.Format(System.Globalization.CultureInfo.InvariantCulture,
                "{0}|{1}|{2}|{3}|{4}|{5}|{6}|{7}|{8}|{9}", a, b, c, d, e == null ? "null" : e.GetType().Name,
                f == null ? -1 : f.Length, g, h, i, j == null ? "null" : j.Speak());
        }

        public static string TakesAnimal(Animal animal) { return animal == null ? "null" : animal.Speak(); }
        public static int TakesInt(int value) { return value; }
        public static bool StaticTrue() { return true; }
    }

    // Keeps objects alive from managed code and makes garbage.
    public static class Heap
    {
        static object kept;

        public static void Keep(object o) { kept = o; }
        public static object Kept() { return kept; }
        public static void MakeGarbage(int count)
        {
            object[] chain = new object[64];
            for (int i = 0; i < count; i++)
                chain[i % 64] = new byte[64 + (i % 32)];
        }
    }

    // Calls internal calls that raise, and reports what came back.
    public static class Raising
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void RaiseOvana(int length);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void RaiseNull();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void RaiseOutOfRange();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void RaiseNullObject();

        public static string Catch(int which)
        {
            try
            {
                switch (which)
                {
                    case 0: RaiseOvana(6000); break;
                    case 1: RaiseNull(); break;
                    case 2: RaiseOutOfRange(); break;
                    default: RaiseNullObject(); break;
                }
            }
            catch (Exception e)
            {
                return e.GetType().FullName + "|" + e.Message.Length + "|" + e.Message.Substring(0, Math.Min(12, e.Message.Length)) + "|" + e.HResult.ToString("X");
            }
            return "not raised";
        }
    }

    // Stands in for the engine's stack-trace utility in exception-logging tests.
    public static class FakeStackTrace
    {
        public static string processedWith;

        public static void ExtractStringFromExceptionInternal(object exception, out string message, out string stackTrace)
        {
            Exception e = (Exception)exception;
            message = e.GetType().Name + ": " + e.Message;
            stackTrace = "Calls.Throw () (at /somewhere/else/Calls.cs:10)\nCaller () (at Assets/Scripts/Caller.cs:42)\n";
        }

        public static string PostprocessStacktrace(string text, bool strip)
        {
            processedWith = text;
            return "processed " + text;
        }

        public static void ThrowingExtract(object exception, out string message, out string stackTrace)
        {
            throw new ArgumentException("no");
        }
    }
}

namespace System
{
    // A class of the same name as one of the class library's.
    public class Random
    {
    }
}
