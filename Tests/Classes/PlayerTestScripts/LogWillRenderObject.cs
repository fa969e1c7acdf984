using OvanaEngine;

// For the player's tests: logs each time a camera is about to draw the
// renderer beside it, with the frame and the camera's name.
public class LogWillRenderObject : MonoBehaviour
{
    void OnWillRenderObject()
    {
        Camera camera = Camera.current;
        Debug.Log(name + ": OnWillRenderObject frame " + Time.frameCount + " camera " +
                  (camera != null ? camera.name : "none"));
    }
}
