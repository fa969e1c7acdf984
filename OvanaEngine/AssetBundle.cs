using System;
using System.Runtime.CompilerServices;

namespace OvanaEngine
{
    // A bundle of downloaded assets; nothing in this player makes one.
    public sealed class AssetBundle : Object
    {
        AssetBundle()
        {
        }
    }

    // The background load of one asset of a bundle; the engine fills its
    // fields when it makes one.
    public sealed class AssetBundleRequest : AsyncOperation
    {
        internal AssetBundle m_AssetBundle;
        internal string m_Path;
        internal Type m_Type;

        public AssetBundleRequest()
        {
        }
    }

    // The background creation of an asset bundle.
    public sealed class AssetBundleCreateRequest : AsyncOperation
    {
        AssetBundleCreateRequest()
        {
        }

        public extern AssetBundle assetBundle
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
