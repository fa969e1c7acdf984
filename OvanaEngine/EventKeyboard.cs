using System;
using System.Collections.Generic;

namespace OvanaEngine
{
    // Key-down events from key descriptions: modifier prefixes ("&" alt, "^"
    // control, "%" command, "#" shift) followed by a key name. The names of
    // special keys are those of the input manager: keypad keys in brackets.
    public sealed partial class Event
    {
        // How a named key sets the event: character, key code, and whether the
        // function-key flag is set (+1), cleared (-1) or left alone (0).
        struct NamedKey
        {
            public readonly string name;
            public readonly char character;
            public readonly KeyCode keyCode;
            public readonly int functionKey;

            public NamedKey(string name, char character, KeyCode keyCode, int functionKey)
            {
                this.name = name;
                this.character = character;
                this.keyCode = keyCode;
                this.functionKey = functionKey;
            }
        }

        static readonly NamedKey[] s_NamedKeys = {
            new NamedKey("[0]", '0', KeyCode.Keypad0, 0),
            new NamedKey("[1]", '1', KeyCode.Keypad1, 0),
            new NamedKey("[2]", '2', KeyCode.Keypad2, 0),
            new NamedKey("[3]", '3', KeyCode.Keypad3, 0),
            new NamedKey("[4]", '4', KeyCode.Keypad4, 0),
            new NamedKey("[5]", '5', KeyCode.Keypad5, 0),
            new NamedKey("[6]", '6', KeyCode.Keypad6, 0),
            new NamedKey("[7]", '7', KeyCode.Keypad7, 0),
            new NamedKey("[8]", '8', KeyCode.Keypad8, 0),
            new NamedKey("[9]", '9', KeyCode.Keypad9, 0),
            new NamedKey("[.]", '.', (KeyCode)266, 0),
            new NamedKey("[/]", '/', (KeyCode)267, 0),
            new NamedKey("[-]", '-', (KeyCode)269, 0),
            new NamedKey("[+]", '+', (KeyCode)270, 0),
            new NamedKey("[=]", '=', (KeyCode)272, 0),
            new NamedKey("equals", '=', (KeyCode)272, 0),
            new NamedKey("[enter]", '\n', (KeyCode)271, 0),
            new NamedKey("up", '\0', (KeyCode)273, 1),
            new NamedKey("down", '\0', (KeyCode)274, 1),
            new NamedKey("left", '\0', (KeyCode)276, 1),
            new NamedKey("right", '\0', (KeyCode)275, 1),
            new NamedKey("insert", '\0', (KeyCode)277, 1),
            new NamedKey("home", '\0', (KeyCode)278, 1),
            new NamedKey("end", '\0', (KeyCode)279, 1),
            new NamedKey("page down", '\0', (KeyCode)281, 1),
            new NamedKey("page up", '\0', (KeyCode)280, 1),
            new NamedKey("pgup", '\0', (KeyCode)280, 1),
            new NamedKey("pgdown", '\0', (KeyCode)281, 1),
            new NamedKey("backspace", '\0', (KeyCode)8, 1),
            new NamedKey("delete", '\0', (KeyCode)127, 1),
            new NamedKey("tab", '\0', (KeyCode)9, 0),
            new NamedKey("f1", '\0', (KeyCode)282, 1),
            new NamedKey("f2", '\0', (KeyCode)283, 1),
            new NamedKey("f3", '\0', (KeyCode)284, 1),
            new NamedKey("f4", '\0', (KeyCode)285, 1),
            new NamedKey("f5", '\0', (KeyCode)286, 1),
            new NamedKey("f6", '\0', (KeyCode)287, 1),
            new NamedKey("f7", '\0', (KeyCode)288, 1),
            new NamedKey("f8", '\0', (KeyCode)289, 1),
            new NamedKey("f9", '\0', (KeyCode)290, 1),
            new NamedKey("f10", '\0', (KeyCode)291, 1),
            new NamedKey("f11", '\0', (KeyCode)292, 1),
            new NamedKey("f12", '\0', (KeyCode)293, 1),
            new NamedKey("f13", '\0', (KeyCode)294, 1),
            new NamedKey("f14", '\0', (KeyCode)295, 1),
            new NamedKey("f15", '\0', (KeyCode)296, 1),
            new NamedKey("escape", '\0', (KeyCode)27, 0),
            new NamedKey("return", '\n', (KeyCode)13, -1),
            new NamedKey("space", ' ', (KeyCode)32, -1),
        };

        static Dictionary<string, int> s_KeyNameRows;

        public static Event KeyboardEvent(string key)
        {
            Event evt = new Event();
            evt.type = EventType.KeyDown;
            if (string.IsNullOrEmpty(key))
                return evt;

            int i = 0;
            EventModifiers modifiers = EventModifiers.None;
            for (; i < key.Length; ++i)
            {
                EventModifiers bit = PrefixModifier(key[i]);
                if (bit == EventModifiers.None)
                    break;
                modifiers |= bit;
            }
            evt.modifiers = modifiers;
            string name = key.Substring(i).ToLowerInvariant();

            if (s_KeyNameRows == null)
            {
                Dictionary<string, int> rows = new Dictionary<string, int>(s_NamedKeys.Length);
                for (int row = 0; row < s_NamedKeys.Length; ++row)
                    rows[s_NamedKeys[row].name] = row;
                s_KeyNameRows = rows;
            }

            int found;
            if (s_KeyNameRows.TryGetValue(name, out found))
            {
                NamedKey named = s_NamedKeys[found];
                evt.character = named.character;
                evt.keyCode = named.keyCode;
                if (named.functionKey > 0)
                    evt.modifiers |= EventModifiers.FunctionKey;
                else if (named.functionKey < 0)
                    evt.modifiers &= ~EventModifiers.FunctionKey;
                return evt;
            }

            if (name.Length == 1)
            {
                evt.character = name[0];
                evt.keyCode = (KeyCode)name[0];
                // A modified single-character key carries only its key code.
                if (evt.modifiers != EventModifiers.None)
                    evt.character = '\0';
                return evt;
            }

            // By name only: a number or a list of names is no key name.
            foreach (string keyName in Enum.GetNames(typeof(KeyCode)))
            {
                if (string.Equals(keyName, name, StringComparison.OrdinalIgnoreCase))
                {
                    evt.keyCode = (KeyCode)Enum.Parse(typeof(KeyCode), keyName);
                    return evt;
                }
            }
            Debug.LogError(string.Format("Unable to find key name that matches '{0}'", name));
            return evt;
        }

        static EventModifiers PrefixModifier(char c)
        {
            switch (c)
            {
                case '&': return EventModifiers.Alt;
                case '^': return EventModifiers.Control;
                case '%': return EventModifiers.Command;
                case '#': return EventModifiers.Shift;
                default: return EventModifiers.None;
            }
        }
    }
}
