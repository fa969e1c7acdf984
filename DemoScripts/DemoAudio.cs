using OvanaEngine;

// On the demo's looping 3D tone: at one frame moves it from 2 m to 8 m
// straight ahead of the main camera, so that a capture of the run's sound
// shows the rolloff's level falling fourfold.
public class DemoAudio : MonoBehaviour
{
    const int MoveFrame = 150;
    const float FarDistance = 8.0f;

    int framesSeen;

    void Update()
    {
        framesSeen++;
        if (framesSeen != MoveFrame)
            return;
        Transform eye = Camera.main.transform;
        transform.position = eye.position + eye.forward * FarDistance;
        Debug.Log("DemoAudio: 3D source at 8 m");
    }
}
