namespace OvanaEngine
{
    // Whether a message needs a receiver; the engine passes it on unread.
    public enum SendMessageOptions
    {
        RequireReceiver = 0,
        DontRequireReceiver = 1,
    }
}
