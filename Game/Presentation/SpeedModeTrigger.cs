using OvanaEngine;

// Changes the giant's speed preset when content invokes Apply by name:
// mode 0 blends to walk, mode 1 to run, over 3 s; any other mode does
// nothing. The giant's speed blender is found by tag on first use and kept;
// without a giant the call fails with the null reference.
public class SpeedModeTrigger : MonoBehaviour
{
    const float BlendSeconds = 3f;

    public int mode;
    SpeedBlender blender;

    public void Apply()
    {
        switch (mode)
        {
        case 0:
            Blender.BlendToMode1(BlendSeconds);
            break;
        case 1:
            Blender.BlendToMode2(BlendSeconds);
            break;
        }
    }

    SpeedBlender Blender
    {
        get
        {
            if (blender == null)
                blender = GameObject.FindWithTag(GameConstants.Tags.Player).GetComponent<SpeedBlender>();
            return blender;
        }
    }
}
