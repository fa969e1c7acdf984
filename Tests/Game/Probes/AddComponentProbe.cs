using OvanaEngine;

// Adds behaviours that no scene holds: their script assets let AddComponent make them.
public class AddComponentProbe : MonoBehaviour
{
    void Start()
    {
        UnusedProbe unused = gameObject.AddComponent<UnusedProbe>();
        Probe.Log("added UnusedProbe", unused != null && unused.awoken);
        Probe.Log("added ModelLink", gameObject.AddComponent(typeof(ModelLink)) != null);
        Probe.Log("added DebugTimeKeys by name", gameObject.AddComponent("DebugTimeKeys") != null);
        Probe.Log("DebugTimeKeys.benchmarkMode", DebugTimeKeys.benchmarkMode);
        // The projectiles' cases, on objects they make themselves.
        gameObject.AddComponent<ArtilleryCases>();
    }
}

// In no scene.
public class UnusedProbe : MonoBehaviour
{
    public bool awoken;

    void Awake()
    {
        awoken = true;
    }
}
