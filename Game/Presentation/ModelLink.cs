using OvanaEngine;

// On a character model prefab: the transform of the object that owns the
// model, which the model picker sets to its own.
public class ModelLink : MonoBehaviour
{
    public Transform ownerTransform;
}
