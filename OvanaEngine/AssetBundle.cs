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
