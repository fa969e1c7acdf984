using System.Collections.Generic;
using OvanaEngine;

// Content's list of objects on a scene object, for whatever reads it; it
// has no behaviour of its own.
public class GameObjectList : MonoBehaviour
{
    public List<GameObject> objects = new List<GameObject>();
}
