#pragma once
// Stored forms of math value types used by this area's managers, shown to a
// transfer through a view over the member, so the member keeps its math type.

#include <cstdint>
#include <string>

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/TransferFlags.h"

// "Vector2f": x, y.
struct StoredVector2f
{
    Vector2f& value;
    static const char* GetTypeString() { return "Vector2f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.AddMetaFlag(kVectorValueMetaFlag);
        transfer.Transfer("x", value.x);
        transfer.Transfer("y", value.y);
    }
};

// "ColorRGBA": r, g, b, a floats.
struct StoredColorRGBAf
{
    ColorRGBAf& value;
    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer("r", value.r);
        transfer.Transfer("g", value.g);
        transfer.Transfer("b", value.b);
        transfer.Transfer("a", value.a);
    }
};

// "Rectf": x, y, width, height.
struct StoredRectf
{
    Rectf& value;
    static const char* GetTypeString() { return "Rectf"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer("x", value.x);
        transfer.Transfer("y", value.y);
        transfer.Transfer("width", value.width);
        transfer.Transfer("height", value.height);
    }
};

// A reference to an object of a class whose owner is not built into this
// library (Tag names it: kClassID, kClassName): held as its instance ID,
// resolved by class ID, stored and described as PPtr<ClassName>.
template <class Tag>
class ForeignClassPPtr
{
public:
    ForeignClassPPtr() : m_InstanceID(0) {}
    explicit ForeignClassPPtr(std::int32_t instanceID) : m_InstanceID(instanceID) {}
    std::int32_t GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(std::int32_t instanceID) { m_InstanceID = instanceID; }
    static std::string GetTypeString() { return std::string("PPtr<") + Tag::kClassName + ">"; }
    // Null for no reference, a gone object or one of another class.
    Object* Resolve() const { return m_InstanceID == 0 ? nullptr : ResolveObjectOfClass(m_InstanceID, Tag::kClassID); }

private:
    std::int32_t m_InstanceID;
};

struct Texture2DClassTag
{
    enum : int { kClassID = kTexture2DClassID };
    static constexpr const char* kClassName = "Texture2D";
};
