// A time range of a clip as a clip of its own: every curve cut to the range
// so that it starts at 0, optionally closed into a loop one frame after the
// end. Events, sample rate, wrap mode and bounds stay with the source.
#include "Runtime/Animation/AnimationClip.h"

#include <utility>

#include "Runtime/Animation/AnimationCurveUtility.h"

namespace
{
template <class T>
void CloseLoop(AnimationCurveT<T>& curve, float time)
{
    AddLoopFrame(curve, time);
}
void CloseLoop(AnimationCurveT<Quaternionf>& curve, float time)
{
    AddLoopFrame(curve, time);
    FixLoopFrameHemisphere(curve);
}

// The cut records keep the source's identity (and binding hash); their
// curves clamp at both ends.
template <class Record>
void ExtractRecords(std::vector<Record>& source, std::vector<Record>& destination, float start, float stop,
                    bool addLoopFrame, float frame)
{
    for (const Record& record : source)
    {
        Record cut = record;
        if (!ExtractCurveRange(record.curve, cut.curve, start, stop))
            continue;
        cut.curve.SetPreInfinity(1);
        cut.curve.SetPostInfinity(1);
        if (addLoopFrame)
            CloseLoop(cut.curve, (stop - start) + frame);
        destination.push_back(cut);
    }
}
} // namespace

void AnimationClip::ExtractRange(AnimationClip& source, AnimationClip& destination, float start, float stop,
                                 bool addLoopFrame)
{
    if (start > stop)
        std::swap(start, stop);
    const float frame = 1.0f / source.GetSampleRate();
    ExtractRecords(source.GetRotationCurves(), destination.GetRotationCurves(), start, stop, addLoopFrame, frame);
    ExtractRecords(source.GetPositionCurves(), destination.GetPositionCurves(), start, stop, addLoopFrame, frame);
    ExtractRecords(source.GetScaleCurves(), destination.GetScaleCurves(), start, stop, addLoopFrame, frame);
    ExtractRecords(source.GetFloatCurves(), destination.GetFloatCurves(), start, stop, addLoopFrame, frame);
}
