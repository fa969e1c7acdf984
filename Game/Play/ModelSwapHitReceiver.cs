using OvanaEngine;

// A unit whose model is swapped for a broken one when struck (a cart): the
// replacement takes the place of the unit's anchor and keeps the anchor, so
// the anchor's sound players outlive the unit and play the crash. A
// targeted sound player among them plays only for a credited hit that was
// not the weapon's (the giant's bare hands); the others always. It happens
// once: after it, contacts with the going unit are no hits. Grabs change
// nothing.
public class ModelSwapHitReceiver : HitReceiver
{
    // A game object under an inactive holder, carrying a ModelSwapHolder.
    public GameObject replacement;
    public bool replaced;

    protected override bool UnitReplaced
    {
        get { return replaced; }
    }

    protected override void OnGrab()
    {
    }

    // A unit without an anchor, or a replacement without a holder, stops
    // here with the engine's null-reference error: nothing raised or counted.
    protected override void OnStrike()
    {
        if (replaced)
            return;
        Transform anchor = GetComponentInChildren<ModelSwapAnchor>().transform;
        GameObject made = (GameObject)Instantiate(replacement, anchor.position, anchor.rotation);
        made.SendMessage(GameConstants.Messages.Hit, lastHit, SendMessageOptions.DontRequireReceiver);
        anchor.parent = made.GetComponent<ModelSwapHolder>().transform;
        foreach (RandomSoundPlayer player in anchor.GetComponentsInChildren<RandomSoundPlayer>())
        {
            if (!(player is TargetedSoundPlayer) || (lastHit.credited && !lastHit.byWeapon))
                player.Play();
        }
        Destroy(gameObject);
        replaced = true;
    }
}
