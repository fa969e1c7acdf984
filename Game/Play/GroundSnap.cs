using OvanaEngine;

// Keeps a transform on the ground below it: a ray from 10 units above it,
// down to 20 units, against the ground layers. Over a hole it stays put.
public class GroundSnap : MonoBehaviour
{
    const float RayStartHeight = 10f;
    const float RayLength = 20f;

    public Transform placedTransform;
    public int snapLayers;

    void Update()
    {
        RaycastHit hit;
        if (Physics.Raycast(placedTransform.position + RayStartHeight * Vector3.up, Vector3.down, out hit, RayLength,
                            snapLayers))
            placedTransform.position = hit.point;
    }
}
