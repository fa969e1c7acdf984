using OvanaEngine;

// Two elements of one id without destroyDuplicate: the manager's wake-up
// raised, the element the engine lists first keeps the id, both objects
// stay, and no relayout re-placed them (laid out for 480 x 320, a relayout
// would have doubled them).
public class DuplicateIdProbe : MonoBehaviour
{
    void Update()
    {
        if (Time.frameCount != 3)
            return;
        Probe.Log("Contains(twice)", InterfaceManager.Contains("twice"));
        GameObject[] tagged = GameObject.FindGameObjectsWithTag(GameConstants.Tags.InterfaceElement);
        Probe.Log("element objects", tagged.Length);
        Probe.Log("the first listed keeps the id",
                  InterfaceManager.GetElement("twice") == tagged[0].GetComponent<InterfaceElement>());
        foreach (GameObject holder in tagged)
            Probe.Log("rectangle", InterfaceElementsProbe.Format(holder.GetComponent<InterfaceElement>().Rect));
    }
}
