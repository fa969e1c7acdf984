using OvanaEngine;

// A decoration of a random size: the same random scale on all three axes,
// between 0.8 and 1.2, when it starts.
public class RandomScale : MonoBehaviour
{
    const float Smallest = 0.8f;
    const float Largest = 1.2f;

    void Start()
    {
        float s = Mathf.Lerp(Smallest, Largest, GameRandom.value());
        transform.localScale = new Vector3(s, s, s);
    }
}
