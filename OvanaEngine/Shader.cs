namespace OvanaEngine
{
    // A shader asset: how a material's passes draw. Materials hand it out
    // and take it; it has no members of its own.
    public sealed class Shader : Object
    {
    }
}
