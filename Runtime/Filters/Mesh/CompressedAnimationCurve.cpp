/*
 * Squeezes a rotation curve into bit-packed vectors and expands it again. CompressQuatCurve splits
 * the keys into times, values and slopes and packs each on its own; DecompressQuatCurve first has
 * IsSound compare the three counts, then joins the parts by key index. Packing and unpacking
 * mirror each other, so bit widths, the order of fields and the layout of the slopes must change
 * on both sides together.
 */
#include "Runtime/Filters/Mesh/CompressedAnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Filters/Mesh/PackedBitVector.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
const int kFlagBits = 3;
const int kQuaternionBits = 32;
const float kTimeCodesPerSecond = 100.0f;
const double kSecondsPerTimeCode = 0.01;
const int kSlopeBits = 6;

// The component after the dropped one gets 9 bits, the other two 10, so a quaternion fills 32 bits.
int ComponentBits(int component, int dropped) { return component == (dropped + 1) % 4 ? 9 : 10; }

std::uint32_t TimeCode(float time, float origin)
{
    // Later truncated to whole hundredths: 0.25 s after the origin gives 25, and 0.259 s gives 25
    // too.
    const float code = (time - origin) * kTimeCodesPerSecond;
    // A NaN or out-of-range time has no unsigned code; keep it within the code range.
    if (!(code > 0.0f))
        return 0;
    // Converting a float of 2^32 or more to a 32-bit unsigned integer is undefined in C++, so the
    // code is capped first.
    return code >= 4294967296.0f ? 0xFFFFFFFFu : std::uint32_t(code);
}

bool SlopesDiffer(const KeyframeT<Quaternionf>& key) { return key.inSlope != key.outSlope; }
} // namespace

void CompressedAnimationCurve::PackQuaternions(PackedQuatVector& vector, const Quaternionf* quaternions,
                                               std::size_t count)
{
    vector.m_NumItems = std::uint32_t(count);
    vector.m_Data.assign(count * (kQuaternionBits / 8), 0);
    std::uint64_t position = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        const Quaternionf& q = quaternions[i];
        int dropped = 0;
        // Finds the component of largest magnitude; a tie keeps the lower index. Dropping the
        // largest keeps its rebuilding by square root accurate, and needs a sign bit because the
        // root is never negative.
        for (int j = 1; j < 4; ++j)
            if (std::fabs(q[j]) > std::fabs(q[dropped]))
                dropped = j;
        const std::uint32_t flag = std::uint32_t(dropped) + (q[dropped] < 0.0f ? 4u : 0u);
        PackedBitVector::WriteBits(vector.m_Data.data(), position, flag, kFlagBits);
        position += kFlagBits;
        for (int j = 0; j < 4; ++j)
        {
            if (j == dropped)
                continue;
            const int bits = ComponentBits(j, dropped);
            const float largest = float((1u << bits) - 1);
            // NaN compares false both ways and so ends at 0.
            const float unit = std::min(std::max((q[j] + 1.0f) * 0.5f, 0.0f), 1.0f);
            // The code is cut down, not rounded, so 0 does not come back exactly: in 10 bits 0.5 *
            // 1023 gives 511, which decodes to about -0.001.
            const std::uint32_t code = std::isnan(unit) ? 0u : std::uint32_t(unit * largest);
            PackedBitVector::WriteBits(vector.m_Data.data(), position, code, bits);
            position += bits;
        }
    }
}

// Does not compare the item count with the bytes held, so the vector must have passed IsSound, and
// out must have room for m_NumItems values.
void CompressedAnimationCurve::UnpackQuaternions(const PackedQuatVector& vector, Quaternionf* out)
{
    std::uint64_t position = 0;
    for (std::uint32_t i = 0; i < vector.m_NumItems; ++i)
    {
        const std::uint32_t flag = PackedBitVector::ReadBits(vector.m_Data.data(), position, kFlagBits);
        position += kFlagBits;
        const int dropped = int(flag & 3);
        Quaternionf q;
        float squares = 0.0f;
        for (int j = 0; j < 4; ++j)
        {
            if (j == dropped)
                continue;
            const int bits = ComponentBits(j, dropped);
            const double largest = double((1u << bits) - 1);
            const std::uint32_t code = PackedBitVector::ReadBits(vector.m_Data.data(), position, bits);
            position += bits;
            q[j] = float(code / (largest * 0.5) - 1.0);
            squares += q[j] * q[j];
        }
        // Packed quaternions keep the three others below 1 in sum of squares;
        // a damaged stream could exceed it, which would give NaN.
        q[dropped] = std::sqrt(std::max(1.0f - squares, 0.0f));
        if (flag & 4)
            q[dropped] = -q[dropped];
        out[i] = q;
    }
}

