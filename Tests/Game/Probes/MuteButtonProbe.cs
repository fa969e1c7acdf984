using OvanaEngine;

// The mute button's state (its switch and its drawing scale), logged
// whenever it changes; the listener's volume is heard in the captured sound.
public class MuteButtonProbe : MonoBehaviour
{
    string last = "";

    void LateUpdate()
    {
        MuteButton button = GameObject.Find("Mute Button").GetComponent<MuteButton>();
        string state = "sound on " + button.soundOn + ", scale " + Probe.Format(button.scale);
        if (state == last)
            return;
        last = state;
        Probe.Log("mute state in frame " + Time.frameCount, state);
    }
}
