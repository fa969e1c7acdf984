#pragma once
// What the rotation-curve packing needs of legacy animation's rotation curve:
// its keys (the quaternion curve's own), its two infinity modes, its path and
// the reset of its evaluation cache. Legacy animation adapts its quaternion
// curve record to this; tests record the calls.

#include <cstddef>
#include <string>

#include "Runtime/Math/AnimationCurve.h"

class RotationCurve
{
public:
    virtual ~RotationCurve() = default;
    virtual std::size_t GetKeyCount() const = 0;
    virtual const KeyframeT<Quaternionf>& GetKey(std::size_t index) const = 0;
    virtual void AssignKeys(const KeyframeT<Quaternionf>* keys, std::size_t count) = 0;
    virtual int GetPreInfinity() const = 0;
    virtual int GetPostInfinity() const = 0;
    virtual void SetPreInfinity(int mode) = 0;
    virtual void SetPostInfinity(int mode) = 0;
    virtual const std::string& GetPath() const = 0;
    virtual void SetPath(const std::string& path) = 0;
    // Resets the caches the curve evaluates through.
    virtual void InvalidateCache() = 0;
};
