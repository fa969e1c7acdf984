using OvanaEngine;

// Marks the object of a model swap's replacement that takes in the swapped
// unit's anchor (ModelSwapAnchor) as its child.
public class ModelSwapHolder : MonoBehaviour
{
}
