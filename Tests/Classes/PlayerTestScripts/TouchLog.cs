using OvanaEngine;

// For the player's tests: what a game script reads of the touches and the
// emulated mouse in each frame that has any input to show.
public class TouchLog : MonoBehaviour
{
    int frame;

    void Update()
    {
        frame++;
        string line = "TouchLog: frame " + frame + " touches " + Input.touchCount;
        for (int i = 0; i < Input.touchCount; i++)
        {
            Touch touch = Input.GetTouch(i);
            line += " [" + touch.fingerId + " " + (int)touch.phase + "]";
        }
        Vector3 mouse = Input.mousePosition;
        line += " down " + Input.GetMouseButtonDown(0) + " held " + Input.GetMouseButton(0) + " mouse " + mouse.x +
                "," + mouse.y + " fire1 " + Input.GetAxis("Fire1");
        Debug.Log(line);
    }
}
