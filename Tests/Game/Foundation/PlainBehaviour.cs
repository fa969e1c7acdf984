using System;
using System.Reflection;
using System.Runtime.Serialization;
using OvanaEngine;

namespace GameTests.Foundation
{
    // A behaviour made on plain mono. The engine's base constructor is an
    // internal call that does not exist here, so the behaviour's own
    // constructor runs on an unconstructed object up to that call: its field
    // initialisers, which C# runs before the base constructor, have set the
    // fields as the engine would.
    static class PlainBehaviour
    {
        public static T Make<T>() where T : MonoBehaviour
        {
            T behaviour = (T)FormatterServices.GetUninitializedObject(typeof(T));
            try
            {
                typeof(T).GetConstructor(Type.EmptyTypes).Invoke(behaviour, null);
            }
            catch (TargetInvocationException e) when (e.InnerException is MissingMethodException)
            {
            }
            return behaviour;
        }

        // Calls an engine message by name, as the engine does.
        public static void Send(MonoBehaviour behaviour, string message)
        {
            behaviour.GetType()
                .GetMethod(message, BindingFlags.Instance | BindingFlags.NonPublic | BindingFlags.Public)
                .Invoke(behaviour, null);
        }
    }
}
