using OvanaEngine;

// Puts a copy of a character model prefab on each placement point when it
// starts: parented to the point, its ModelLink pointing back at this
// placer's transform, and each named clip of its animation at a random
// point of its length, so that copies side by side do not move in step.
public class PrefabPlacer : MonoBehaviour
{
    public GameObject[] placementPoints;
    public GameObject prefab;
    public string[] clipNames;

    void Start()
    {
        Transform owner = transform;
        for (int i = 0; i < placementPoints.Length; ++i)
        {
            Transform point = placementPoints[i].transform;
            GameObject placed = (GameObject)Object.Instantiate(prefab, point.position, point.rotation);
            placed.transform.parent = point;
            placed.GetComponent<ModelLink>().ownerTransform = owner;
            Animation animation = placed.GetComponent<Animation>();
            for (int j = 0; j < clipNames.Length; ++j)
                animation[clipNames[j]].normalizedTime = GameRandom.value();
        }
    }
}
