using System.Runtime.CompilerServices;

namespace OvanaEngine
{
    // Script messages into the engine log: level 0 message, 1 warning, 2 error.
    public sealed class Debug
    {
        const string NullMessage = "Null";

        static string TextOf(object message)
        {
            return message != null ? message.ToString() : NullMessage;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_Log(int level, string message, Object context);

        public static void Log(object message)
        {
            Internal_Log(0, TextOf(message), null);
        }

        public static void Log(object message, Object context)
        {
            Internal_Log(0, TextOf(message), context);
        }

        public static void LogError(object message)
        {
            Internal_Log(2, TextOf(message), null);
        }

        public static void LogError(object message, Object context)
        {
            Internal_Log(2, message.ToString(), context);
        }

        public static void LogWarning(object message)
        {
            Internal_Log(1, message.ToString(), null);
        }

        public static void LogWarning(object message, Object context)
        {
            Internal_Log(1, message.ToString(), context);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_DrawLine(ref Vector3 start, ref Vector3 end, ref Color color, float duration,
                                                  bool depthTest);

        public static void DrawLine(Vector3 start, Vector3 end, Color color, float duration)
        {
            INTERNAL_CALL_DrawLine(ref start, ref end, ref color, duration, true);
        }

        public static void DrawLine(Vector3 start, Vector3 end)
        {
            Color white;
            white.r = 1f;
            white.g = 1f;
            white.b = 1f;
            white.a = 1f;
            DrawLine(start, end, white, 0f);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Break();
    }
}
