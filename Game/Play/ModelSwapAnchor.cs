using OvanaEngine;

// Marks the part of a unit that outlives a model swap (its sounds, say):
// the ModelSwapHitReceiver above it puts the replacement where this stands
// and hands this part, with its children, to the replacement's holder.
public class ModelSwapAnchor : MonoBehaviour
{
}
