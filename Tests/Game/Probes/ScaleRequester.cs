using OvanaEngine;

// A behaviour that only files time-scale requests, one per object.
public class ScaleRequester : MonoBehaviour
{
    public static ScaleRequester Make(string name, bool persistent)
    {
        GameObject holder = new GameObject(name);
        if (persistent)
            Object.DontDestroyOnLoad(holder);
        return holder.AddComponent<ScaleRequester>();
    }
}
