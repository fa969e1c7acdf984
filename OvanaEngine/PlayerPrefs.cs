using System.Runtime.CompilerServices;

namespace OvanaEngine
{
    // Read access to the preference strings stored on the device.
    public sealed class PlayerPrefs
    {
        // A missing key, or one holding no string, gives the empty string.
        public static string GetString(string key)
        {
            return GetString(key, "");
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string GetString(string key, string defaultValue);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool HasKey(string key);
    }
}
