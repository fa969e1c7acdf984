namespace OvanaEngine
{
    // What lies under the mouse for one kind of hit: the game object and the
    // camera that found it. Set only while both are alive, so that a
    // destroyed target is sent nothing.
    internal struct MouseHitInfo
    {
        internal GameObject target;
        internal Camera camera;

        internal void SendMessage(string name)
        {
            target.SendMessage(name, null, SendMessageOptions.DontRequireReceiver);
        }

        public static implicit operator bool(MouseHitInfo exists)
        {
            return exists.target != null && exists.camera != null;
        }

        internal static bool Compare(MouseHitInfo lhs, MouseHitInfo rhs)
        {
            return lhs.target == rhs.target && lhs.camera == rhs.camera;
        }
    }
}
