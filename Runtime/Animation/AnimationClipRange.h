#pragma once
// A time range of a clip as a clip of its own: every curve cut to the range
// so that it starts at 0, optionally closed into a loop one frame after the
// end. Events, sample rate, wrap mode and bounds stay with the source.

class AnimationClip;

// Appends one cut curve to destination for every curve of source with keys
// in [start, stop] (swapped when reversed).
void ExtractAnimationClipRange(AnimationClip& source, AnimationClip& destination, float start, float stop,
                               bool addLoopFrame);
