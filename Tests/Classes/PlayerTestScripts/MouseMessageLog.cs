using OvanaEngine;

// For the player's tests: a renderer's script that gives its object a box
// collider (so that the emulated mouse can hit it), logs where the main
// camera sees it once, and logs each mouse message it receives with the frame.
public class MouseMessageLog : MonoBehaviour
{
    void Start()
    {
        if (GetComponent(typeof(Collider)) == null)
            gameObject.AddComponent(typeof(BoxCollider));
        Camera eye = Camera.main;
        if (eye == null)
            return;
        Vector3 point = eye.WorldToScreenPoint(transform.position);
        if (point.z > 0.0f && eye.pixelRect.Contains(point))
            Debug.Log("MouseMessageLog: " + name + " seen at " + Mathf.RoundToInt(point.x) + "," +
                      Mathf.RoundToInt(point.y));
    }

    void Message(string message)
    {
        Debug.Log("MouseMessageLog: frame " + Time.frameCount + " " + name + " " + message);
    }

    void OnMouseEnter() { Message("enter"); }
    void OnMouseOver() { Message("over"); }
    void OnMouseExit() { Message("exit"); }
    void OnMouseDown() { Message("down"); }
    void OnMouseDrag() { Message("drag"); }
    void OnMouseUpAsButton() { Message("upAsButton"); }
    void OnMouseUp() { Message("up"); }
}
