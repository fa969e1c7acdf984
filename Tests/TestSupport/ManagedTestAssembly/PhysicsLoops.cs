using OvanaEngine;

// The loop of the script ray-cast benchmark: rays straight down over a grid,
// the same rays the native reference casts through the physics manager.
namespace OvanaTests
{
    public static class PhysicsLoops
    {
        public static int DownRays(int count)
        {
            int found = 0;
            Vector3 down = new Vector3(0f, -1f, 0f);
            RaycastHit hit;
            for (int i = 0; i < count; ++i)
            {
                Vector3 origin = new Vector3((i % 100) * 0.2f - 1f, 0f, (i / 100) * 0.16f - 1f);
                if (Physics.Raycast(origin, down, out hit, 10f, -1))
                    ++found;
            }
            return found;
        }
    }
}
