using OvanaEngine;

// Whether any of the keys went down this frame.
public static class SkipKeys
{
    public static readonly KeyCode[] Default = { KeyCode.Space };

    public static bool AnyDown(KeyCode[] keys)
    {
        if (keys == null)
            return false;
        for (int i = 0; i < keys.Length; ++i)
            if (Input.GetKeyDown(keys[i]))
                return true;
        return false;
    }
}
