using OvanaEngine;

// A trigger collider on the giant's way that ends the barrage phase when
// the giant walks into it.
public class ArtilleryStopTrigger : MonoBehaviour
{
    // An IArtilleryDirector.
    public MonoBehaviour barrage;
    public BarrageNode node;

    void OnTriggerEnter(Collider other)
    {
        node.Complete();
        IArtilleryDirector director = barrage as IArtilleryDirector;
        if (director != null)
            director.StopFiring();
    }
}
