using System.Collections.Generic;
using OvanaEngine;

// Puts objects on a model's named anchors when it starts: each object takes
// the anchor's position and rotation (as its attachment's flags say) and
// then the anchor as its parent. An anchor name the registry lacks fails
// with the null reference.
public class AnchorAttacher : MonoBehaviour
{
    public AnchorRegistry registry;
    public List<AnchorAttachment> attachments = new List<AnchorAttachment>();

    void Start()
    {
        for (int i = 0; i < attachments.Count; ++i)
        {
            AnchorAttachment attachment = attachments[i];
            Transform anchor = registry.Find(attachment.anchorName);
            for (int j = 0; j < attachment.objects.Length; ++j)
            {
                Transform attached = attachment.objects[j];
                if (attachment.snapPosition)
                    attached.position = anchor.position;
                if (attachment.snapRotation)
                    attached.rotation = anchor.rotation;
                attached.parent = anchor;
            }
        }
    }
}
