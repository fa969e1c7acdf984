using System.Runtime.InteropServices;

namespace OvanaEngine
{
    public enum TouchPhase
    {
        Began = 0,
        Moved = 1,
        Stationary = 2,
        Ended = 3,
        Canceled = 4,
    }

    // One touch of the input frame: a copy of a slot of the engine's touch
    // table (32 bytes, the engine's own record).
    [StructLayout(LayoutKind.Sequential)]
    public struct Touch
    {
        public int fingerId;
        internal Vector2 m_Position;
        // Since the previous frame.
        public Vector2 deltaPosition;
        public float deltaTime;
        public int tapCount;
        public TouchPhase phase;

        public Vector2 position
        {
            get { return m_Position; }
        }
    }
}
