namespace OvanaEngine
{
    // One entry of the download cache's index; the engine looks the type up at start.
    public struct CacheIndex
    {
        public string name;
        public int bytesUsed;
        public int expires;
    }
}
