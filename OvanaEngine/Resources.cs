using System;
using System.Runtime.CompilerServices;

namespace OvanaEngine
{
    // Assets of the build's resources, by path (case does not matter).
    public sealed class Resources
    {
        // Any kind of asset.
        public static Object Load(string path)
        {
            return Load(path, typeof(Object));
        }

        // The first asset of the path of that type, or a component of it on a
        // game object stored there; null when there is none.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object Load(string path, Type type);

        // Returns at once; the unloading runs later.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern AsyncOperation UnloadUnusedAssets();
    }
}
