namespace OvanaEngine
{
    // Draws the mesh of the game object's mesh filter.
    public class MeshRenderer : Renderer
    {
    }
}
