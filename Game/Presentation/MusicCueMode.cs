// What a music cue does with its track.
public enum MusicCueMode
{
    // The track becomes the music: the other tracks fade out.
    PlayAsMusic = 0,
    // The track fades in beside the others.
    FadeInBeside = 1,
}
