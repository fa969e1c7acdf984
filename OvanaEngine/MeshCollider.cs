namespace OvanaEngine
{
    // A collision shape made from a mesh: its hull or its triangles.
    public class MeshCollider : Collider
    {
        public MeshCollider()
        {
        }
    }
}
