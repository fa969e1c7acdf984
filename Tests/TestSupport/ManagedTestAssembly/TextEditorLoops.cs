using System.Collections;
using OvanaEngine;

// Loops the key handling benchmark times: key presses through the text
// editor's command table, and the plain table lookup they are measured against.
namespace OvanaTests
{
    public static class TextEditorLoops
    {
        static readonly TextEditor s_Editor = NewEditor();
        // "right": a key command that moves the cursor; "^q": no command.
        static readonly Event s_Hit = Event.KeyboardEvent("right");
        static readonly Event s_Miss = Event.KeyboardEvent("^q");
        static readonly Hashtable s_Table = NewTable();
        static readonly object s_Key = 1;

        static TextEditor NewEditor()
        {
            TextEditor editor = new TextEditor();
            editor.content.text = "some text to walk through";
            return editor;
        }

        static Hashtable NewTable()
        {
            Hashtable table = new Hashtable();
            for (int i = 0; i < 60; ++i)
                table[i] = i;
            return table;
        }

        public static int KeyHits(int count)
        {
            int handled = 0;
            for (int i = 0; i < count; ++i)
            {
                s_Editor.cursorIndex = s_Editor.anchorIndex = 0;
                if (s_Editor.HandleKeyEvent(s_Hit))
                    handled++;
            }
            return handled;
        }

        public static int KeyMisses(int count)
        {
            int handled = 0;
            for (int i = 0; i < count; ++i)
            {
                if (s_Editor.HandleKeyEvent(s_Miss))
                    handled++;
            }
            return handled;
        }

        public static int BoxedLookups(int count)
        {
            int found = 0;
            for (int i = 0; i < count; ++i)
            {
                if (s_Table[s_Key] != null)
                    found++;
            }
            return found;
        }
    }
}
