using System;

namespace OvanaEngine
{
    // The local date and time, for the GUI's sliders.
    public static class LocalClock
    {
        public static DateTime now
        {
            get { return DateTime.Now; }
        }
    }
}