void CompressedAnimationCurve::CompressQuatCurve(const RotationCurve& curve)
{
    const std::size_t count = curve.GetKeyCount();
    // Stays 0 unless a key lies before time 0; then the earliest key becomes the origin, so no
    // code needs a sign.
    float origin = 0.0f;
    for (std::size_t i = 0; i < count; ++i)
        origin = std::min(origin, curve.GetKey(i).time);

    std::vector<std::uint32_t> times(count);
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::uint32_t code = TimeCode(curve.GetKey(i).time, origin);
        // Keys at 0, 0.5 and 1.25 s have codes 0, 50 and 125 and are stored as 0, 50 and 75. The
        // keys must be in ascending time, since a smaller code after a larger one would wrap the
        // unsigned difference.
        times[i] = code - previous;
        previous = code;
    }
    PackedBitVector::PackInts(m_Times, times.data(), times.size());

    std::vector<Quaternionf> values(count);
    for (std::size_t i = 0; i < count; ++i)
        values[i] = curve.GetKey(i).value;
    PackQuaternions(m_Values, values.data(), values.size());

    // Separate out-slopes only when some key needs them; otherwise the decoder reuses the in-slopes.
    bool separateOutSlopes = false;
    for (std::size_t i = 0; i < count; ++i)
        separateOutSlopes = separateOutSlopes || SlopesDiffer(curve.GetKey(i));
    std::vector<float> slopes;
    slopes.reserve(count * (separateOutSlopes ? 8 : 4));
    // The in-slopes of the whole curve come first and the out-slopes follow as a second block, so
    // 3 keys give 12 floats or 24. The decoder tells the two forms apart by that count.
    for (std::size_t i = 0; i < count; ++i)
        slopes.insert(slopes.end(), curve.GetKey(i).inSlope.GetPtr(), curve.GetKey(i).inSlope.GetPtr() + 4);
    if (separateOutSlopes)
        for (std::size_t i = 0; i < count; ++i)
            slopes.insert(slopes.end(), curve.GetKey(i).outSlope.GetPtr(), curve.GetKey(i).outSlope.GetPtr() + 4);
    PackedBitVector::PackFloats(m_Slopes, slopes.data(), 1, sizeof(float), int(slopes.size()), kSlopeBits, false);

    m_PreInfinity = curve.GetPreInfinity();
    m_PostInfinity = curve.GetPostInfinity();
    m_Path = curve.GetPath();
}

bool CompressedAnimationCurve::IsSound() const
{
    // 64 bits wide, so that multiplying a damaged count by 8 cannot wrap and pass the comparisons.
    const std::uint64_t keys = m_Times.m_NumItems;
    return PackedBitVector::IsSound(m_Times) && PackedBitVector::IsSound(m_Slopes) && m_Values.m_NumItems == keys &&
           m_Values.m_Data.size() >= keys * (kQuaternionBits / 8) &&
           (m_Slopes.m_NumItems == keys * 4 || m_Slopes.m_NumItems == keys * 8);
}

bool CompressedAnimationCurve::DecompressQuatCurve(RotationCurve& curve) const
{
    const bool sound = IsSound();
    // The values vector backs the key count with four bytes a key, so nothing below allocates more than the file holds.
    const std::size_t count = sound ? m_Times.m_NumItems : 0;
    std::vector<KeyframeT<Quaternionf>> keys(count);
    if (sound)
    {
        std::vector<std::uint32_t> times(count);
        PackedBitVector::UnpackInts(m_Times, times.data());
        std::vector<Quaternionf> values(count);
        UnpackQuaternions(m_Values, values.data());
        std::vector<float> slopes(m_Slopes.m_NumItems);
        PackedBitVector::UnpackFloats(m_Slopes, slopes.data(), 1, sizeof(float));
        const bool separateOutSlopes = m_Slopes.m_NumItems == count * 8;
        // The differences are summed as integers and scaled once per key, so rounding errors do
        // not add up along the curve: 0, 50 and 75 give back 0, 0.5 and 1.25 s.
        std::uint64_t codes = 0;
        for (std::size_t i = 0; i < count; ++i)
        {
            codes += times[i];
            keys[i].time = float(double(codes) * kSecondsPerTimeCode);
            keys[i].value = values[i];
            keys[i].inSlope = Quaternionf(slopes[4 * i], slopes[4 * i + 1], slopes[4 * i + 2], slopes[4 * i + 3]);
            // With 3 keys, key 1 has its in-slope at floats 4 to 7 and its separate out-slope at
            // 16 to 19.
            const float* out = separateOutSlopes ? &slopes[4 * (count + i)] : &slopes[4 * i];
            keys[i].outSlope = Quaternionf(out[0], out[1], out[2], out[3]);
        }
    }
    else
    {
        ErrorString(Format("Rotation curve '%s' has a corrupted compressed form; it loads without keys",
                           m_Path.c_str()));
    }
    // Also runs for an unsound form: the curve then gets an empty key list but still its path and
    // infinity modes, and the caller learns of it from the result.
    curve.AssignKeys(keys.data(), keys.size());
    curve.SetPreInfinity(m_PreInfinity);
    curve.InvalidateCache();
    curve.SetPostInfinity(m_PostInfinity);
    curve.InvalidateCache();
    curve.SetPath(m_Path);
    return sound;
}
