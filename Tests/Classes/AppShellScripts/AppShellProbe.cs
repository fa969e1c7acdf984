using OvanaEngine;

// Logs what the app shell hands a behaviour on the main camera: its frames,
// the pause and quit messages, the system information it reads, and the
// messages the native-to-script queue delivers.
public class AppShellProbe : MonoBehaviour
{
    int frame;

    void Start()
    {
        Debug.Log("AppShellProbe: dpi " + Screen.dpi + ", language " + Application.systemLanguage +
                  ", phoneLanguage '" + PlayerPrefs.GetString("phoneLanguage", "none") + "', screen " +
                  Screen.width + "x" + Screen.height);
    }

    void Update()
    {
        frame++;
        Debug.Log("AppShellProbe: Update " + frame);
    }

    void OnApplicationPause(bool paused)
    {
        Debug.Log("AppShellProbe: OnApplicationPause " + paused);
    }

    void OnApplicationQuit()
    {
        Debug.Log("AppShellProbe: OnApplicationQuit");
    }

    void QuitNow()
    {
        Debug.Log("AppShellProbe: quitting in frame " + frame);
        Application.Quit();
    }

    void Ping()
    {
        Debug.Log("AppShellProbe: ping");
    }

    void Receive(object value)
    {
        string kind = value == null ? "null" : value.GetType().FullName;
        Debug.Log("AppShellProbe: received " + kind + " '" + value + "'");
    }
}
