using System.Collections;
using OvanaEngine;

// A rage meter whose level has no world-label spawner: four gains of 25
// fill it, the rage fails at its announcement a second later; a fifth gain
// starts another rage, which fails the same way. The meter and the level go on.
public class RageWithoutLabelsProbe : MonoBehaviour
{
    IEnumerator Start()
    {
        EventRelay relay = GameObject.FindWithTag(GameConstants.Tags.Player).GetComponent<EventRelay>();
        int filled = 0;
        relay.EventB += () => ++filled;
        yield return null;
        yield return null;
        for (int i = 0; i < 4; ++i)
        {
            relay.AddRage(UnitDescriptor.UnitType.Soldier);
            yield return new WaitForSeconds(0.7f);
        }
        Probe.Log("four gains of 25: level, filled", relay.RageLevel + ", " + filled);
        yield return new WaitForSeconds(1.5f);
        Probe.Log("after the first rage failed: level, pending, active",
                  relay.RageLevel + ", " + relay.RagePending + ", " + relay.rageActive);
        relay.AddRage(UnitDescriptor.UnitType.Soldier);
        Probe.Log("a fifth gain: level, filled", relay.RageLevel + ", " + filled);
        yield return new WaitForSeconds(1.5f);
        Probe.Log("after the second rage failed: level, pending, active",
                  relay.RageLevel + ", " + relay.RagePending + ", " + relay.rageActive);
        Probe.Log("cases done in frame", Time.frameCount);
    }
}
