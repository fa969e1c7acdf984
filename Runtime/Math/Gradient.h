#pragma once
// Colour gradient: up to eight colour keys and eight alpha keys over time
// [0, 1], evaluated in 8-bit fixed point; and its precomputed form.
//
// The colour and alpha keys share the eight colour entries (colour keys use
// r, g, b; alpha keys use a) but have their own counts and times. A time
// t16 stands for t16 / 65535. Fields are in serialized order.

#include <cstdint>

#include "Runtime/Math/Color.h"

struct OptimizedGradient;

class Gradient
{
public:
    static constexpr int kMaxKeys = 8;

    ColorRGBA8 m_Keys[kMaxKeys];
    uint16_t m_ColorTimes[kMaxKeys];
    uint16_t m_AlphaTimes[kMaxKeys];
    uint8_t m_NumColorKeys;
    uint8_t m_NumAlphaKeys;

    // Two opaque white colour keys and alpha keys at times 0 and 1.
    Gradient();

    ColorRGBA8 Evaluate(float time) const;
    void BuildOptimized(OptimizedGradient& out) const;

    // Brings counts read from a file into range: counts above 8 become 8, and
    // fewer than two colour or alpha keys are repaired from key 0. The stream
    // read transfer calls it after the last field.
    void RepairLoadedKeys();

    int GetColorKeyCount() const { return m_NumColorKeys < kMaxKeys ? int(m_NumColorKeys) : kMaxKeys; }
    int GetAlphaKeyCount() const { return m_NumAlphaKeys < kMaxKeys ? int(m_NumAlphaKeys) : kMaxKeys; }

    // Stored as "GradientNEW": the eight keys, the colour then the alpha
    // times, the two counts, alignment; a read ends with RepairLoadedKeys so
    // no count from a file reaches past the eight keys. The colour's field
    // form comes from Runtime/Serialize/TransferMathTypes.h at the caller.
    static const char* GetTypeString() { return "GradientNEW"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

template <class TransferFunction>
void Gradient::Transfer(TransferFunction& transfer)
{
    static const char* const kKeyNames[kMaxKeys] = {"key0", "key1", "key2", "key3", "key4", "key5", "key6", "key7"};
    static const char* const kColorTimeNames[kMaxKeys] = {"ctime0", "ctime1", "ctime2", "ctime3",
                                                          "ctime4", "ctime5", "ctime6", "ctime7"};
    static const char* const kAlphaTimeNames[kMaxKeys] = {"atime0", "atime1", "atime2", "atime3",
                                                          "atime4", "atime5", "atime6", "atime7"};
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(kKeyNames[i], m_Keys[i]);
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(kColorTimeNames[i], m_ColorTimes[i]);
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(kAlphaTimeNames[i], m_AlphaTimes[i]);
    transfer.Transfer("m_NumColorKeys", m_NumColorKeys);
    transfer.Transfer("m_NumAlphaKeys", m_NumAlphaKeys);
    transfer.Align();
    if constexpr (TransferFunction::IsReading())
        RepairLoadedKeys();
}

// All key times of a gradient merged into one ascending list of distinct times,
// with the gradient's colour at each and 2^24 / (segment length) + 1 per segment.
struct OptimizedGradient
{
    static constexpr int kMaxTimes = 2 * Gradient::kMaxKeys;

    ColorRGBA8 colors[kMaxTimes];
    uint32_t times[kMaxTimes];
    uint32_t reciprocals[kMaxTimes];
    uint32_t count;
};
