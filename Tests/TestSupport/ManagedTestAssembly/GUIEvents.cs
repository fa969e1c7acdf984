using System;
using OvanaEngine;

// Script-side callers of the GUI event class: each returns what a script
// would see, an exception as its type's full name.
namespace OvanaTests
{
    public static class GUIEvents
    {
        public static string NewEvent()
        {
            Event e = new Event();
            return e.rawType + "|" + e.type + "|\"" + e.commandName + "\"|" + e.mousePosition + "|" + e.keyCode + "|" +
                   (int)e.character + "|" + e.modifiers;
        }

        public static string NumericTouchesOnlyItsBit()
        {
            Event e = new Event();
            e.modifiers = EventModifiers.Shift | EventModifiers.Alt | EventModifiers.CapsLock | EventModifiers.FunctionKey;
            int before = (int)e.modifiers;
            e.numeric = true;
            int set = (int)e.modifiers;
            e.numeric = false;
            int cleared = (int)e.modifiers;
            e.shift = false;
            e.shift = true;
            return before + "," + set + "," + cleared + "," + (int)e.modifiers + "," + e.numeric + "," + e.functionKey;
        }

        static Event Make(EventType type, KeyCode key, EventModifiers modifiers, float x)
        {
            Event e = new Event();
            e.type = type;
            e.keyCode = key;
            e.modifiers = modifiers;
            e.mousePosition = new Vector2(x, 2f);
            return e;
        }

        public static string Equality()
        {
            Event a = Make(EventType.KeyDown, KeyCode.Tab, EventModifiers.Shift, 1f);
            Event b = Make(EventType.KeyDown, KeyCode.Tab, EventModifiers.Shift, 7f);
            Event otherKey = Make(EventType.KeyDown, KeyCode.Space, EventModifiers.Shift, 1f);
            Event otherModifiers = Make(EventType.KeyDown, KeyCode.Tab, EventModifiers.Control, 1f);
            Event mouseA = Make(EventType.MouseDown, KeyCode.None, 0, 3f);
            Event mouseB = Make(EventType.MouseDown, KeyCode.Tab, 0, 3f);
            Event repaintA = Make(EventType.Repaint, KeyCode.None, 0, 0f);
            Event repaintB = Make(EventType.Repaint, KeyCode.None, 0, 0f);
            return a.Equals(b) + "," + (a.GetHashCode() == b.GetHashCode()) + "," + a.Equals(otherKey) + "," +
                   a.Equals(otherModifiers) + "," + mouseA.Equals(mouseB) + "," +
                   (mouseA.GetHashCode() == mouseB.GetHashCode()) + "," + repaintA.Equals(repaintB) + "," +
                   repaintA.Equals(repaintA) + "," + a.Equals(null) + "," + a.Equals("text");
        }

        public static string UseMakesItUsed()
        {
            Event e = new Event();
            e.type = EventType.MouseDown;
            e.Use();
            return (int)e.rawType + "," + e.type;
        }

        public static string CopyFromNull()
        {
            try
            {
                new Event((Event)null);
                return "no exception";
            }
            catch (Exception e)
            {
                return e.GetType().FullName;
            }
        }

        public static string CopyIsIndependent()
        {
            Event source = new Event();
            source.commandName = "Copy";
            source.character = 'q';
            Event copy = new Event(source);
            copy.commandName = "Paste";
            source.commandName = null;
            return "\"" + source.commandName + "\"," + copy.commandName + "," + copy.character;
        }

        // Adopts a record (its address in two halves), then lets the event go
        // and runs its finalizer.
        public static string AdoptAndDrop(int high, int low)
        {
            AdoptAndRead(new IntPtr(((long)high << 32) | (long)(uint)low));
            GC.Collect();
            GC.WaitForPendingFinalizers();
            GC.Collect();
            return "collected";
        }

        static void AdoptAndRead(IntPtr record)
        {
            Event adopted = new Event(record);
            adopted.button = 5;
        }

        public static string SetCurrent(bool toNull)
        {
            Event.current = toNull ? null : Make(EventType.KeyUp, KeyCode.None, 0, 0f);
            return Event.current == null ? "null" : Event.current.rawType.ToString();
        }

        public static string CurrentType()
        {
            return Event.current == null ? "null" : Event.current.type.ToString();
        }

        public static string Text()
        {
            Event key = Make(EventType.KeyDown, KeyCode.Tab, EventModifiers.Shift, 0f);
            Event typed = Make(EventType.KeyDown, KeyCode.Space, 0, 0f);
            typed.character = 'a';
            Event mouse = Make(EventType.MouseUp, KeyCode.None, EventModifiers.Alt, 4f);
            Event command = Make(EventType.ExecuteCommand, KeyCode.None, 0, 0f);
            command.commandName = "Copy";
            Event layout = Make(EventType.Layout, KeyCode.None, 0, 0f);
            return key + "\n" + typed + "\n" + mouse + "\n" + command + "\n" + layout;
        }
    }
}

namespace OvanaTests
{
    // Journals the current event as its OnGUI sees it; uses mouse-downs.
    public class GUIEventReader : MonoBehaviour
    {
        void OnGUI()
        {
            Event e = Event.current;
            Journal.Add(e.type + "@" + e.mousePosition);
            if (e.type == EventType.MouseDown)
                e.Use();
        }
    }
}

namespace OvanaTests
{
    // Pushes a clip and throws out of its OnGUI.
    public class GUIThrower : MonoBehaviour
    {
        void OnGUI()
        {
            Journal.Add("throw@" + Event.current.type);
            throw new InvalidOperationException("from the GUI");
        }
    }
}

namespace OvanaTests
{
    // Destroys the fixture's second game object from its first OnGUI.
    public class GUIDestroyer : MonoBehaviour
    {
        [System.Runtime.CompilerServices.MethodImpl(System.Runtime.CompilerServices.MethodImplOptions.InternalCall)]
        static extern void DestroyOther();

        void OnGUI()
        {
            Journal.Add("destroy@" + Event.current.type);
            DestroyOther();
        }
    }
}
