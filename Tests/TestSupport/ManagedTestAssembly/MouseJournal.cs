using OvanaEngine;

// Writes each mouse message its game object receives into the journal, as
// "<game object>.<message>".
namespace OvanaTests
{
    public class MouseJournal : MonoBehaviour
    {
        void Note(string message) { Journal.Add(gameObject.name + "." + message); }
        void OnMouseEnter() { Note("enter"); }
        void OnMouseOver() { Note("over"); }
        void OnMouseExit() { Note("exit"); }
        void OnMouseDown() { Note("down"); }
        void OnMouseUp() { Note("up"); }
        void OnMouseUpAsButton() { Note("upAsButton"); }
        void OnMouseDrag() { Note("drag"); }
    }
}
