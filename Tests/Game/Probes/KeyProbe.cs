using OvanaEngine;

// Logs the frames in which the space bar and left Alt (code 308, which the
// script library's key list does not name yet) go down and up, and whether
// the space bar is held, as scripted key steps press them.
public class KeyProbe : MonoBehaviour
{
    static readonly KeyCode[] keys = { KeyCode.Space, (KeyCode)308 };
    static readonly string[] names = { "Space", "LeftAlt" };

    void Update()
    {
        for (int i = 0; i < keys.Length; ++i)
        {
            if (Input.GetKeyDown(keys[i]))
                Probe.Log(names[i] + " down in frame", Time.frameCount);
            if (Input.GetKeyUp(keys[i]))
                Probe.Log(names[i] + " up in frame", Time.frameCount);
        }
        if (Input.GetKey(KeyCode.Space))
            Probe.Log("Space held in frame", Time.frameCount);
    }
}
