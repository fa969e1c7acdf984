using OvanaEngine;

// A marker component that scenes may carry; nothing refers to it.
public class MarkerBehaviour : MonoBehaviour
{
}
